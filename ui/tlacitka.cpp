// SPDX-License-Identifier: MIT
// Bevelled buttons and the board centring.
#include "tlacitka.h"

#include "colours/schema.h"
#include "game/pole.h"
#include "platform/graphics.h"
#include "platform/targets.h"

namespace pastolovina {

namespace {
// The right and bottom edges are drawn last, so okraj2 takes the shared top-right and bottom-left
// corner pixels and stays the current drawing colour for a label that follows. The fill stops one
// pixel short of the frame on each side.
void obdelnik(int x, int y, int x1, int y1, int vypln, int okraj1, int okraj2) {
  setfillstyle(SOLID_FILL, vypln);
  bar(x + 1, y + 1, x1 - 1, y1 - 1);
  setcolor(okraj1);
  line(x, y, x1, y);
  line(x, y, x, y1);
  setcolor(okraj2);
  line(x1, y, x1, y1);
  line(x, y1, x1, y1);
  platform::bevel_drawn(x, y, x1, y1);
}
}  // namespace

void tlacven(int x, int y, int x1, int y1) { obdelnik(x, y, x1, y1, bfilltlacven, btlacok1ven, btlacok2ven); }

void tlacdov(int x, int y, int x1, int y1) { obdelnik(x, y, x1, y1, bfilltlacdov, btlacok1dov, btlacok2dov); }

void vycentruj() {
  // Half of what the board leaves free goes before it: a board 160 pixels wide gets xok = (640 -
  // 160) / 2 = 240.
  xok = static_cast<std::int16_t>((640 - vsirkapole * sirkatlac) / 2);
  yok = static_cast<std::int16_t>((480 - vvyskapole * vyskatlac) / 2);
}

}  // namespace pastolovina

#include "ui/mys.h"

namespace pastolovina {

bool uvnitr(const tlacitko& t, int x, int y) { return t.x1 < x && x < t.x2 && t.y1 < y && y < t.y2; }

void vykresli(const tlacitko& t) {
  tlacven(t.x1, t.y1, t.x2, t.y2);
  outtextxy(t.lx, t.ly, t.text);
}

void zvedni(const tlacitko& t) {
  hidemouse();
  vykresli(t);
  showmouse();
}

void zamackni(const tlacitko& t) {
  hidemouse();
  tlacdov(t.x1, t.y1, t.x2, t.y2);
  outtextxy(t.lx, t.ly, t.text);
  showmouse();
}

void podrz(const tlacitko& t, int& x, int& y) {
  zamackni(t);
  // x and y are tested before they are first read here, so the caller must pass the position of
  // the press; if the button is already up, they come back unchanged.
  while (leftbutton() == 1 && uvnitr(t, x, y)) {
    x = getmousex();
    y = getmousey();
  }
}

bool klik(const tlacitko& t, int& x, int& y) {
  podrz(t, x, y);
  zvedni(t);
  // podrz ends on a release or on leaving the button, so the left button is asked again: still
  // held means the pointer was dragged off, and the press does not count.
  return leftbutton() != 1;
}

}  // namespace pastolovina
