// SPDX-License-Identifier: MIT
// Game setup: the new game dialog and the difficulty settings screen with its value display.
#pragma once

namespace pastolovina {

int vioh();       // new game dialog: 1 play, 2 back
int nastaveni();  // difficulty settings: always 0

// Redraws mine count, width and height between their "-" and "+" buttons,
// cyan over a black copy two pixels up and left. Hides and shows the pointer itself.
void htu();

}  // namespace pastolovina
