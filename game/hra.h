// SPDX-License-Identifier: MIT
// The mine game's pieces: board drawing, uncovering, the game loop's read-outs and the end-of-game dialogs.
#pragma once

namespace pastolovina {

// Pixel corner of cell (x, y): X0 and Y0.
int bunkax(int x);
int bunkay(int y);
// A cell's two looks: raised over its whole square, or the pressed face one
// pixel smaller to the right and below, leaving the raised look's right and
// bottom edges in place.
void bunkaven(int x, int y);
void bunkadov(int x, int y);
// Digit d (1 to 8) on an uncovered cell in that digit's colour; 0 draws nothing.
void cislice(int x, int y, int d);
// The pointer's column and row.
// Kept as the original: A pointer just left of or above the board maps to
// column or row 0: the division truncates toward zero, so less than one cell
// off still counts.
int bunkapodx(int px);
int bunkapody(int py);

// Board drawing.
void kreslipole();
void praporek(int x, int y);
void min(int x, int y);
void ukaz();

// Uncovering an empty area with its rim.
void kryj(int x, int y);
void bagruj();

// The game: 1 "Znovu" (play again), 0 back to the menu; category flags, read-outs.
int hra();
void zarad();
void vzm();
void akttime();

// End-of-game dialogs: 1 "Znovu", 0 "Do menu".
int prohrano();
int vyhrano();
int kkonec();

}  // namespace pastolovina
