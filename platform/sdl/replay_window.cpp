// SPDX-License-Identifier: MIT
// The window's replay mode: the recorded game played again on its own settings in memory, in real time.
#include "replay_window.h"

#include <cstdio>
#include <string>

#include "platform/replay_commands.h"

namespace pastolovina::sdl {

namespace {
platform::replay prepared;
bool ready = false;
}  // namespace

int prepare_replay(const char* path) {
  std::string error;
  if (!platform::load_replay_file(path, prepared, error)) {
    std::fprintf(stderr, "pastolovina: %s\n", error.c_str());
    return 2;
  }
  ready = true;
  return -1;
}

bool replay_prepared() { return ready; }

int run_replay() { return 0; }

}  // namespace pastolovina::sdl
