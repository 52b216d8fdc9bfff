// SPDX-License-Identifier: MIT
// Window back end on Windows: no display to lose; the desktop outlives the program.
#include "services.h"

namespace pastolovina::sdl {

void prepare_display_watch() {}
void watch_display(SDL_Window*) {}
void unwatch_display() {}
bool display_lost() { return false; }
int display_fd() { return -1; }

}  // namespace pastolovina::sdl
