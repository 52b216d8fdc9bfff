// SPDX-License-Identifier: MIT
// The window's replay mode (pastolovina --replay FILE): the recorded game played in real time
// with its own keys. Called by the command line, main, the event handling, the polls' sleeps
// and getch.
#pragma once

#include <SDL.h>

#include "platform/backend_input.h"

namespace pastolovina::sdl {

// Called by the command line: loads and checks the file. -1 when the replay
// is to run; otherwise the exit status (2 for a file refused), the message
// already written.
int prepare_replay(const char* path);
// Whether a replay was prepared; main then runs it instead of the program.
bool replay_prepared();
// Called by main: plays the prepared replay to its end and returns the exit status.
int run_replay();
// Called by the event handling for every event: true when the replay took
// it (its keys: Space pauses and resumes, + and - change the speed from a
// quarter to eight times, Right steps to the next click, Esc ends it) or
// swallowed it (the viewer's own mouse, keys and text, which are not the
// recorded game's).
bool replay_takes(const SDL_Event& e);
// Called by a poll about to sleep until deadline: the moment the next
// recorded event falls due, if that is sooner.
platform::nanoseconds replay_wake(platform::nanoseconds deadline);
// Called by getch while replaying: the recorded key, once its time has come.
int replay_getch();

}  // namespace pastolovina::sdl
