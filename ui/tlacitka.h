// SPDX-License-Identifier: MIT
// Bevelled buttons, from which every button and every board cell is drawn, and the board centring.
#pragma once

namespace pastolovina {

// Raised and pressed button; both corners belong to the frame. Each leaves the
// fill in the face colour and the drawing colour in the right/bottom edge colour.
// Kept as the original: A label drawn right after a button takes its right and bottom edge colour.
void tlacven(int x, int y, int x1, int y1);
void tlacdov(int x, int y, int x1, int y1);
// Sets xok, yok so that the board sits in the middle of the screen.
void vycentruj();

}  // namespace pastolovina

namespace pastolovina {

// A button of a screen: its rectangle and its label's top-left corner.
struct tlacitko {
  int x1, y1, x2, y2;
  int lx, ly;
  const char* text;
};

// Strictly inside: the frame line does not count.
bool uvnitr(const tlacitko& t, int x, int y);
// The button raised with its label, for a screen being built (the pointer is not touched).
void vykresli(const tlacitko& t);
// Hide the pointer, draw the button raised or pressed with its label, show the pointer.
void zvedni(const tlacitko& t);
void zamackni(const tlacitko& t);
// The press-and-release protocol: draws the button pressed, follows the
// pointer while the left button stays held strictly inside (x, y end as the
// position read last), and leaves the button drawn pressed.
// Kept as the original: A press dragged onto a button tested later in the same
// pass chooses it: the screens test their next buttons on that last position.
void podrz(const tlacitko& t, int& x, int& y);
// The whole protocol: podrz, then the button raised again; true when the
// left button was released over it.
bool klik(const tlacitko& t, int& x, int& y);

}  // namespace pastolovina
