// SPDX-License-Identifier: MIT
// The program's random generator: a 32-bit linear congruential sequence giving 15-bit values.
#include "platform/clock.h"

namespace pastolovina {

namespace {
std::uint32_t state = 1;
}

void srand(unsigned seed) { state = seed; }

int rand() {
  state = state * 1103515245u + 12345u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace pastolovina
