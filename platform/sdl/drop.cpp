// SPDX-License-Identifier: MIT
// Window back end: a replay file dropped on the window plays in a window of its own, a second copy given --replay.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "services.h"

namespace pastolovina::sdl {

void file_dropped(char* path) {
  if (!path) return;
  const std::string file = path;
  SDL_free(path);
  // The game under way goes on; the replay keeps to memory, so the two never meet.
  std::string error;
  if (!start_copy({"--replay", file}, error)) {
    std::fprintf(stderr, "pastolovina: cannot play the dropped file: %s\n", error.c_str());
    std::fflush(stderr);
    title_note("cannot play the dropped file: " + error);
  }
}

}  // namespace pastolovina::sdl
