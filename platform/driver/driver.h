// SPDX-License-Identifier: MIT
// The driver between the program and an interactive back end (window, page, null): the loop around
// the poll policy, the clocks, the pauses, the key waits, the start-up and the replay viewer, written
// once. A back end on the driver defines only the primitives below. Not for the program.
// How the loop runs, step by step: docs/porting.md, "The driver".
#pragma once

#include <cstdint>

#include "platform/backend_input.h"
#include "platform/poll_policy.h"

namespace pastolovina::driver {

using platform::nanoseconds;

// ---- The primitives: every back end on the driver defines all of these, and
// backend_open, backend_close and backend_stroked_font_available of
// platform/backend.h; the driver defines the rest of the contract.

// Called by every clock read, poll and wait: steady nanoseconds since the
// program started, never going back.
nanoseconds steady_now();
// Called by time at a game's set-up: calendar seconds since 1970, 64 bits.
std::int64_t calendar_now();
// Called by every poll and wait: whether there is a screen whose events the
// driver serves (false before initgraph, after closegraph, once the display
// is lost). While false the polls do nothing and the waits only sleep.
bool serving();
// Called by the polls (hold_buttons true) and the waits of delay and getch
// (false): takes the pending events, asking policy().may_take_events(hold)
// first and telling policy().taken(button_changed) of each, stopping when it
// says so; positions and buttons go to the mouse driver, keys to the key
// queue (platform/backend_input.h). True when any event was taken.
bool take_events(bool hold_buttons);
// Called by a poll that may sleep and by the waits: sleeps until input comes
// or until (platform::NO_DEADLINE: until input) passes, and wakes for a
// signal's request_close. True when input woke it (it may have taken that
// event, as take_events would); the driver takes the rest. Returns at once
// when until has passed. While serving() is false, only sleeps.
bool wait_for_events(nanoseconds until);
// Called by the polls and waits at time t: presents the boxes of
// platform::take_changes() and the pointer when policy().present_due(t,
// picture_unshown()) is at or before t, then tells policy().presented(t).
void present_if_due(nanoseconds t);
// Whether the screen does not show the picture and the pointer as they are.
bool picture_unshown();
// Called by every poll that returns without sleeping: a back end whose
// machine runs only while the program sleeps (the page) lets it run now and
// then; the others do nothing.
void yield_if_due();
// Called by getch in text mode (before initgraph, after closegraph, or with
// the display lost), after the close was run: one key of the text screen
// with the codes of getch, 0 at once when there is no keyboard behind it.
int text_getch();
// Called by clrscr, after the close was run: clears the text screen.
void clear_text_screen();

// ---- What the driver offers its back ends.

// The poll policy of every poll, wait and present; reset by a back end when
// its screen closes.
platform::poll_policy& policy();
// One poll of the program (every mouse status read, every clock read). See
// docs/porting.md, "A poll".
void service();
// Serves the screen while waiting, until deadline passes or stop (when
// given) returns true; runs the close handler when one is requested. For
// delay, the key waits and the replay's waits, which read no buttons.
void pause_until(nanoseconds deadline, bool (*stop)() = nullptr);
// A millisecond in the driver's nanoseconds.
constexpr nanoseconds MS = 1'000'000;

// ---- The start-up every back end's main runs.

// Called by the command line before the screen opens: loads and checks a
// replay file to be played instead of a game. -1 when it is to be played;
// otherwise 2, the message on standard error.
int prepare_replay(const char* path);
// Whether a replay was prepared (the window's title says so).
bool replay_prepared();
// Called by every main last: plays the prepared replay to its end dialog's
// choice, or else turns recording on and runs the program. Never returns;
// the process ends through the orderly exit.
[[noreturn]] void run();

// ---- The replay viewer. Its keys, as each back end's input reads them
// (Space pauses and resumes, + and - double and halve the speed from a
// quarter to eight times, Right steps on to the end of the next click, Esc
// ends the replay); called once a press, never for a key's repeats.
enum class viewer_key { pause, faster, slower, next_click, end };
void replay_key(viewer_key k);
// Called by a poll about to sleep until deadline: the moment the next
// recorded event falls due, if that is sooner.
nanoseconds replay_wake(nanoseconds deadline);
// For a back end whose viewer keeps its own playback clock (the page's
// controls): the recording's milliseconds reached, what starts that clock,
// and the real nanoseconds until it reaches ms (negative while paused).
void use_playback_clock(std::int64_t (*clock_ms)(), void (*started)(), nanoseconds (*real_until)(std::int64_t ms));

}  // namespace pastolovina::driver
