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
const char* volatile failure_line = nullptr;
}  // namespace

void platform::watch_text_output(void (*printed)(const char*), void (*ending)(int)) {
  printed_hook = printed;
  ending_hook = ending;
}

void platform::end_failing(const char* line) { failure_line = line; }

void print(const char* text) {
  std::fputs(text, stdout);
  if (printed_hook) printed_hook(text);
}

void exit(int status) {
  std::fflush(stdout);
  if (const char* line = failure_line) {
    std::fprintf(stderr, "%s\n", line);
    if (status == 0) status = 1;
  }
  if (ending_hook) ending_hook(status);
  std::exit(status);
}

}  // namespace pastolovina
