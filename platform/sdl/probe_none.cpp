// SPDX-License-Identifier: MIT
// The game's measuring points: they record nothing (the benchmark build replaces this file).
#include "probe.h"

namespace pastolovina::sdl::probe {

void motion(int, int) {}
void present_began() {}
void presented(bool, int, int, bool) {}
bool desktop_pointer(bool kept) { return kept; }

}  // namespace pastolovina::sdl::probe
