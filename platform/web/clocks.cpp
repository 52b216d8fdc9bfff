// SPDX-License-Identifier: MIT
// Browser back end: the clocks, the pauses, and the servicing of the page that every poll does first.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/backend.h"
#include "platform/backend_input.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "services.h"

namespace pastolovina {

namespace {

// Polls without news before a poll sleeps until the next input. The program
// reads the buttons, x and y in separate polls and redraws only after all of
// them, so it gets a few polls to react before the loop goes to sleep. These
// polls do not yield: no input can come before the program lets the browser
// in, and a yield here would put the redraw after the frame the input came in.
// The sleep is the yield.
constexpr int QUIET_POLLS = 8;
// The longest the program runs without letting the browser in, even while
// every poll finds something new.
constexpr web::millis YIELD_AT_LEAST_EVERY = 30;

const web::millis started = web::page::steady_ms();
int quiet_polls = 0;
web::millis last_yield = 0;
// Whether the program read the clock since the last sleep: only then does a
// sleep end at the next timer tick, for the program to see it.
bool clock_watched = false;

bool told_pointer = false;
bool told_graphics = false;

bool changed_since_previous_poll() { return platform::picture_or_pointer_changed(); }

// The page's clock counts in fractions of a millisecond; the ticks are
// counted on whole nanoseconds.
platform::nanoseconds in_nanoseconds(web::millis t) { return static_cast<platform::nanoseconds>(std::floor(t * 1e6)); }

void yield_to_browser() {
  std::fflush(stdout);
  web::page::yield();
  last_yield = web::now();
}

void sleep_for(web::millis ms) {
  std::fflush(stdout);
  web::page::wait(ms);
  last_yield = web::now();
}

}  // namespace

namespace web {

millis now() { return page::steady_ms() - started; }

std::int32_t ticks_at(millis t) { return platform::low32(platform::ticks_passed(in_nanoseconds(t))); }

// Rounded up to the whole millisecond the page's sleep counts in.
millis next_tick_after(millis t) {
  const platform::nanoseconds next = platform::tick_starts(platform::ticks_passed(in_nanoseconds(t)) + 1);
  return static_cast<millis>((next + 999'999) / 1'000'000);
}

void notice_changes() {
  const bool drawn = platform::picture_changed();
  const bool pointer = mouse_driver::pointer_visible();
  const bool graphics = platform::graphics_mode();
  if (!drawn && pointer == told_pointer && graphics == told_graphics) return;
  if (drawn) {
    const platform::changes c = platform::take_changes();
    for (int i = 0; i < c.count; ++i) page::damage(c.boxes[i]);
  }
  told_pointer = pointer, told_graphics = graphics;
  page::changed(graphics, pointer);
}

void service() {
  const bool changed = changed_since_previous_poll();
  notice_changes();
  const bool input = drain_events(hold::buttons);
  if (changed || input || events_held_back()) {
    quiet_polls = 0;
    if (now() - last_yield >= YIELD_AT_LEAST_EVERY) yield_to_browser();
    return;
  }
  if (++quiet_polls < QUIET_POLLS) return;
  // Idle: sleep until input comes or, while the program watches the clock,
  // until the timer ticks.
  const millis t = now();
  const millis ms = clock_watched ? next_tick_after(t) - t : -1;
  clock_watched = false;
  sleep_for(ms);
  if (drain_events(hold::buttons)) quiet_polls = 0;
  changed_since_previous_poll();
  notice_changes();
}

void pause_until(millis deadline, bool (*stop)()) {
  for (;;) {
    platform::run_close_if_requested();
    drain_events(hold::none);
    notice_changes();
    platform::run_close_if_requested();
    const millis t = now();
    if ((stop && stop()) || t >= deadline) return;
    sleep_for(deadline == NEVER ? -1 : deadline - t);
  }
}

}  // namespace web

}  // namespace pastolovina

namespace pastolovina {

namespace platform {

// Every mouse status read is a poll; the driver runs the close handler after it.
void backend_poll() { web::service(); }

}  // namespace platform

std::int32_t clock() {
  platform::run_close_if_requested();
  web::service();
  platform::run_close_if_requested();
  clock_watched = true;
  return web::ticks_at(web::now());
}

void delay(int milliseconds) {
  const web::millis deadline = web::now() + std::max(0, milliseconds);
  web::pause_until(deadline);
}

// The calendar of the page, or the one a test fixed in the address.
std::int32_t time() { return platform::low32(static_cast<std::int64_t>(std::floor(web::page::calendar_seconds()))); }

}  // namespace pastolovina
