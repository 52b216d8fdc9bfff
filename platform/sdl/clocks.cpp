// SPDX-License-Identifier: MIT
// Window back end: the clocks, the pauses, and the servicing of the window that every poll does first.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/backend.h"
#include "platform/backend_input.h"
#include "platform/clock.h"
#include "services.h"

namespace pastolovina {

namespace {

using steady = std::chrono::steady_clock;
const steady::time_point started = steady::now();

// Polls without news before an idle poll sleeps. The program reads the
// buttons, x and y in separate polls and redraws only after all of them, so
// it gets a few polls to react to new input before the loop goes to sleep.
constexpr int QUIET_POLLS = 8;

int quiet_polls = 0;
// The tick in which the program last read the clock. A game showing its
// time reads it after every tick, so a sleep ends at the next tick while
// the program read the clock during this tick or the one before; a screen
// that does not read it sleeps until input.
std::int64_t tick_last_read = -2;

bool changed_since_previous_poll() { return platform::picture_or_pointer_changed(); }

}  // namespace

namespace sdl {

nanos now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(steady::now() - started).count(); }

std::int32_t ticks_at(nanos t) { return platform::low32(platform::ticks_passed(t)); }

nanos next_tick_after(nanos t) { return platform::tick_starts(platform::ticks_passed(t) + 1); }

void service() {
  if (!window_open()) return;
  // A poll of an idle loop goes straight to the wait, which looks for new
  // events before it sleeps; nothing else would find anything to do.
  const bool changed = changed_since_previous_poll();
  const bool idle = !changed && quiet_polls >= QUIET_POLLS && !events_held_back();
  if (!idle) {
    const bool input = drain_events(hold::buttons);
    present_if_due(now());
    quiet_polls = changed || input ? 0 : std::min(quiet_polls + 1, QUIET_POLLS);
    changed_since_previous_poll();
    if (quiet_polls < QUIET_POLLS || events_held_back()) return;
  }
  // Sleep until input comes, a pending present falls due or, for a program
  // that reads the clock, the timer ticks.
  const nanos t = now();
  const nanos tick = tick_last_read >= ticks_at(t) - 1 ? next_tick_after(t) : NEVER;
  if (wait_event(std::min(present_due(t), tick))) {
    drain_events(hold::buttons);
    quiet_polls = 0;
  }
  present_if_due(now());
  changed_since_previous_poll();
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

}  // namespace platform

std::int32_t clock() {
  tick_last_read = sdl::ticks_at(sdl::now());
  platform::run_close_if_requested();
  sdl::service();
  platform::run_close_if_requested();
  const std::int32_t t = sdl::ticks_at(sdl::now());
  tick_last_read = t;
  return t;
}

void delay(int milliseconds) {
  const sdl::nanos deadline = sdl::now() + std::max(0, milliseconds) * sdl::MS;
  sdl::pause_until(deadline);
}

std::int32_t time() { return platform::low32(static_cast<std::int64_t>(std::time(nullptr))); }

}  // namespace pastolovina
