// SPDX-License-Identifier: MIT
// What the program tells the port of the places a click can go: every bevelled rectangle it
// draws (each button and each board cell is one), so that the keyboard and a gamepad can move
// the pointer from one to the next. It draws nothing and changes nothing the program sees.
#pragma once

namespace pastolovina::platform {

// Called by the raised and the pressed bevel (ui/tlacitka.cpp) once drawn, with its
// corners, both included. A bevel replaces the places it overlaps: a cell drawn pressed
// replaces the raised one, the buttons drawn onto a dialog's panel replace the panel.
void bevel_drawn(int x1, int y1, int x2, int y2);

}  // namespace pastolovina::platform
