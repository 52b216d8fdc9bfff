// SPDX-License-Identifier: MIT
// The colour scheme: eighteen colour numbers that almost every drawing reads at the moment it draws.
#pragma once

#include <cstdint>

namespace pastolovina {

extern std::int16_t bfilltlacven, btlacok1ven, btlacok2ven;        // raised button: face, top/left, right/bottom
extern std::int16_t bfilltlacdov, btlacok1dov, btlacok2dov;        // pressed button: face, top/left, right/bottom
extern std::int16_t bpozadi;                                       // background
extern std::int16_t jedna, dva, tri, ctyri, pet, sest, sedm, osm;  // digits 1 to 8
extern std::int16_t bvtext, bztext, bnadpis;                       // passive text, selected text, heading

// Puts all eighteen colours back to their defaults (the values they start with).
void vychozibarvy();

}  // namespace pastolovina
