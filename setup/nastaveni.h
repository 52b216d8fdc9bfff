// SPDX-License-Identifier: MIT
// The difficulty settings screen's value display, for the screen itself and its tests.
#pragma once

namespace pastolovina {

// Redraws mine count, width and height between their "-" and "+" buttons,
// cyan over a black copy two pixels up and left. Hides and shows the pointer itself.
void htu();

}  // namespace pastolovina
