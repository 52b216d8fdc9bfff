// SPDX-License-Identifier: MIT
// The palette of sixteen swatches with its hit test, and the preview swatches and "Zmenit" buttons the editors share.
#pragma once

#include "ui/boolean.h"
#include "ui/tlacitka.h"

namespace pastolovina {

constexpr int zacpalx = 20;   // left edge of swatch 0
constexpr int zacpaly = 300;  // top edge of every swatch
constexpr int sirkapr = 20;   // side of a swatch, outline to outline
constexpr int mezerax = 15;   // gap between neighbouring outlines

// Swatches 0 to 15.
// Kept as the original: Outlines take the background colour minus one, which
// differs from the background whatever it is (-1 draws as 15).
void paleta();
// The colour whose swatch face holds the pointer (read here), 16 for none.
int jakabarva();
// One pass of an editor's poll loop: false while the left button is not
// held; else x and y read, then the colour under the pointer from jakabarva.
bool stisknuto(int& x, int& y, int& barva);
// The heading at the top of the colours menu or an editor, in the heading
// colour; leaves the passive text colour set for the labels after it.
void nadpis(const char* text);

// Editors with three or four rows (button and text colours), rows 1 to 4.
void nahled(int r, int barva);  // outline in CYAN, then the face
tlacitko zmenit(int r);         // "Zmenit" of rows 1 to 3
// Repaints the preview swatches of rows 1 to 3, and with konst row 4 in ok1's colour.
void obnov(int ok1, int ok2, int fill, boolean konst);
// Draws row co's "Zmenit" raised; any co but 1 to 3 draws nothing.
void akt(int co);

// The digit editor, rows 1 to 8.
constexpr int radekcisla(int k) { return 40 + 30 * (k - 1); }  // y of row k
void tnahledokraj(int k);                                      // outline in the current colour
void tnahled(int k, int barva);                                // the face only
tlacitko tzmenit(int k);
// Repaints the faces of the eight preview swatches; the outlines stay.
void tobnov(int j, int d, int t, int c, int p, int s, int se, int o);
void takt(int co);

// A press on row r's "Zmenit" button t. A completed click leaves the button
// pressed, which marks the active row, and raises the row active before with
// akt or takt (given as zvedniradek).
// Kept as the original: Sliding off a row's "Zmenit" raises it without changing
// the active row, even when it was this one: the row then stays active behind a
// raised button.
void vyberradek(const tlacitko& t, int r, int& comenime, int& x, int& y, void (*zvedniradek)(int));

}  // namespace pastolovina
