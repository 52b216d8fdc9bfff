// SPDX-License-Identifier: MIT
// The main menu: six raised buttons; the label under the pointer lights up, a release over a button chooses it.
#include "aplikace.h"

#include "colours/schema.h"
#include "platform/graphics.h"
#include "ui/mys.h"
#include "ui/tlacitka.h"

namespace pastolovina {

namespace {
constexpr int zactlx = 200, kontlx = 400;
constexpr int tl1y1 = 20, tl1y2 = 70;
constexpr int tl2y1 = 100, tl2y2 = 150;
constexpr int tl3y1 = 180, tl3y2 = 230;
constexpr int tl4y1 = 260, tl4y2 = 310;
constexpr int tl5y1 = 340, tl5y2 = 390;
constexpr int tl6y1 = 420, tl6y2 = 470;

constexpr tlacitko tlacitka[6] = {
    {zactlx, tl1y1, kontlx, tl1y2, zactlx + 10, tl1y1, "Nova hra"},
    {zactlx, tl2y1, kontlx, tl2y2, zactlx + 10, tl2y1, "Nastaveni"},
    {zactlx, tl3y1, kontlx, tl3y2, zactlx + 10, tl3y1, "Informace"},
    {zactlx, tl4y1, kontlx, tl4y2, zactlx + 10, tl4y1, "Barvy"},
    {zactlx, tl5y1, kontlx, tl5y2, zactlx + 10, tl5y1, "Best times"},
    {zactlx, tl6y1, kontlx, tl6y2, zactlx + 10, tl6y1, "Konec"},
};
// Hovering looks at the buttons in this order, not top to bottom.
constexpr int poradinajeti[6] = {1, 3, 4, 5, 6, 2};

void popisek(const tlacitko& t) { outtextxy(t.lx, t.ly, t.text); }

void nakresli() {
  hidemouse();
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, 640, 480);
  settextstyle(8, HORIZ_DIR, 4);
  for (const tlacitko& t : tlacitka) vykresli(t);
  showmouse();
}

// Press on button n (1..6), tested by its rows alone.
int stisk(int n, int& x, int& y) {
  const tlacitko& t = tlacitka[n - 1];
  if (!(t.y1 < y && y < t.y2)) return 0;
  return klik(t, x, y) ? n : 0;
}

// Hover over button n: its label is light grey until the pointer leaves or the left button goes down.
void najeti(int n, int& x, int& y) {
  const tlacitko& t = tlacitka[n - 1];
  if (!uvnitr(t, x, y)) return;
  setcolor(LIGHTGRAY);
  hidemouse();
  popisek(t);
  showmouse();
  while (uvnitr(t, x, y) && leftbutton() != 1) {
    x = getmousex();
    y = getmousey();
  }
  // Kept as the original: A main menu label turns black after a hover, whatever
  // the scheme; the screen drew it in the raised edge colour its button left
  // set.
  setcolor(BLACK);
  hidemouse();
  popisek(t);
  showmouse();
}
}  // namespace

int menu() {
  nakresli();
  int vysl = 0;
  while (vysl == 0) {
    if (leftbutton() == 1) {
      int x = getmousex();
      int y = getmousey();
      // Kept as the original: The main menu's column test is made once, before
      // the six buttons: after a hold x may lie outside the column, and the
      // rows of the buttons further down are still tested.
      if (zactlx < x && x < kontlx) {
        for (int n = 1; n <= 6; ++n) {
          int v = stisk(n, x, y);
          if (v != 0) vysl = v;
        }
      }
    } else {
      int x = getmousex();
      int y = getmousey();
      for (int n : poradinajeti) najeti(n, x, y);
    }
  }
  return vysl;
}

}  // namespace pastolovina
