// SPDX-License-Identifier: MIT
// The driver's loop: the poll every mouse and clock read makes, the pauses and key waits, and the
// program's clock, delay, time, clrscr and getch, on the poll policy and the back end's primitives.
#include "platform/driver/driver.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/input/steering.h"
#include "platform/replay/recorder.h"

namespace pastolovina {

namespace {

constexpr int ENTER = 13;

platform::poll_policy the_policy;

bool key_or_entry_end() { return platform::key_waiting() || platform::close_ends_key_wait(); }

// A key of the program in graphics mode: the wait ends at a key, or as Enter
// at a close under a hold or an entry ended by the back end.
int graphics_key() {
  // Inside the wait every key is the program's, the arrows and Space too.
  platform::steering::key_wait(true);
  driver::pause_until(platform::NO_DEADLINE, key_or_entry_end);
  platform::steering::key_wait(false);
  if (platform::close_ends_key_wait()) return ENTER;
  int code = 0;
  return platform::pop_key(code) ? code : 0;
}

bool keys_from_screen() { return platform::graphics_mode() && driver::serving(); }

int program_key() {
  platform::run_close_if_requested();
  if (platform::close_ends_key_wait()) return ENTER;
  return keys_from_screen() ? graphics_key() : driver::text_getch();
}

}  // namespace

namespace driver {

platform::poll_policy& policy() { return the_policy; }

void service() {
  if (!serving()) return;
  // A poll of a quiet loop that finds nothing changed goes straight to the
  // wait, which looks for new events before it sleeps; nothing else would
  // find anything to do.
  const bool changed = platform::picture_or_pointer_changed();
  if (changed || !the_policy.may_sleep()) {
    const bool input = take_events(true);
    the_policy.polled(changed || input);
    // What this poll's events changed is its own news, not the next poll's.
    platform::picture_or_pointer_changed();
    present_if_due(steady_now());
    if (!the_policy.may_sleep()) {
      yield_if_due();
      return;
    }
  }
  // Sleep until input comes, a pending present falls due, for a program that
  // reads the clock the timer ticks, or a replay's next event is due. An
  // event that wakes it holds the ones behind it as the drain would.
  the_policy.may_take_events(true);
  const nanoseconds t = steady_now();
  const nanoseconds until = replay_wake(the_policy.sleep_until(t, picture_unshown()));
  // One due already (a present, a replay's next event) is not slept for:
  // the program goes on to it at once.
  bool woken = false;
  if (until > t)
    woken = wait_for_events(until);
  else
    yield_if_due();
  const bool input = take_events(true) || woken;
  the_policy.woke(steady_now(), input);
  present_if_due(steady_now());
  platform::picture_or_pointer_changed();
}

void pause_until(nanoseconds deadline, bool (*stop)()) {
  for (;;) {
    platform::run_close_if_requested();
    if (!serving()) {
      // A display lost during a key wait: the close it asked for ends the wait.
      if ((stop && stop()) || steady_now() >= deadline) return;
      wait_for_events(deadline);
      continue;
    }
    take_events(false);
    the_policy.waiting();
    const nanoseconds t = steady_now();
    present_if_due(t);
    platform::run_close_if_requested();
    if ((stop && stop()) || t >= deadline) return;
    wait_for_events(std::min(deadline, the_policy.present_due(t, picture_unshown())));
  }
}

}  // namespace driver

namespace platform {

// Every mouse status read is a poll; the mouse driver runs the close after it.
void backend_poll() { driver::service(); }

std::int64_t backend_milliseconds() { return driver::steady_now() / driver::MS; }

}  // namespace platform

std::int32_t clock() {
  driver::policy().clock_read(driver::steady_now());
  platform::run_close_if_requested();
  driver::service();
  platform::run_close_if_requested();
  const driver::nanoseconds t = driver::steady_now();
  driver::policy().clock_read(t);
  return platform::recorder::clock(platform::low32(platform::ticks_passed(t)));
}

void delay(int milliseconds) { driver::pause_until(driver::steady_now() + std::max(0, milliseconds) * driver::MS); }

std::int32_t time() { return platform::recorder::calendar(platform::low32(driver::calendar_now())); }

void clrscr() {
  platform::run_close_if_requested();
  driver::clear_text_screen();
}

// A replay's keys are the recorded ones, each at its time.
int getch() {
  if (platform::recorder::replaying() && keys_from_screen()) return platform::recorder::key(0);
  return platform::recorder::key(program_key());
}

}  // namespace pastolovina
