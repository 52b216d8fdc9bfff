// SPDX-License-Identifier: MIT
// The headless back end's script: the runner and the tests load one before the program starts.
#pragma once

#include <string>

namespace pastolovina::headless {

// Parses a script and makes it the input of the run. On a malformed line
// returns false with "line N: reason" in error. Once a script is loaded, the
// run ends with status 3 when the program outlives it.
bool load_script(const std::string& text, std::string& error);
// Writes the picture as a 640 x 480 RGB PNG; false when the file cannot be written.
bool write_png(const std::string& path);

}  // namespace pastolovina::headless
