// SPDX-License-Identifier: MIT
// The poll policy of the window and the page: button holds, quiet polls, the clock
// being watched, sleeps and presents, on a virtual clock.
#include "platform/driver/poll_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pastolovina::platform::nanoseconds;
using pastolovina::platform::NO_DEADLINE;
using pastolovina::platform::poll_policy;
using pastolovina::platform::tick_starts;

constexpr nanoseconds MS = 1'000'000;
constexpr nanoseconds FRAME = poll_policy::FRAME;

// A back end in miniature: its events, whether its screen shows the picture, and
// its clock, which a sleep moves to its deadline (or to the next input).
struct back_end {
  poll_policy policy;
  nanoseconds t = 1000 * MS;
  std::vector<bool> events;  // queued: true for a button change
  bool unshown = false;
  std::vector<nanoseconds> presents;
  int taken = 0;

  void present_if_due() {
    if (policy.present_due(t, unshown) > t) return;
    presents.push_back(t);
    unshown = false;
    policy.presented(t);
  }
  bool drain(bool hold) {
    if (!policy.may_take_events(hold)) return false;
    bool any = false;
    while (!events.empty()) {
      const bool button = events.front();
      events.erase(events.begin());
      any = true;
      ++taken;
      if (policy.taken(button)) break;
    }
    return any;
  }
  bool endless_sleep_fails = false;
  // One poll; changed: the program drew since the previous poll. True when it
  // slept; a sleep until input with none to come leaves the clock as it is.
  bool poll(bool changed = false, nanoseconds input_at = NO_DEADLINE) {
    if (changed) unshown = true;
    const bool input = drain(true);
    policy.polled(changed || input);
    present_if_due();
    if (!policy.may_sleep()) return false;
    const nanoseconds until = policy.sleep_until(t, unshown);
    const bool woken = input_at < until;
    if (!woken && until == NO_DEADLINE) {
      if (endless_sleep_fails) ADD_FAILURE() << "sleeps for ever";
      return true;
    }
    t = woken ? input_at : until;
    policy.woke(t, woken);
    present_if_due();
    return true;
  }
};

TEST(PollPolicy, AButtonChangeHoldsTheEventsBehindItForItsPolls) {
  back_end b;
  b.events = {false, true, false, true};  // a move, a press, a move, a release
  EXPECT_TRUE(b.drain(true));
  EXPECT_EQ(b.taken, 2) << "the drain ends at the press";
  for (int i = 0; i < poll_policy::BUTTON_HOLD_POLLS; ++i) {
    EXPECT_FALSE(b.drain(true)) << "poll " << i << " of the hold";
    EXPECT_FALSE(b.policy.may_sleep());
  }
  EXPECT_TRUE(b.drain(true));
  EXPECT_EQ(b.taken, 4);
  // The waits that read no buttons take everything and end the release's hold.
  b.events = {true, true, true};
  EXPECT_TRUE(b.policy.holding());
  EXPECT_TRUE(b.drain(false));
  EXPECT_EQ(b.taken, 7);
  EXPECT_FALSE(b.policy.holding());
}

TEST(PollPolicy, APollSleepsOnlyAfterItsQuietPolls) {
  back_end b;
  int slept_at = -1;
  for (int i = 0; i < 20 && slept_at < 0; ++i)
    if (b.poll(i == 0)) slept_at = i;
  EXPECT_EQ(slept_at, poll_policy::QUIET_POLLS) << "the drawing poll, then its quiet ones";
}

// The game's loop: the left button, the right button, then the clock, and a redraw
// of the read-out whenever the whole second changes. With the pointer still it must
// see every tick, and redraw and present every second.
TEST(PollPolicy, ALoopReadingTheClockSeesEveryTickWithNothingMoving) {
  back_end b;
  b.endless_sleep_fails = true;
  std::vector<std::int64_t> ticks_seen;
  std::int64_t shown_second = -1;
  const nanoseconds end = b.t + 5000 * MS;
  std::size_t presents_before = 0;
  while (b.t < end) {
    b.poll();
    b.poll();
    b.policy.clock_read(b.t);
    const std::int64_t tick = pastolovina::platform::ticks_passed(b.t);
    b.poll();
    b.policy.clock_read(b.t);
    if (ticks_seen.empty() || ticks_seen.back() != tick) ticks_seen.push_back(tick);
    const std::int64_t second = tick * 10 / 182;
    if (second != shown_second) {
      shown_second = second;
      presents_before = b.presents.size();
      b.poll(true);  // the read-out drawn
      while (b.presents.size() == presents_before) b.poll();
      if (ticks_seen.size() > 1) {
        EXPECT_LT(b.presents.back() - tick_starts(tick), 2 * MS) << "second " << second << " shown late";
      }
    }
  }
  ASSERT_GE(ticks_seen.size(), 2u);
  for (std::size_t i = 1; i < ticks_seen.size(); ++i) EXPECT_EQ(ticks_seen[i], ticks_seen[i - 1] + 1);
  EXPECT_GE(shown_second, 4);
}

TEST(PollPolicy, AProgramThatStopsReadingTheClockSleepsUntilInput) {
  back_end b;
  b.policy.clock_read(b.t);
  int timed_wakes = 0;
  for (int i = 0; i < 100; ++i) {
    const nanoseconds before = b.t;
    if (b.poll() && b.t != before) ++timed_wakes;
    if (b.policy.sleep_until(b.t, false) == NO_DEADLINE) break;
  }
  EXPECT_LE(timed_wakes, 2) << "the tick read and the one after it";
  EXPECT_EQ(b.policy.sleep_until(b.t, false), NO_DEADLINE);
}

struct present_case {
  const char* what;
  bool input;             // input came since the last present
  bool quiet;             // the program found nothing new for its quiet polls
  nanoseconds since;      // since the last present
  nanoseconds due_after;  // from now; -1: never
};

TEST(PollPolicy, PresentsFollowInputAtOnceAndArePacedOnlyWithout) {
  const present_case cases[] = {
      {"an input's answer, finished", true, true, 1 * MS, 0},
      {"an input's answer, finished long after the last present", true, true, 500 * MS, 0},
      {"a change no input brought, within a frame", false, true, 5 * MS, FRAME - 5 * MS},
      {"a change no input brought, after a frame", false, true, 100 * MS, 0},
      {"an answer still being drawn", true, false, 500 * MS, FRAME},
      {"a change still being drawn", false, false, 500 * MS, FRAME},
  };
  for (const present_case& c : cases) {
    poll_policy p;
    const nanoseconds t = 10'000 * MS;
    p.presented(t - c.since);
    if (c.input) {
      ASSERT_TRUE(p.may_take_events(true));
      p.taken(false);
    }
    p.polled(true);
    if (c.quiet)
      for (int i = 0; i < poll_policy::QUIET_POLLS; ++i) p.polled(false);
    EXPECT_EQ(p.present_due(t, false), NO_DEADLINE) << c.what << ": nothing to show";
    EXPECT_EQ(p.present_due(t, true) - t, c.due_after) << c.what;
  }
}

// A release over an empty board: the cell pops up (drawn, one poll), then the whole
// board opens; the full picture goes out as soon as the program is quiet, not a
// frame after the small present.
TEST(PollPolicy, TheAnswerToAReleaseIsNotSplitIntoFrames) {
  back_end b;
  b.poll(true);
  for (int i = 0; i < 20; ++i) b.poll();
  b.presents.clear();
  const nanoseconds release = b.t;
  b.events = {true};
  b.poll();
  b.t += MS / 10;
  b.poll(true);  // the cell pops up
  b.t += 2 * MS;
  b.poll(true);  // the board opened
  while (b.presents.empty()) b.poll(), b.t += 1000;
  EXPECT_EQ(b.presents.size(), 1u);
  EXPECT_LT(b.presents.front() - release, 3 * MS);
}

}  // namespace
