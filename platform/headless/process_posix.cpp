// SPDX-License-Identifier: MIT
// The headless runner's process on POSIX: SIGINT, SIGTERM and SIGHUP taken as a close.
#include <csignal>

#include "headless.h"
#include "platform/backend.h"

namespace pastolovina::headless {

namespace {
void on_signal(int) { platform::request_close(); }
}  // namespace

void prepare_process() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

}  // namespace pastolovina::headless
