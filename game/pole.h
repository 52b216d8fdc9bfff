// SPDX-License-Identifier: MIT
// The board: fixed 50 x 50 array of cells, the game parameters, mine placement and the counts.
#pragma once

#include <cstdint>

#include "ui/boolean.h"

namespace pastolovina {

struct policko {
  boolean mina;      // holds a mine
  boolean odkryto;   // uncovered
  boolean oznaceno;  // flagged by the player
  boolean pr;        // expanded by the uncovering sweep
};

constexpr int MAXPOLE = 50;
extern policko pole[MAXPOLE][MAXPOLE];  // first index the column, second the row

extern std::int16_t vsirkapole, vvyskapole, vpocetmin;  // board width, height (cells), mines
extern std::int16_t sirkatlac, vyskatlac;               // cell size in pixels
extern std::int16_t xok, yok;                           // board's top-left pixel
extern std::int16_t cas;                                // elapsed seconds of the current or last game

// Seeds the generator with the calendar time's low 16 bits.
void randomize();
// 0 .. n - 1: (rand() * n) / 32768 in 32-bit arithmetic.
int random(int n);
// Seeds the generator from the clock, then rozmisti.
void randomuj();
// Puts vpocetmin mines on distinct cells, drawing from the generator as it is
// seeded; expects every used cell free of mines.
void rozmisti();
// Clears all four flags of every used cell.
void vycisti();
// Whether (x, y) lies on the used part of the board.
bool napoli(int x, int y);
int okolo(int x, int y);
int kolikodkryto();
int kolikoznaceno();

}  // namespace pastolovina
