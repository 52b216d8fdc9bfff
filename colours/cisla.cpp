// SPDX-License-Identifier: MIT
// The digit colour editor: eight rows, one for each of the digits 1 to 8 that uncovered cells show.
#include "editory.h"

#include "colours/paleta.h"
#include "colours/schema.h"
#include "platform/graphics.h"
#include "ui/boolean.h"
#include "ui/mys.h"
#include "ui/tlacitka.h"

#include <initializer_list>

namespace pastolovina {

namespace {
constexpr int popiskyx = 150;
constexpr tlacitko ok = {150, 400, 200, 420, 155, 405, "O.K."};
constexpr tlacitko zpet = {450, 400, 500, 420, 455, 405, "Zpet"};
constexpr int OK = 9, ZPET = 10;
// The buttons are tested in this order, each on the position read last.
constexpr int poradi[10] = {1, 2, OK, ZPET, 3, 4, 5, 6, 7, 8};

std::int16_t* const cisla[8] = {&jedna, &dva, &tri, &ctyri, &pet, &sest, &sedm, &osm};
constexpr const char* popisky[8] = {
    "Barva cisla 1: ", "Barva cisla 2: ", "Barva cisla 3: ", "Barva cisla 4: ",
    "Barva cisla 5: ", "Barva cisla 6: ", "Barva cisla 7: ", "Barva cisla 8: ",
};

void nakresli(const int m[8]) {
  hidemouse();
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, 640, 480);
  nadpis("Barvy - \"barvy cisel\"");
  for (int k = 1; k <= 8; ++k) outtextxy(popiskyx, radekcisla(k), popisky[k - 1]);
  setcolor(bpozadi - 1);
  for (int k = 1; k <= 8; ++k) tnahledokraj(k);
  for (int k = 1; k <= 8; ++k) tnahled(k, m[k - 1]);
  for (int k = 1; k <= 8; ++k) {
    const tlacitko t = tzmenit(k);
    tlacven(t.x1, t.y1, t.x2, t.y2);
  }
  for (int k = 1; k <= 8; ++k) {
    const tlacitko t = tzmenit(k);
    outtextxy(t.lx, t.ly, t.text);
  }
  for (const tlacitko& t : {ok, zpet}) vykresli(t);
  paleta();
  showmouse();
}
}  // namespace

void barvycisel() {
  int comenime = 0;
  // mjedna .. mosm, the working copies of rows 1 to 8.
  int m[8];
  for (int k = 0; k < 8; ++k) m[k] = *cisla[k];
  boolean konec = false;
  // Kept as the original: The editors meet the held press in their own order:
  // the colours menu stays on the screen until the press that chose this editor
  // ends.
  while (leftbutton() == 1) {}
  nakresli(m);
  while (!konec) {
    int x, y, barv;
    if (!stisknuto(x, y, barv)) continue;
    if (barv != 16) {
      if (1 <= comenime && comenime <= 8) m[comenime - 1] = barv;
      tobnov(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7]);
    }
    for (int co : poradi) {
      if (co <= 8) {
        if (uvnitr(tzmenit(co), x, y)) vyberradek(tzmenit(co), co, comenime, x, y, takt);
      } else {
        const tlacitko& t = co == OK ? ok : zpet;
        if (!uvnitr(t, x, y) || !klik(t, x, y)) continue;
        konec = true;
        if (co == OK)
          for (int k = 0; k < 8; ++k) *cisla[k] = static_cast<std::int16_t>(m[k]);
      }
    }
  }
}

}  // namespace pastolovina
