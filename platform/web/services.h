// SPDX-License-Identifier: MIT
// The browser back end's internal services, shared by its files; the program never sees them.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace pastolovina::web {

// Milliseconds on the page's steady clock since the program started.
using millis = double;

// --- clocks.cpp: the page's clocks and the driver's primitives (platform/driver/driver.h).

millis now();

// --- input.cpp: the page's events into the mouse driver and the key queue.

enum class hold { buttons, none };
// Called by the driver's take_events: takes the page's pending events. With hold::buttons a button change ends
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
// Called by main before the driver's start-up: prepares the replay the page
// wants played, on the page's playback clock; nothing for an ordinary start.
void prepare_replay();

// --- page.cpp: the calls into the page's script (page.js).

namespace page {
// Hands the page the picture, the text screen's font, the palette and the
// game's arrow, once, before main.
void setup(const std::uint8_t* picture, const unsigned char (*font)[16]);
millis steady_ms();
double calendar_seconds();
// Takes the page's oldest input event into v; 0 when there is none, else its kind.
enum event_kind {
  none = 0,
  pointer = 1,
  keys = 2,
  character = 3,
  steer_key = 4,
  pad_button = 5,
  pad_stick = 6,
  let_go = 7
};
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
