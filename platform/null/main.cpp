// SPDX-License-Identifier: MIT
// pastolovina-null: the game on the null back end, to the end of its input script (or with none, to
// its first wait for input) or through one replay, then the orderly exit.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/driver/driver.h"
#include "platform/null/null.h"
#include "platform/replay_commands.h"

namespace {

constexpr const char* USAGE =
    "usage: pastolovina-null [SCRIPT]\n"
    "       pastolovina-null --replay FILE\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--replay") == 0) {
    if (const int status = pastolovina::driver::prepare_replay(argv[2]); status >= 0) return status;
  } else if (argc == 2 && argv[1][0] != '-') {
    std::string error;
    if (!pastolovina::null::load_script(argv[1], error)) {
      std::fprintf(stderr, "pastolovina-null: %s: %s\n", pastolovina::platform::printable(argv[1]).c_str(),
                   error.c_str());
      return 2;
    }
  } else if (argc != 1) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  pastolovina::driver::run();
}
