// SPDX-License-Identifier: MIT
// The places a click can go on the screen as it stands, gathered from the bevels the program
// draws (platform/targets.h), and the next one in a direction: for the keyboard and the pad.
#pragma once

namespace pastolovina::platform {

enum class direction { up, down, left, right };

// Called by bar() in the graphics layer with the bar's corners as given (ordered): the
// places wholly under it are gone, so a screen cleared to its background has none.
void targets_covered(int x1, int y1, int x2, int y2);
// Called by initgraph and closegraph: no places.
void forget_targets();
// Called by the steering (platform/input/steering.h): the point of the place next to (x, y) in
// direction d, the middle pixel of a cell or a button. From inside a place the search
// starts at that place, so the arrows go cell by cell along a row. Places that overlap
// the current one across the direction come first, then the nearest. False when there is
// none that way.
bool next_target(int x, int y, direction d, int& tx, int& ty);
// For the tests: how many places the screen has now.
int target_count();

}  // namespace pastolovina::platform
