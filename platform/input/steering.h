// SPDX-License-Identifier: MIT
// The keyboard and a gamepad as the mouse: arrows, the d-pad and the left stick move the
// pointer, keys and pad buttons hold the mouse's buttons, all fed to the mouse driver, so the
// program sees a mouse as it always did and a replay records pointer moves and buttons.
// Written once for every interactive back end; each back end only reports its keys and pad.
#pragma once

#include "platform/backend_input.h"

namespace pastolovina::platform::steering {

// What a key or a pad button does.
enum class control { up, down, left, right, left_button, right_button };
// What a report did: nothing (the key is the program's: the back end queues it as
// before), moved the pointer, or changed a mouse button (which ends the back end's drain,
// as a mouse button does).
enum class result { not_taken, moved, button };

// Called by the back ends for a key going down (repeat: the desktop's own repeat of a
// held key) or up. fine: Shift is held, so an arrow moves 8 pixels instead of to the next
// place. Outside graphics mode and inside a key wait (the name entry's getch) no key goes
// down here: the back end queues it as before. A release of a button held is always taken.
result key(control c, bool down, bool fine, bool repeat);
// Called by the back ends for a pad's button or d-pad going down or up at time t. A d-pad
// held repeats by itself (see due), as a held arrow key does. Inside a key wait the
// pad's A is Enter, so that a player with the pad alone ends a name entry.
result pad(control c, bool down, nanoseconds t);
// Called by the back ends for the pad's left stick: each axis from -1 to 1, x to the
// right and y down. Inside the dead zone the stick rests.
void stick(double x, double y, nanoseconds t);
// Called by the back ends' sleeps: when the pointer moves next by itself (a stick out
// of its rest, a d-pad held), NO_DEADLINE when it does not. Nothing wakes otherwise.
nanoseconds due();
// Called by the back ends' drains and after their sleeps at time t: moves the pointer as
// the stick and a held d-pad ask. True when it moved.
bool step(nanoseconds t);
// Called by the back ends when the mouse itself moved: the desktop's pointer takes over.
void mouse_moved();
// Whether a key or the pad moved the pointer last: the back ends then draw the game's
// arrow where the mouse driver has it, instead of the desktop's pointer.
bool steered();
// Called by the graphics-mode getch around its wait for a key.
void key_wait(bool waiting);
// Called by the back ends when the window closes or the pad goes: every button the keys
// and the pad hold is let go and the stick rests.
void release_all();

}  // namespace pastolovina::platform::steering
