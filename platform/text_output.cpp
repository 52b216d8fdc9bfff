// SPDX-License-Identifier: MIT
// Text-mode output and the end of the process, the same for every back end; a back end may watch both.
#include <cstdio>
#include <cstdlib>

#include "backend.h"
#include "console.h"

namespace pastolovina {

namespace {
void (*printed_hook)(const char*) = nullptr;
void (*ending_hook)(int) = nullptr;
}  // namespace

void platform::watch_text_output(void (*printed)(const char*), void (*ending)(int)) {
  printed_hook = printed;
  ending_hook = ending;
}

void print(const char* text) {
  std::fputs(text, stdout);
  if (printed_hook) printed_hook(text);
}

void exit(int status) {
  std::fflush(stdout);
  if (ending_hook) ending_hook(status);
  std::exit(status);
}

}  // namespace pastolovina
