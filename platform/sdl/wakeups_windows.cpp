// SPDX-License-Identifier: MIT
// Window back end on Windows: a console's Ctrl+C, Ctrl+Break or close ending a wait for events.
#include <SDL.h>

#include <mutex>

#include "services.h"

namespace pastolovina::sdl {

namespace {
// The console's handler runs on a thread of its own, where SDL_PushEvent is
// allowed; only the queue's existence needs guarding.
std::mutex queue_guard;
bool queue_up = false;  // guarded by queue_guard
}  // namespace

void wake_from_signal() {
  std::lock_guard<std::mutex> lock(queue_guard);
  if (!queue_up) return;
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

void signal_wakeups(bool on) {
  std::lock_guard<std::mutex> lock(queue_guard);
  queue_up = on;
}

// There is no X connection on Windows: display_fd() is always -1.
int wait_for_display(int, int) { return -1; }

}  // namespace pastolovina::sdl
