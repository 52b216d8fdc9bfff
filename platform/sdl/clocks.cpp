// SPDX-License-Identifier: MIT
// Window back end: the clocks, the pauses, and the servicing of the window that every poll does first.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/backend.h"
#include "platform/backend_input.h"
#include "platform/clock.h"
#include "platform/poll_policy.h"
#include "platform/recorder.h"
#include "replay_window.h"
#include "services.h"

namespace pastolovina {

namespace {

using steady = std::chrono::steady_clock;
const steady::time_point started = steady::now();

platform::poll_policy the_policy;

}  // namespace

namespace sdl {

nanos now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(steady::now() - started).count(); }

std::int32_t ticks_at(nanos t) { return platform::low32(platform::ticks_passed(t)); }

platform::poll_policy& policy() { return the_policy; }

void service() {
  if (!window_open()) return;
  // A poll of a quiet loop that finds nothing changed goes straight to the
  // wait, which looks for new events before it sleeps; nothing else would
  // find anything to do.
  const bool changed = platform::picture_or_pointer_changed();
  if (changed || !the_policy.may_sleep()) {
    const bool input = drain_events(hold::buttons);
    the_policy.polled(changed || input);
    // What this poll's events changed is its own news, not the next poll's.
    platform::picture_or_pointer_changed();
    present_if_due(now());
    if (!the_policy.may_sleep()) return;
  }
  // Sleep until input comes, a pending present falls due or, for a program
  // that reads the clock, the timer ticks. An event that wakes it holds the
  // ones behind it as the drain would.
  the_policy.may_take_events(true);
  const nanos t = now();
  const bool input = wait_event(replay_wake(the_policy.sleep_until(t, picture_unshown())));
  if (input) drain_events(hold::buttons);
  the_policy.woke(now(), input);
  present_if_due(now());
  platform::picture_or_pointer_changed();
}

void pause_until(nanos deadline, bool (*stop)()) {
  for (;;) {
    platform::run_close_if_requested();
    if (!window_open()) {
      // A display lost during a key wait: the close it asked for ends the wait.
      if (stop && stop()) return;
      std::this_thread::sleep_until(started + std::chrono::nanoseconds(deadline));
      return;
    }
    drain_events(hold::none);
    the_policy.waiting();
    const nanos t = now();
    present_if_due(t);
    platform::run_close_if_requested();
    if ((stop && stop()) || t >= deadline) return;
    wait_event(std::min(deadline, present_due(t)));
  }
}

}  // namespace sdl

namespace platform {

// Every mouse status read is a poll; the driver runs the close handler after it.
void backend_poll() { sdl::service(); }

std::int64_t backend_milliseconds() { return sdl::now() / sdl::MS; }

}  // namespace platform

std::int32_t clock() {
  sdl::policy().clock_read(sdl::now());
  platform::run_close_if_requested();
  sdl::service();
  platform::run_close_if_requested();
  const sdl::nanos t = sdl::now();
  sdl::policy().clock_read(t);
  return platform::recorder::clock(sdl::ticks_at(t));
}

void delay(int milliseconds) {
  const sdl::nanos deadline = sdl::now() + std::max(0, milliseconds) * sdl::MS;
  sdl::pause_until(deadline);
}

std::int32_t time() {
  return platform::recorder::calendar(platform::low32(static_cast<std::int64_t>(std::time(nullptr))));
}

}  // namespace pastolovina
