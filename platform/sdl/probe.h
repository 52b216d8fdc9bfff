// SPDX-License-Identifier: MIT
// Measuring points of the window back end: the game links the empty ones, the benchmark build records them.
#pragma once

namespace pastolovina::sdl::probe {

// Called by the event handling for every pointer motion it feeds to the driver,
// with the position as the driver keeps it.
void motion(int x, int y);
// Called right after every present, with the pointer as it was drawn.
void presented(bool pointer_shown, int x, int y);
// Called when the window opens: whether the desktop shows the pointer (true)
// or the back end paints it into the picture it presents (false). The game
// keeps its choice; the benchmark build can measure the other.
bool desktop_pointer(bool kept);

}  // namespace pastolovina::sdl::probe
