// SPDX-License-Identifier: MIT
// The deferred orderly exit: a closed window or a signal runs the handler at the next platform call.
#include <csignal>

#include "backend.h"
#include "console.h"

namespace pastolovina::platform {

namespace {
void (*close_handler)() = nullptr;
volatile std::sig_atomic_t close_requested = 0;
bool close_running = false;
}  // namespace

void on_close(void (*handler)()) { close_handler = handler; }

void request_close() { close_requested = 1; }

bool closing() { return close_running; }

void run_close_if_requested() {
  if (!close_requested || close_running || close_handler == nullptr) return;
  close_running = true;
  close_handler();
}

}  // namespace pastolovina::platform
