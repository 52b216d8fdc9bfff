// SPDX-License-Identifier: MIT
// The window's replay mode (pastolovina --replay FILE): the recorded game played in real time
// with its own keys. Called by the command line and main alone.
#pragma once

namespace pastolovina::sdl {

// Called by the command line: loads and checks the file. -1 when the replay
// is to run; otherwise the exit status (2 for a file refused), the message
// already written.
int prepare_replay(const char* path);
// Whether a replay was prepared; main then runs it instead of the program.
bool replay_prepared();
// Called by main: plays the prepared replay to its end and returns the exit status.
int run_replay();

}  // namespace pastolovina::sdl
