// SPDX-License-Identifier: MIT
// Board drawing: covered and uncovered cells, the flag, the mine and the reveal at the end of a game.
#include "colours/schema.h"
#include "hra.h"
#include "platform/graphics.h"
#include "pole.h"
#include "ui/mys.h"
#include "ui/tlacitka.h"

namespace pastolovina {

namespace {
// The digits' colours are read when drawn, so an edited scheme shows at once.
std::int16_t* const barvycislic[9] = {nullptr, &jedna, &dva, &tri, &ctyri, &pet, &sest, &sedm, &osm};
}  // namespace

int bunkax(int x) { return xok + x * sirkatlac; }
int bunkay(int y) { return yok + y * vyskatlac; }

void bunkaven(int x, int y) { tlacven(bunkax(x) + 1, bunkay(y) + 1, bunkax(x + 1), bunkay(y + 1)); }

void bunkadov(int x, int y) { tlacdov(bunkax(x) + 1, bunkay(y) + 1, bunkax(x + 1) - 1, bunkay(y + 1) - 1); }

void cislice(int x, int y, int d) {
  if (d < 1 || d > 8) return;
  const char ok[2] = {static_cast<char>('0' + d), 0};
  setcolor(*barvycislic[d]);
  outtextxy(bunkax(x) + sirkatlac / 2 - 3, bunkay(y) + vyskatlac / 2 - 3, ok);
}

int bunkapodx(int px) { return (px - xok) / sirkatlac; }
int bunkapody(int py) { return (py - yok) / vyskatlac; }

void kreslipole() {
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, 640, 480);
  for (int x = 0; x < vsirkapole; ++x)
    for (int y = 0; y < vvyskapole; ++y) bunkaven(x, y);
}

void praporek(int x, int y) {
  const int w = sirkatlac, h = vyskatlac;
  setcolor(BLACK);
  line(x + w / 3, y + h / 5, x + w / 3, y + h - h / 5);
  line(x + w / 3, y + h / 5, x + 2 * (w / 3), y + h / 5 + h / 7);
  line(x + 2 * (w / 3), y + h / 5 + h / 7, x + w / 3, y + h / 5 + 2 * (h / 7));
  setfillstyle(SOLID_FILL, RED);
  floodfill(x + w / 3 + 2, y + h / 5 + 2, BLACK);
}

// Kept as the original: The mine's formulas mix the cell's width and height as
// they always have; with square cells the picture comes out symmetric.
void min(int x, int y) {
  const int w = sirkatlac, h = vyskatlac;
  setcolor(BLACK);
  setfillstyle(SOLID_FILL, BLACK);
  circle(x + w / 2, y + w / 2, w / 4 + 1);
  floodfill(x + w / 2 + 1, y + h / 2 + 1, BLACK);
  line(x + w / 2, y + h / 2 - h / 3, x + w / 2, y + h / 2 + h / 3);
  line(x + w / 2 - w / 3, y + h / 2, x + w / 2 + w / 3, y + h / 2);
  line(x + w / 2 - w / 4, y + h / 2 - w / 4, x + w / 2 + w / 4, y + h / 2 + w / 4);
  line(x + w / 2 - w / 4, y + h / 2 + h / 4, x + h / 2 + h / 4, y + h / 2 - h / 4);
  setcolor(WHITE);
  circle(x + w / 2, y + w / 2, w / 10);
}

void ukaz() {
  hidemouse();
  setcolor(BLACK);
  for (int x = 0; x < vsirkapole; ++x) {
    for (int y = 0; y < vvyskapole; ++y) {
      const policko& p = pole[x][y];
      const int x0 = bunkax(x), y0 = bunkay(y), x1 = bunkax(x + 1), y1 = bunkay(y + 1);
      if (p.mina == true) {
        bunkadov(x, y);
        min(x0, y0);
      }
      if (p.mina == true && p.odkryto == true) {
        setfillstyle(SOLID_FILL, RED);
        bar(x0 + 2, y0 + 2, x1 - 2, y1 - 2);
        min(x0, y0);
      }
      if (p.oznaceno == true && p.mina == false && p.odkryto == false) {
        setcolor(BLACK);
        line(x0 + 1, y0 + 1, x1 - 1, y1 - 1);
        line(x0 + 1, y1 - 1, x1 - 1, y0 + 1);
      }
    }
  }
  showmouse();
}

}  // namespace pastolovina
