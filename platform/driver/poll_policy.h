// SPDX-License-Identifier: MIT
// The poll policy the window and browser back ends share: from what the program last
// did (took input, drew, read the clock, went quiet) it decides whether a poll takes
// events, whether and until when it may sleep, and when a present is due. Each back
// end only pumps its own events, presents and waits. Not for the headless runner,
// which keeps its own time.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/backend_input.h"

namespace pastolovina::platform {

// A deadline that never comes: a sleep until input.
constexpr nanoseconds NO_DEADLINE = std::numeric_limits<nanoseconds>::max();

class poll_policy {
 public:
  // Polls for which the events behind a button change wait. The program reads
  // the buttons, x and y in separate polls, so a handful lets every loop see
  // the new button state before the next change arrives.
  static constexpr int BUTTON_HOLD_POLLS = 16;
  // Polls without news before the program counts as quiet. It reads the
  // buttons, x and y in separate polls and redraws only after all of them, so
  // it gets a few polls to react to new input before its picture counts as
  // finished and the loop may sleep.
  static constexpr int QUIET_POLLS = 8;
  // Presents that no input separates are at least a frame apart.
  static constexpr nanoseconds FRAME = 1'000'000'000 / 60;

  // --- Taking events. A poll asks before it takes any; hold is false for the
  // waits where the program reads no buttons (delay, getch), which take every
  // event and end a hold. False while events wait behind a button change.
  bool may_take_events(bool hold);
  // Called for every event taken: true when the drain must stop because the
  // event changed a button while buttons hold.
  bool taken(bool button_changed);
  bool holding() const { return hold_left_ > 0; }

  // --- Polls. Called by every poll of the program once its events are in:
  // news when it took input or the picture or pointer changed since the
  // previous poll.
  void polled(bool news);
  // Called by the waits of delay and getch: the program waits, its picture is finished.
  void waiting() { quiet_ = QUIET_POLLS; }
  // The program found nothing new for QUIET_POLLS polls in a row.
  bool quiet() const { return quiet_ >= QUIET_POLLS; }
  // A poll may sleep once the program is quiet and no events wait behind a button.
  bool may_sleep() const { return quiet() && !holding(); }

  // --- The clock. Called around every clock read of the program, at time t.
  void clock_read(nanoseconds t);
  // Whether the program reads the clock: it read it during the tick in
  // progress at t or the one before (a game showing its time reads it after
  // every tick).
  bool clock_watched(nanoseconds t) const;

  // --- Presents. unshown: the screen does not show the picture and pointer
  // as they are (the back end knows what it showed). When the present is due:
  // NO_DEADLINE with nothing to show; at t itself once the program is quiet
  // after an input; paced a frame after the previous present when no input
  // came since; and, for a program that keeps drawing without going quiet, a
  // frame after its change was first seen.
  nanoseconds present_due(nanoseconds t, bool unshown);
  // Called by the back end right after it presented at t.
  void presented(nanoseconds t);

  // --- Sleeps. When a poll that may sleep wakes if no input comes first: the
  // present due, or the next timer tick while the program watches the clock.
  nanoseconds sleep_until(nanoseconds t, bool unshown);
  // Called when a sleep ended at t, by input or not: a wake at a timer tick
  // the program watches gives it its polls again, to read the clock.
  void woke(nanoseconds t, bool input);

  // Called when the window closes or the back end starts again.
  void reset() { *this = poll_policy(); }

 private:
  int hold_left_ = 0;
  bool holding_mode_ = true;
  int quiet_ = 0;
  std::int64_t tick_read_ = -2;  // the tick of the last clock read
  bool input_unshown_ = false;   // input was taken since the last present
  nanoseconds unshown_since_ = NO_DEADLINE;
  nanoseconds last_present_ = -FRAME;
  nanoseconds tick_wake_ = NO_DEADLINE;  // the tick the current sleep ends at
};

}  // namespace pastolovina::platform
