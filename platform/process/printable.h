// SPDX-License-Identifier: MIT
// Text from outside (a path, an argument, a field of a replay file) made safe to print on a
// terminal. Called by the command-line services, the RAWVF export, the replay reader's
// refusals and every back end's message that names a file.
#pragma once

#include <string>

namespace pastolovina::platform {

// The text as one printable line: printable ASCII and well-formed UTF-8 as
// they are; every control byte (C0, DEL, and the C1 controls U+0080 to U+009F
// in UTF-8), every byte of a malformed UTF-8 sequence and every NUL as \xNN.
// No terminal acts on what it gives.
std::string printable(const std::string& s);
std::string printable(const char* s);

}  // namespace pastolovina::platform
