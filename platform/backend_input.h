// SPDX-License-Identifier: MIT
// Helpers the window and browser back ends share: the timer's tick arithmetic,
// the graphics-mode key queue and the test for news since the last poll. Not
// for the program, nor for the headless runner, which keeps its own time.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace pastolovina::platform {

// Steady time in nanoseconds.
using nanoseconds = std::int64_t;

// The whole count of timer ticks (18.2 a second) that have passed at t, and
// when tick k begins (rounded up to the nanosecond). Called by the window's
// and the page's clocks and by the poll policy (the runner keeps its own).
std::int64_t ticks_passed(nanoseconds t);
nanoseconds tick_starts(std::int64_t k);

// Called by both back ends' input handling: queues the codes of one key (one
// code, or 0 and the PC scan code), all or none of them, as getch will give
// them; a full queue drops the key, as the PC's keyboard buffer did.
void queue_keys(std::initializer_list<int> codes);
// Called by both back ends' key waiting and getch.
bool key_waiting();
bool pop_key(int& code);
// Called by the window back end when its window closes.
void forget_keys();

// Called by both back ends' polls: whether the picture or the pointer changed
// since the previous call.
bool picture_or_pointer_changed();

}  // namespace pastolovina::platform
