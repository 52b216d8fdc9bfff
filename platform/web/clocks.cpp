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
#include "platform/poll_policy.h"
#include "platform/recorder.h"
#include "services.h"

namespace pastolovina {

namespace {

// The longest the program runs without letting the browser in, even while
// every poll finds something new. The polls of a program that is not yet
// quiet do not yield otherwise: no input can come before the program lets the
// browser in, and a yield there would put the redraw after the frame the
// input came in. The sleep is the yield.
constexpr web::millis YIELD_AT_LEAST_EVERY = 30;

const web::millis started = web::page::steady_ms();
web::millis last_yield = 0;
platform::poll_policy the_policy;

bool told_pointer = false;
bool told_graphics = false;
// The page was handed changes it has not presented yet.
bool unshown = true;

// The page's clock counts in fractions of a millisecond; the ticks and the
// poll policy count whole nanoseconds.
platform::nanoseconds in_nanoseconds(web::millis t) { return static_cast<platform::nanoseconds>(std::floor(t * 1e6)); }

platform::nanoseconds now_ns() { return in_nanoseconds(web::now()); }

// Rounded up to the whole millisecond the page's sleep counts in; -1: until input.
web::millis sleep_ms(platform::nanoseconds until, platform::nanoseconds t) {
  if (until == platform::NO_DEADLINE) return -1;
  return static_cast<web::millis>((std::max<platform::nanoseconds>(until - t, 0) + 999'999) / 1'000'000);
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

platform::poll_policy& policy() { return the_policy; }

std::int32_t ticks_at(millis t) { return platform::low32(platform::ticks_passed(in_nanoseconds(t))); }

void present_if_due() {
  const bool drawn = platform::picture_changed();
  const bool pointer = mouse_driver::pointer_visible();
  const bool graphics = platform::graphics_mode();
  if (drawn) {
    const platform::changes c = platform::take_changes();
    for (int i = 0; i < c.count; ++i) page::damage(c.boxes[i]);
    unshown = true;
  }
  if (pointer != told_pointer || graphics != told_graphics) {
    told_pointer = pointer, told_graphics = graphics;
    page::changed(graphics, pointer);
    unshown = true;
  }
  const platform::nanoseconds t = now_ns();
  if (the_policy.present_due(t, unshown) > t) return;
  page::present();
  unshown = false;
  the_policy.presented(t);
}

void service() {
  const bool changed = platform::picture_or_pointer_changed();
  const bool input = drain_events(hold::buttons);
  the_policy.polled(changed || input);
  // What this poll's events changed is its own news, not the next poll's.
  platform::picture_or_pointer_changed();
  present_if_due();
  if (!the_policy.may_sleep()) {
    if (now() - last_yield >= YIELD_AT_LEAST_EVERY) yield_to_browser();
    return;
  }
  // Quiet: sleep until input comes, a pending present falls due or, while
  // the program watches the clock, the timer ticks. An event that wakes it
  // holds the ones behind it as the drain would.
  const platform::nanoseconds t = now_ns();
  const platform::nanoseconds until = replay_wake(the_policy.sleep_until(t, unshown));
  if (replay_mode() && until <= t) {
    // A replay's next event is due: the program goes on to it at once.
    if (now() - last_yield >= YIELD_AT_LEAST_EVERY) yield_to_browser();
    return;
  }
  sleep_for(sleep_ms(until, t));
  const bool woken_by_input = drain_events(hold::buttons);
  the_policy.woke(now_ns(), woken_by_input);
  platform::picture_or_pointer_changed();
  present_if_due();
}

void pause_until(millis deadline, bool (*stop)()) {
  for (;;) {
    platform::run_close_if_requested();
    drain_events(hold::none);
    the_policy.waiting();
    present_if_due();
    platform::run_close_if_requested();
    const millis t = now();
    if ((stop && stop()) || t >= deadline) return;
    const platform::nanoseconds due = the_policy.present_due(in_nanoseconds(t), unshown);
    const millis until = std::min(deadline, due == platform::NO_DEADLINE ? NEVER : due / 1e6);
    sleep_for(until == NEVER ? -1 : std::ceil(until - t));
  }
}

}  // namespace web

}  // namespace pastolovina

namespace pastolovina {

namespace platform {

// Every mouse status read is a poll; the driver runs the close handler after it.
void backend_poll() { web::service(); }

std::int64_t backend_milliseconds() { return static_cast<std::int64_t>(web::now()); }

}  // namespace platform

std::int32_t clock() {
  web::policy().clock_read(in_nanoseconds(web::now()));
  platform::run_close_if_requested();
  web::service();
  platform::run_close_if_requested();
  const web::millis t = web::now();
  web::policy().clock_read(in_nanoseconds(t));
  return platform::recorder::clock(web::ticks_at(t));
}

void delay(int milliseconds) {
  const web::millis deadline = web::now() + std::max(0, milliseconds);
  web::pause_until(deadline);
}

// The calendar of the page, or the one a test fixed in the address.
std::int32_t time() {
  return platform::recorder::calendar(platform::low32(static_cast<std::int64_t>(std::floor(web::page::calendar_seconds()))));
}

}  // namespace pastolovina
