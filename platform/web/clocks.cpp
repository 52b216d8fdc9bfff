// SPDX-License-Identifier: MIT
// Browser back end: the page's clocks, and the driver's primitives of sleeping, yielding to the
// browser and handing the page what to present.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/driver/driver.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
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

bool told_pointer = false;
bool told_graphics = false;
// The page was handed changes it has not presented yet.
bool unshown = true;

// The page's clock counts in fractions of a millisecond; the driver counts
// whole nanoseconds.
platform::nanoseconds in_nanoseconds(web::millis t) { return static_cast<platform::nanoseconds>(std::floor(t * 1e6)); }

// Hands the page the picture's change record, and tells it when the
// pointer's visibility or the mode changed since it was last told.
void hand_changes() {
  if (platform::picture_changed()) {
    const platform::changes c = platform::take_changes();
    for (int i = 0; i < c.count; ++i) web::page::damage(c.boxes[i]);
    unshown = true;
  }
  const bool pointer = mouse_driver::pointer_visible();
  const bool graphics = platform::graphics_mode();
  if (pointer != told_pointer || graphics != told_graphics) {
    told_pointer = pointer, told_graphics = graphics;
    web::page::changed(graphics, pointer);
    unshown = true;
  }
}

}  // namespace

namespace web {

millis now() { return page::steady_ms() - started; }

}  // namespace web

namespace driver {

nanoseconds steady_now() { return in_nanoseconds(web::now()); }

// The calendar of the page, or the one a test fixed in the address.
std::int64_t calendar_now() { return static_cast<std::int64_t>(std::floor(web::page::calendar_seconds())); }

// The page serves its events in text mode too: a click answers a prompt.
bool serving() { return true; }

bool take_events(bool hold_buttons) { return web::drain_events(hold_buttons ? web::hold::buttons : web::hold::none); }

// The page's sleep is in whole milliseconds, rounded up; it cannot tell
// whether input woke it, so the driver's drain that follows says.
bool wait_for_events(nanoseconds until) {
  const nanoseconds t = steady_now();
  if (until != platform::NO_DEADLINE && until <= t) return false;
  const web::millis ms =
      until == platform::NO_DEADLINE ? -1 : static_cast<web::millis>((until - t + 999'999) / 1'000'000);
  std::fflush(stdout);
  web::page::wait(ms);
  last_yield = web::now();
  return false;
}

void present_if_due(nanoseconds t) {
  hand_changes();
  if (policy().present_due(t, unshown) > t) return;
  web::page::present();
  unshown = false;
  policy().presented(t);
}

bool picture_unshown() { return unshown || platform::picture_changed(); }

void yield_if_due() {
  if (web::now() - last_yield < YIELD_AT_LEAST_EVERY) return;
  std::fflush(stdout);
  web::page::yield();
  last_yield = web::now();
}

}  // namespace driver

}  // namespace pastolovina
