// SPDX-License-Identifier: MIT
// Clocks contract: the PC timer, pauses, calendar time and the random generator.
#pragma once

#include <cstdint>

namespace pastolovina {

constexpr double CLOCKS_PER_SECOND = 18.2;

// The back ends keep both clocks in 64 bits; the program gets the 32-bit
// values of the PC, the low 32 bits, which wrap round (the timer after about
// 3.7 years of running, calendar time in 2038 and every 136 years after).

// Timer ticks since the program started, 18.2 a second. Polled by the game loop.
std::int32_t clock();
// Pauses for the given milliseconds, keeping the window serviced meanwhile.
void delay(int milliseconds);
// Calendar time in seconds since 1970.
std::int32_t time();
// The program's own generator: values 0..32767, the same sequence for the same seed.
void srand(unsigned seed);
int rand();

namespace platform {
// The low 32 bits of a 64-bit count, as the signed 32-bit value the program gets.
constexpr std::int32_t low32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
}  // namespace platform

}  // namespace pastolovina
