// SPDX-License-Identifier: MIT
// The browser back end's internal services, shared by its files; the program never sees them.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/graphics.h"

namespace pastolovina::web {

// Milliseconds on the page's steady clock since the program started.
using millis = double;
constexpr millis NEVER = std::numeric_limits<double>::infinity();

// --- clocks.cpp: time, and the servicing every poll of the program does first.

millis now();
// Timer ticks (18.2 a second) that have passed at time t, and when the next one comes.
std::int32_t ticks_at(millis t);
millis next_tick_after(millis t);
// One poll of the program (a mouse status read or clock): takes in input,
// asks the page for a present when the picture changed, and once it has found
// nothing new for a few polls in a row sleeps, the browser running meanwhile,
// until the next input (or the next timer tick, while the program watches the
// clock).
void service();
// Sleeps until the deadline passes or until stop (when given) returns true,
// taking in input meanwhile; runs the close handler when one is requested.
// For delay and getch, which read no buttons.
void pause_until(millis deadline, bool (*stop)() = nullptr);
// Hands the page the picture's change record and tells it when the picture,
// the pointer's visibility or the mode changed since it was last told, so it
// presents on its next frame. (The page sees the text screen's output itself.)
void notice_changes();

// --- input.cpp: the page's events into the mouse driver and the key queue.

enum class hold { buttons, none };
// Takes the page's pending events. With hold::buttons a button change ends
// the drain and the following events wait for a few polls, so the program's
// loops see every button state (a click whose press and release come in one
// go is not lost); hold::none takes everything. True when any event came.
bool drain_events(hold mode);
bool events_held_back();
// Whether a button was pressed since the last call (a click answers a
// text-mode prompt).
bool take_click();

// --- page.cpp: the calls into the page's script (page.js).

namespace page {
// Hands the page the picture and the text screen's font, once, before main.
void setup(const std::uint8_t* picture, const unsigned char (*font)[16]);
millis steady_ms();
double calendar_seconds();
// Takes the page's oldest input event into v; 0 when there is none, else its kind.
enum event_kind { none = 0, pointer = 1, keys = 2, character = 3 };
int take_event(int v[3]);
// Sleeps until input arrives or ms pass (ms < 0: until input).
void wait(double ms);
// Lets the browser run its pending work and come back at once.
void yield();
// A part of the picture the program drew since the last present.
void damage(const platform::box& b);
// The page presents on its next animation frame.
void changed(bool graphics, bool pointer_visible);
void clear_text();
}  // namespace page

}  // namespace pastolovina::web
