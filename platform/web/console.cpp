// SPDX-License-Identifier: MIT
// Browser back end: the text screen (the driver's clear_text_screen, and its text_getch answered by a key or a click).
#include <cstdio>

#include "platform/backend_input.h"
#include "platform/driver/driver.h"
#include "services.h"

namespace pastolovina::driver {

namespace {

constexpr int ENTER = 13;

bool key_or_click() { return platform::key_waiting() || web::take_click(); }

}  // namespace

void clear_text_screen() {
  std::fflush(stdout);
  web::page::clear_text();
}

// A text-mode prompt has no terminal behind it: a key answers it with its
// code, a click on the picture as Enter.
int text_getch() {
  std::fflush(stdout);
  web::take_click();  // only a click made while the prompt waits answers it
  pause_until(platform::NO_DEADLINE, key_or_click);
  int code = 0;
  return platform::pop_key(code) ? code : ENTER;
}

}  // namespace pastolovina::driver
