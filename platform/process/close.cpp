// SPDX-License-Identifier: MIT
// The deferred orderly exit: a closed window or a signal runs the handler at the next platform call.
#include <csignal>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/files/file_lock.h"

namespace pastolovina::platform {

namespace {
void (*close_handler)() = nullptr;
volatile std::sig_atomic_t close_requested = 0;
bool close_running = false;
int holds = 0;
bool entry_end_requested = false;
}  // namespace

void on_close(void (*handler)()) { close_handler = handler; }

void hold_close() { ++holds; }

void release_close() {
  if (holds > 0) --holds;
  if (holds == 0) entry_end_requested = false;
  run_close_if_requested();
}

// A save of the exit waiting for another copy's lock gives up too.
void request_close() {
  close_requested = 1;
  lock_wait_stop();
}

bool close_pending() { return close_requested && !close_running && close_handler != nullptr; }

bool close_held() { return holds > 0; }

void end_entry() {
  if (holds > 0) entry_end_requested = true;
}

bool close_ends_key_wait() { return holds > 0 && (close_pending() || entry_end_requested); }

void run_close_if_requested() {
  if (!close_pending() || holds > 0) return;
  close_running = true;
  close_handler();
}

}  // namespace pastolovina::platform
