// SPDX-License-Identifier: MIT
// Clocks contract: the PC timer, pauses, calendar time and the random generator.
#pragma once

#include <cstdint>

namespace pastolovina {

constexpr double CLOCKS_PER_SECOND = 18.2;

// Timer ticks since the program started, 18.2 a second. Polled by the game loop.
std::int32_t clock();
// Pauses for the given milliseconds, keeping the window serviced meanwhile.
void delay(int milliseconds);
// Calendar time in seconds since 1970.
std::int32_t time();
// The program's own generator: values 0..32767, the same sequence for the same seed.
void srand(unsigned seed);
int rand();

}  // namespace pastolovina
