// SPDX-License-Identifier: MIT
// Browser back end: the text screen (clrscr, and getch answered by a key or a click) and getch in graphics mode.
#include <cstdio>

#include "platform/backend.h"
#include "platform/backend_input.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/recorder.h"
#include "platform/steering.h"
#include "services.h"

namespace pastolovina {

namespace {

constexpr int ENTER = 13;

// A close under a hold or a page being hidden ends a name entry as Enter would,
// also while the entry is already waiting for a key.
bool key_or_entry_end() { return platform::key_waiting() || platform::close_ends_key_wait(); }
bool key_or_click() { return platform::key_waiting() || web::take_click(); }

}  // namespace

void clrscr() {
  platform::run_close_if_requested();
  std::fflush(stdout);
  web::page::clear_text();
}

// A text-mode prompt has no terminal behind it: a key answers it with its
// code, a click on the picture as Enter. In graphics mode only keys count.
namespace {
int page_getch() {
  platform::run_close_if_requested();
  if (platform::close_ends_key_wait()) return ENTER;
  int code = 0;
  if (platform::graphics_mode()) {
    // Inside the wait every key is the program's, the arrows and Space too.
    platform::steering::key_wait(true);
    web::pause_until(web::NEVER, key_or_entry_end);
    platform::steering::key_wait(false);
    if (platform::close_ends_key_wait()) return ENTER;
    return platform::pop_key(code) ? code : 0;
  }
  std::fflush(stdout);
  web::take_click();  // only a click made while the prompt waits answers it
  web::pause_until(web::NEVER, key_or_click);
  return platform::pop_key(code) ? code : ENTER;
}
}  // namespace

// A replay's keys are the recorded ones, each at its time.
int getch() {
  if (platform::recorder::replaying() && platform::graphics_mode()) return platform::recorder::key(0);
  return platform::recorder::key(page_getch());
}

}  // namespace pastolovina
