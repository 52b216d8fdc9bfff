// SPDX-License-Identifier: MIT
// Measuring points of the window back end: the game links the empty ones, the benchmark build records them.
#pragma once

namespace pastolovina::sdl::probe {

// Called by the event handling for every pointer motion it feeds to the driver,
// with the position as the driver keeps it.
void motion(int x, int y);
// Called right after every present, with the pointer as it was drawn.
void presented(bool pointer_shown, int x, int y);

}  // namespace pastolovina::sdl::probe
