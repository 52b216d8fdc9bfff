// SPDX-License-Identifier: MIT
// Measuring points of the window back end: the game links the empty ones, the benchmark build records them.
#pragma once

namespace pastolovina::sdl::probe {

// Called by the event handling for every pointer motion it feeds to the driver,
// with the position as the driver keeps it.
void motion(int x, int y);
// Called right before every present, and right after it with the pointer as
// it was painted (shown false when the desktop shows it) and whether the
// whole window was sent.
void present_began();
void presented(bool pointer_shown, int x, int y, bool whole);
// Called when the window opens: whether the desktop shows the pointer (true)
// or the back end paints it into the picture it presents (false). The game
// keeps its choice; the benchmark build can measure the other.
bool desktop_pointer(bool kept);

}  // namespace pastolovina::sdl::probe
