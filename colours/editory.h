// SPDX-License-Identifier: MIT
// The colours menu, the screens it runs, and the three-row editor that the button and text editors share.
#pragma once

#include <cstdint>

namespace pastolovina {

void vymtlac();         // raised button colours
void zamtlac();         // pressed button colours
void barvapozadi();     // background
void barvatextu();      // the three text colours
void barvycisel();      // the digits 1 to 8
void resettodefault();  // asks, then puts back all eighteen defaults
int barvymenu();        // 1 to 7, the entry chosen
int barvy();            // the colours menu and its screens: 1 run again, 0 back to the menu

// What tells one three-row editor from another: its heading, its row labels
// (the fourth one only where row 4 exists) and the scheme variables of rows 1 to 3.
struct trojradek {
  const char* nadpis;
  const char* popisky[4];
  std::int16_t* promenne[3];
  // Kept as the original: Row 4 of the button editors always shows row 1's
  // colour: a fixed swatch, labelled as the text colour.
  bool konst;
};
// Edits working copies of the three variables and writes them back on "O.K.".
void upravuj(const trojradek& e);

}  // namespace pastolovina
