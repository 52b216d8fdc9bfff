// SPDX-License-Identifier: MIT
// The information menu: four underlined entries that light up under the pointer; a press on a lit entry chooses it.
#include "informace.h"

#include "colours/schema.h"
#include "platform/graphics.h"
#include "ui/mys.h"

#include <cstdint>

namespace pastolovina {

namespace {
// Kept as the original: Some colours are fixed: passive and lit entries keep these whatever the colour scheme says.
constexpr int bpasivni = DARKGRAY, bsvitici = WHITE;
constexpr int zacx = 100;    // x of every entry's text
constexpr int podtrhx = 90;  // where every underline starts

struct polozka {
  int y;     // top row of the text; the underline lies on y + 8
  int konx;  // right end of the underline
  const char* text;
};

constexpr polozka polozky[4] = {
    {70, 200, "Pravidla hry"},
    {110, 200, "Ovladani hry"},
    {150, 180, "Credits"},
    {190, 170, "ZPET"},
};

// The rows strictly between the text's top row and its underline, and the
// underline's length without its end points.
bool nad(const polozka& p, int x, int y) { return podtrhx < x && x < p.konx && p.y < y && y < p.y + 8; }

void nakresli(const polozka& p) {
  outtextxy(zacx, p.y, p.text);
  line(podtrhx, p.y + 8, p.konx, p.y + 8);
}

void prekresli(const polozka& p, int barva) {
  setcolor(barva);
  hidemouse();
  nakresli(p);
  showmouse();
}

void obrazovka() {
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, 640, 480);
  setcolor(bnadpis);
  outtextxy(200, 1, "Hra \"pastolovina\" - informace");
  setcolor(bpasivni);
  for (const polozka& p : polozky) nakresli(p);
  showmouse();
}
}  // namespace

int infomenu() {
  std::int16_t vyber = 0;
  // Kept as the original: A screen that sets no text style inherits the last
  // one: the three text screens draw in this style and set none of their own.
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  // The press that chose this menu, or the text screen's last entry, ends first.
  while (leftbutton() == 1) {}
  hidemouse();
  obrazovka();
  while (vyber == 0) {
    int x = getmousex();
    int y = getmousey();
    for (int n = 1; n <= 4; ++n) {
      const polozka& p = polozky[n - 1];
      if (!nad(p, x, y)) continue;
      prekresli(p, bsvitici);
      // Kept as the original: An information menu entry is chosen on the press:
      // a button already held when the pointer slides onto the entry chooses it
      // at once.
      while (vyber == 0 && nad(p, x, y)) {
        x = getmousex();
        y = getmousey();
        if (leftbutton() == 1) vyber = static_cast<std::int16_t>(n);
      }
      prekresli(p, bpasivni);
    }
  }
  return vyber;
}

}  // namespace pastolovina
