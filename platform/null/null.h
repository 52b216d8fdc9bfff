// SPDX-License-Identifier: MIT
// The null back end's own service, for its main alone.
#pragma once

#include <string>

namespace pastolovina::null {

// Called by main before the driver's start-up: reads the input script, one
// line an input at a virtual time, in order ("MS mouse X Y BUTTONS", "MS key
// CODE", "MS close"; # begins a comment). False with the reason when it
// cannot be read or a line is wrong.
bool load_script(const char* path, std::string& error);

}  // namespace pastolovina::null
