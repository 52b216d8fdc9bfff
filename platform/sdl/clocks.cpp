// SPDX-License-Identifier: MIT
// Window back end: its clocks, and the driver's primitives of taking, waiting for and presenting the window's events.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/driver/driver.h"
#include "services.h"

namespace pastolovina {

namespace {

using steady = std::chrono::steady_clock;
const steady::time_point started = steady::now();

// How long a wait without a window sleeps before it looks at its stop test again.
constexpr sdl::nanos WINDOWLESS_LOOK = 50 * sdl::MS;

}  // namespace

namespace sdl {

nanos now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(steady::now() - started).count(); }

platform::poll_policy& policy() { return driver::policy(); }

}  // namespace sdl

namespace driver {

nanoseconds steady_now() { return sdl::now(); }

std::int64_t calendar_now() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool serving() { return sdl::window_open(); }

bool take_events(bool hold_buttons) { return sdl::drain_events(hold_buttons ? sdl::hold::buttons : sdl::hold::none); }

bool wait_for_events(nanoseconds until) {
  if (sdl::window_open()) return sdl::wait_event(until);
  // No window (the display lost): a plain sleep, looked at now and then.
  const nanoseconds wake = std::min(until, sdl::now() + WINDOWLESS_LOOK);
  std::this_thread::sleep_until(started + std::chrono::nanoseconds(wake));
  return false;
}

void present_if_due(nanoseconds t) { sdl::present_if_due(t); }

bool picture_unshown() { return sdl::picture_unshown(); }

void yield_if_due() {}

}  // namespace driver

}  // namespace pastolovina
