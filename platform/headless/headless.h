// SPDX-License-Identifier: MIT
// The headless back end's script: the runner and the tests load one before the program starts.
#pragma once

#include <string>

#include "platform/replay/replay.h"

namespace pastolovina::headless {

// Parses a script and makes it the input of the run. On a malformed line
// returns false with "line N: reason" in error. Once a script is loaded, the
// run ends with status 3 when the program outlives it.
bool load_script(const std::string& text, std::string& error);
// Writes the picture as a 640 x 480 RGB PNG; false when the file cannot be written.
bool write_png(const std::string& path);
// Called by the runner's main before the program starts: SIGINT, SIGTERM and
// SIGHUP (on Windows the console's Ctrl+C, Ctrl+Break and close) end the run
// the orderly way, as a close line does, at the program's next call of the
// platform layer; on Windows standard output is made binary, so that it holds
// the same bytes as on POSIX (process_posix.cpp, process_windows.cpp).
void prepare_process();

// A replay's animated picture (film.cpp): film_replay before the replay
// runs takes its frames as the game goes on, end_picture_reached marks the
// end dialog's picture (the last frame), write_film writes the APNG.
void film_replay(const platform::replay& r);
void end_picture_reached();
bool write_film(const std::string& path);

}  // namespace pastolovina::headless
