// SPDX-License-Identifier: MIT
// The window build's command line and the checks before the program runs; called by main alone.
#pragma once

#include <string>

namespace pastolovina::sdl {

// Reads the arguments, checks that a display can be had and, for
// --user-folder, enters the per-user data folder. Returns -1 when the game
// is to run; otherwise the exit status to end with at once (help, version, a
// wrong argument, no display, no folder), the message already written.
int start(int argc, char** argv);

// Defined in video_start.cpp, called by start: whether a window could be opened,
// and when not, why. Leaves the video closed.
bool display_available(std::string& reason);

}  // namespace pastolovina::sdl
