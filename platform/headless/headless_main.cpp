// SPDX-License-Identifier: MIT
// pastolovina-headless SCRIPT: the whole program, run in the current directory on a scripted screen, mouse and clock.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/aplikace.h"
#include "headless.h"
#include "platform/backend.h"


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
  pastolovina::headless::prepare_process();
  return pastolovina::main();
}
