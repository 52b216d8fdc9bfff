// SPDX-License-Identifier: MIT
// The browser back end's internal services, shared by its files; the program never sees them.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/graphics.h"
#include "platform/poll_policy.h"
#include "platform/replay.h"

namespace pastolovina::web {

// Milliseconds on the page's steady clock since the program started.
using millis = double;
constexpr millis NEVER = std::numeric_limits<double>::infinity();

// --- clocks.cpp: time, and the servicing every poll of the program does first.

millis now();
// The poll policy of the page's polls, sleeps and presents.
platform::poll_policy& policy();
// Timer ticks (18.2 a second) that have passed at time t.
std::int32_t ticks_at(millis t);
// One poll of the program (a mouse status read or clock): takes in input,
// presents when the poll policy says, and once the program is quiet sleeps,
// the browser running meanwhile, until the next input (or a present falls
// due, or the next timer tick while the program watches the clock).
void service();
// Sleeps until the deadline passes or until stop (when given) returns true,
// taking in input meanwhile; runs the close handler when one is requested.
// For delay and getch, which read no buttons.
void pause_until(millis deadline, bool (*stop)() = nullptr);
// Hands the page the picture's change record and tells it when the pointer's
// visibility or the mode changed since it was last told; then presents when
// the poll policy says. (The page presents the text screen's output itself.)
void present_if_due();

// --- input.cpp: the page's events into the mouse driver and the key queue.

enum class hold { buttons, none };
// Takes the page's pending events. With hold::buttons a button change ends
// the drain and the following events wait for a few polls, so the program's
// loops see every button state (a click whose press and release come in one
// go is not lost); hold::none takes everything. True when any event came.
bool drain_events(hold mode);
// Whether a button was pressed since the last call (a click answers a
// text-mode prompt).
bool take_click();

// --- steering.cpp: the steering keys and the gamepad (page_steer.js).

// Called by the drain for the events of kinds steer_key (control, down, 1 Shift + 2
// repeat), pad_button (control, down), pad_stick (x and y in ten-thousandths) and
// let_go (the page lost the focus): true when a mouse button changed. A steering key
// the steering does not take goes to the key queue as before.
bool steering_event(int kind, const int v[3]);
// Called after the events that may end the steered pointer (the mouse moved): tells
// the page whether to draw the arrow itself, and where.
void tell_steered();

// --- replay.cpp: the replay mode, when the page asks for it.
// Called by main: the settings of the replay the page wants played, which
// is then set up to be fed to the program, or null for an ordinary start.
const platform::replay* start_replay();
// Whether a replay is being played; the page's own input then does not reach the game.
bool replay_mode();
// Called by a poll about to sleep until deadline: the moment the next
// recorded event falls due, if that is sooner.
platform::nanoseconds replay_wake(platform::nanoseconds deadline);

// --- page.cpp: the calls into the page's script (page.js).

namespace page {
// Hands the page the picture, the text screen's font, the palette and the
// game's arrow, once, before main.
void setup(const std::uint8_t* picture, const unsigned char (*font)[16]);
millis steady_ms();
double calendar_seconds();
// Takes the page's oldest input event into v; 0 when there is none, else its kind.
enum event_kind { none = 0, pointer = 1, keys = 2, character = 3, steer_key = 4, pad_button = 5, pad_stick = 6, let_go = 7 };
int take_event(int v[3]);
// Sleeps until input arrives or ms pass (ms < 0: until input).
void wait(double ms);
// Lets the browser run its pending work and come back at once.
void yield();
// A part of the picture the program drew since the last present.
void damage(const platform::box& b);
// The mode and the pointer's visibility, for the next present.
void changed(bool graphics, bool pointer_visible);
// Shows the picture drawn so far, now.
void present();
void clear_text();
}  // namespace page

}  // namespace pastolovina::web
