// SPDX-License-Identifier: MIT
// New game dialog: the board width, height and mine count of the next game, with "O.K." to play and "Zpet" to go back.
#include "nastaveni.h"

#include <cstdio>

#include "colours/schema.h"
#include "game/pole.h"
#include "platform/graphics.h"
#include "ui/mys.h"
#include "ui/tlacitka.h"

namespace pastolovina {

namespace {
constexpr int panelx1 = 200, panely1 = 100, panelx2 = 440, panely2 = 330;
constexpr int nadpisx = 240, nadpisy = 110;
constexpr int popisx = 210, hodnotax = 340;
constexpr int radek1y = 170, radek2y = 200, radek3y = 230;

constexpr tlacitko tlok = {250, 280, 290, 300, 255, 285, "O.K."};
constexpr tlacitko tlzpet = {350, 280, 390, 300, 355, 285, "Zpet"};

// Room for any 16-bit value, sign included.
using text = char[8];

void nakresli() {
  hidemouse();
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, 640, 480);
  tlacven(panelx1, panely1, panelx2, panely2);
  setcolor(bnadpis);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  outtextxy(nadpisx, nadpisy, "Nova hra");
  // Kept as the original: Some colours are fixed: the rows are black whatever the
  // scheme. Without the stroked font the graphics fall back to the 8 x 8 font at
  // the same places.
  settextstyle(COMPLEX_FONT, HORIZ_DIR, 1);
  setcolor(BLACK);
  text sp, vp, pm;
  std::snprintf(pm, sizeof pm, "%d", static_cast<int>(vpocetmin));
  std::snprintf(vp, sizeof vp, "%d", static_cast<int>(vvyskapole));
  std::snprintf(sp, sizeof sp, "%d", static_cast<int>(vsirkapole));
  const struct {
    int y;
    const char* popis;
    const char* hodnota;
  } radky[3] = {{radek1y, "Sirka pole: ", sp}, {radek2y, "Vyska pole: ", vp}, {radek3y, "Pocet min: ", pm}};
  for (const auto& r : radky) {
    outtextxy(popisx, r.y, r.popis);
    outtextxy(hodnotax, r.y, r.hodnota);
  }
  tlacven(tlok.x1, tlok.y1, tlok.x2, tlok.y2);
  tlacven(tlzpet.x1, tlzpet.y1, tlzpet.x2, tlzpet.y2);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  // Kept as the original: A label drawn right after a button takes its right
  // and bottom edge colour: both labels take the one the last button left set.
  outtextxy(tlok.lx, tlok.ly, tlok.text);
  outtextxy(tlzpet.lx, tlzpet.ly, tlzpet.text);
  showmouse();
}
}  // namespace

int vioh() {
  int vyber = 0;
  while (leftbutton() == 1) {}
  nakresli();
  while (vyber == 0) {
    if (leftbutton() != 1) continue;
    int x = getmousex();
    int y = getmousey();
    // Kept as the original: A press dragged onto a button tested later in the same pass chooses
    // it: "Zpet" is tested on the position read last, which a hold on "O.K." may have moved onto
    // it.
    if (uvnitr(tlok, x, y) && klik(tlok, x, y)) vyber = 1;
    if (uvnitr(tlzpet, x, y) && klik(tlzpet, x, y)) vyber = 2;
  }
  return vyber;
}

}  // namespace pastolovina
