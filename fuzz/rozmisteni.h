// SPDX-License-Identifier: MIT
// The mines a game lays, worked out from the description of the placement alone, so that the
// soak and the tests predict a board without the program's own generator or placement.
#pragma once

#include <cstdint>
#include <vector>

namespace kontrola {

// The mines of a game started in the calendar second `cas`, [column][row]. The generator is
// seeded with the second's low 16 bits; it is the 32-bit linear congruential one (multiplier
// 1103515245, increment 12345) whose bits 16 to 30 are each draw, 0 to 32767, and a draw
// below n is draw · n / 32768. Each try draws a column, then a row; a cell that already
// holds a mine is drawn again, until the count is laid.
inline std::vector<std::vector<bool>> miny(std::uint64_t cas, int w, int h, int pocet) {
  std::uint32_t stav = static_cast<std::uint32_t>(cas & 0xFFFF);
  auto nahoda = [&](int n) {
    stav = stav * 1103515245u + 12345u;
    return static_cast<int>((stav >> 16 & 0x7FFF) * static_cast<std::uint32_t>(n) / 32768);
  };
  std::vector<std::vector<bool>> d(w, std::vector<bool>(h, false));
  for (int k = 0; k < pocet;) {
    const int i = nahoda(w), j = nahoda(h);
    if (!d[i][j]) d[i][j] = true, ++k;
  }
  return d;
}

}  // namespace kontrola
