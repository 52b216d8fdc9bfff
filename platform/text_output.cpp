// SPDX-License-Identifier: MIT
// Text-mode output and the end of the process, the same for every back end; a back end may watch both.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "backend.h"
#include "console.h"

namespace pastolovina {

namespace {
void (*printed_hook)(const char*) = nullptr;
void (*ending_hook)(int) = nullptr;
const char* volatile failure_line = nullptr;
bool line_open = false;  // the text screen's last line has no line end yet

// Changed from the original: The farewell ends its line on a terminal, so
// the shell's prompt starts a line of its own.
void end_the_line() {
  if (line_open && isatty(fileno(stdout))) std::fputs("\n", stdout);
}
}  // namespace

void platform::watch_text_output(void (*printed)(const char*), void (*ending)(int)) {
  printed_hook = printed;
  ending_hook = ending;
}

void platform::end_failing(const char* line) { failure_line = line; }

void print(const char* text) {
  std::fputs(text, stdout);
  if (const std::size_t n = std::strlen(text)) line_open = text[n - 1] != '\n' && text[n - 1] != '\f';
  if (printed_hook) printed_hook(text);
}

void exit(int status) {
  end_the_line();
  std::fflush(stdout);
  if (const char* line = failure_line) {
    std::fprintf(stderr, "%s\n", line);
    if (status == 0) status = 1;
  }
  if (ending_hook) ending_hook(status);
  std::exit(status);
}

}  // namespace pastolovina
