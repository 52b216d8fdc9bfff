// SPDX-License-Identifier: MIT
// Text-mode output and the end of the process, the same for both back ends.
#include <cstdio>
#include <cstdlib>

#include "console.h"

namespace pastolovina {

void print(const char* text) { std::fputs(text, stdout); }

void exit(int status) {
  std::fflush(stdout);
  std::exit(status);
}

}  // namespace pastolovina
