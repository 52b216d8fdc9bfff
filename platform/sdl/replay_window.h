// SPDX-License-Identifier: MIT
// The window's replay mode (pastolovina --replay FILE): the driver's replay viewer in the window,
// played in real time with its own keys. Called by the command line, the window's opening and the
// event handling.
#pragma once

#include <SDL.h>

namespace pastolovina::sdl {

// Called by the command line: loads and checks the file. -1 when the replay
// is to run; otherwise the exit status (2 for a file refused), the message
// already written.
int prepare_replay(const char* path);
// Whether a replay was prepared; the driver's start-up then plays it instead
// of the program.
bool replay_prepared();
// Called by the event handling for every event: true when the replay took
// it (its keys, once per press: Space pauses and resumes, + and - change the
// speed from a quarter to eight times, Right steps to the next whole click,
// Esc ends it) or swallowed it (the viewer's own mouse, keys and text, which
// are not the recorded game's).
bool replay_takes(const SDL_Event& e);

}  // namespace pastolovina::sdl
