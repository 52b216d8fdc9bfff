// SPDX-License-Identifier: MIT
// pastolovina: the game in a window; SIGINT, SIGTERM and SIGHUP end it the orderly way, as a closed window does.
#include <csignal>

#include "command_line.h"
#include "platform/backend.h"
#include "platform/driver/driver.h"
#include "platform/sdl/services.h"

namespace {

void on_signal(int) {
  pastolovina::platform::request_close();
  pastolovina::sdl::wake_from_signal();
}

// Without SA_RESTART a read of the terminal returns at once, so the exit
// runs without waiting for a key.
void catch_signals() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = pastolovina::sdl::start(argc, argv); status >= 0) return status;
  catch_signals();
  pastolovina::driver::run();
}
