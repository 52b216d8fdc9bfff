// SPDX-License-Identifier: MIT
// The colour scheme with its defaults; one set of defaults serves the start of the run and the restore.
#include "schema.h"

namespace pastolovina {

std::int16_t bfilltlacven = 8, btlacok1ven = 7, btlacok2ven = 0;
std::int16_t bfilltlacdov = 8, btlacok1dov = 0, btlacok2dov = 7;
std::int16_t bpozadi = 0;
std::int16_t jedna = 1, dva = 2, tri = 4, ctyri = 5, pet = 3, sest = 10, sedm = 9, osm = 6;
std::int16_t bvtext = 8, bztext = 15, bnadpis = 1;

void vychozibarvy() {
  bfilltlacven = 8, btlacok1ven = 7, btlacok2ven = 0;
  bfilltlacdov = 8, btlacok1dov = 0, btlacok2dov = 7;
  bpozadi = 0;
  jedna = 1, dva = 2, tri = 4, ctyri = 5, pet = 3, sest = 10, sedm = 9, osm = 6;
  bvtext = 8, bztext = 15, bnadpis = 1;
}

}  // namespace pastolovina
