// SPDX-License-Identifier: MIT
// pastolovina-headless SCRIPT: the whole program, run in the current directory on a scripted screen, mouse and clock.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/aplikace.h"
#include "headless.h"
#include "platform/backend.h"

namespace {
// SIGINT, SIGTERM and SIGHUP end the run the orderly way, as a close line
// does, at the program's next call of the platform layer.
void on_signal(int) { pastolovina::platform::request_close(); }

void catch_signals() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pastolovina-headless SCRIPT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "pastolovina-headless: cannot read %s\n", argv[1]);
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!pastolovina::headless::load_script(text.str(), error)) {
    std::fprintf(stderr, "pastolovina-headless: %s: %s\n", argv[1], error.c_str());
    return 2;
  }
  catch_signals();
  return pastolovina::main();
}
