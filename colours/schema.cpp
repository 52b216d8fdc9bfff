// SPDX-License-Identifier: MIT
// The colour scheme with its defaults; one table of defaults serves the start of the run and the restore.
#include "schema.h"

namespace pastolovina {

std::int16_t bfilltlacven, btlacok1ven, btlacok2ven;
std::int16_t bfilltlacdov, btlacok1dov, btlacok2dov;
std::int16_t bpozadi;
std::int16_t jedna, dva, tri, ctyri, pet, sest, sedm, osm;
std::int16_t bvtext, bztext, bnadpis;

namespace {
struct vychozi {
  std::int16_t* barva;
  std::int16_t hodnota;
};
// One row a group: raised button, pressed button, background, digits, texts.
// clang-format off
constexpr vychozi vychozi_barvy[18] = {
    {&bfilltlacven, 8}, {&btlacok1ven, 7}, {&btlacok2ven, 0},
    {&bfilltlacdov, 8}, {&btlacok1dov, 0}, {&btlacok2dov, 7},
    {&bpozadi, 0},
    {&jedna, 1}, {&dva, 2}, {&tri, 4}, {&ctyri, 5}, {&pet, 3}, {&sest, 10}, {&sedm, 9}, {&osm, 6},
    {&bvtext, 8}, {&bztext, 15}, {&bnadpis, 1},
};
// clang-format on

// The colours start the run as the restore leaves them.
const bool nastaveno = (vychozibarvy(), true);
}  // namespace

void vychozibarvy() {
  for (const vychozi& v : vychozi_barvy) *v.barva = v.hodnota;
}

}  // namespace pastolovina
