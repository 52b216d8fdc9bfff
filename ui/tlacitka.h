// Bevelled buttons, from which every button and every board cell is drawn, and the board centring.
#pragma once

namespace pastolovina {

// Raised and pressed button; both corners belong to the frame. Each leaves the
// fill in the face colour and the drawing colour in the right/bottom edge
// colour, which is what a label drawn right after it is written in.
void tlacven(int x, int y, int x1, int y1);
void tlacdov(int x, int y, int x1, int y1);
// Sets xok, yok so that the board sits in the middle of the screen.
void vycentruj();

}  // namespace pastolovina
