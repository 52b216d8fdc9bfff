// SPDX-License-Identifier: MIT
// The poll policy the window and browser back ends share.
#include "platform/driver/poll_policy.h"

#include <algorithm>

namespace pastolovina::platform {

namespace {

nanoseconds later(nanoseconds t, nanoseconds by) { return t >= NO_DEADLINE - by ? NO_DEADLINE : t + by; }

}  // namespace

bool poll_policy::may_take_events(bool hold) {
  holding_mode_ = hold;
  if (!hold) hold_left_ = 0;
  if (hold_left_ > 0) {
    --hold_left_;
    return false;
  }
  return true;
}

bool poll_policy::taken(bool button_changed) {
  input_unshown_ = true;
  if (!button_changed || !holding_mode_) return false;
  hold_left_ = BUTTON_HOLD_POLLS;
  return true;
}

void poll_policy::polled(bool news) { quiet_ = news ? 0 : std::min(quiet_ + 1, QUIET_POLLS); }

void poll_policy::clock_read(nanoseconds t) { tick_read_ = ticks_passed(t); }

bool poll_policy::clock_watched(nanoseconds t) const { return tick_read_ >= ticks_passed(t) - 1; }

nanoseconds poll_policy::present_due(nanoseconds t, bool unshown) {
  if (!unshown) {
    unshown_since_ = NO_DEADLINE;
    return NO_DEADLINE;
  }
  if (unshown_since_ == NO_DEADLINE) unshown_since_ = t;
  // Still drawing: what it drew waits for the rest, a frame at most.
  if (!quiet()) return later(unshown_since_, FRAME);
  // The answer to an input goes out at once, whole.
  if (input_unshown_) return t;
  return std::max(t, later(last_present_, FRAME));
}

void poll_policy::presented(nanoseconds t) {
  last_present_ = t;
  input_unshown_ = false;
  unshown_since_ = NO_DEADLINE;
}

nanoseconds poll_policy::sleep_until(nanoseconds t, bool unshown) {
  tick_wake_ = clock_watched(t) ? tick_starts(ticks_passed(t) + 1) : NO_DEADLINE;
  return std::min(present_due(t, unshown), tick_wake_);
}

void poll_policy::woke(nanoseconds t, bool input) {
  if (input || t >= tick_wake_) quiet_ = 0;
  tick_wake_ = NO_DEADLINE;
}

}  // namespace pastolovina::platform
