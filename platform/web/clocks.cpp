// SPDX-License-Identifier: MIT
// Browser back end: the clocks, the pauses, and the servicing of the page that every poll does first.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/backend.h"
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

std::uint64_t seen_picture = 0;
std::uint64_t seen_pointer = 0;

bool changed_since_previous_poll() {
  const std::uint64_t picture = platform::picture_version();
  const std::uint64_t pointer = mouse_driver::pointer_version();
  const bool changed = picture != seen_picture || pointer != seen_pointer;
  seen_picture = picture;
  seen_pointer = pointer;
  return changed;
}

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

std::int32_t ticks_at(millis t) {
  return platform::low32(static_cast<std::int64_t>(std::floor(t * CLOCKS_PER_SECOND / 1000.0)));
}

millis next_tick_after(millis t) {
  const double k = std::floor(t * CLOCKS_PER_SECOND / 1000.0) + 1;
  return std::ceil(k * 1000.0 / CLOCKS_PER_SECOND);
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
