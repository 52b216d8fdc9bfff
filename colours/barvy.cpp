// SPDX-License-Identifier: MIT
// The colours menu: seven underlined entries that light up under the pointer, and the screens they lead to.
#include "colours/editory.h"
#include "colours/paleta.h"
#include "colours/schema.h"
#include "platform/graphics.h"
#include "ui/mys.h"

#include <cstdint>
#include <cstring>

namespace pastolovina {

namespace {
constexpr int bzactlx = 50;
constexpr int btl1y = 50, btl2y = 100, btl3y = 150, btl4y = 200, btl5y = 250, btl6y = 300, btl7y = 350;
constexpr int sirkapismena = 8, vyskapismena = 8;

struct polozka {
  int y;
  const char* text;
};

constexpr polozka polozky[7] = {
    {btl1y, "Vymacknute tlacitko"},
    {btl2y, "Zamacknute tlacitko"},
    {btl3y, "Barva pozadi"},
    {btl4y, "Barva cisel udavajicich pocet okolnich min"},
    {btl5y, "Barva textu"},
    {btl6y, "Nastavit puvodni"},
    {btl7y, "ZPET"},
};
// The entries are looked at in this order; their boxes do not overlap.
constexpr int poradi[7] = {1, 2, 3, 5, 4, 7, 6};

int konectextu(const polozka& p) { return bzactlx + sirkapismena * static_cast<int>(std::strlen(p.text)); }

// Exactly the text's pixels: its first column, its end column and the underline row are outside.
bool nad(const polozka& p, int x, int y) {
  return bzactlx < x && x < konectextu(p) && p.y < y && y < p.y + vyskapismena;
}

void nakresli(const polozka& p) {
  outtextxy(bzactlx, p.y, p.text);
  line(bzactlx - 5, p.y + vyskapismena, konectextu(p) + 5, p.y + vyskapismena);
}

void obrazovka() {
  hidemouse();
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, 640, 480);
  // Kept as the original: A screen that sets no text style inherits the last
  // one: the editors and the restore dialog set none of their own.
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  // Kept as the original: Texts are kept as they always were: two spaces after "Hra".
  nadpis("Hra  \"Pastolovina\" - Nastaveni barev");
  for (const polozka& p : polozky) nakresli(p);
  showmouse();
}

// Lights entry n while the pointer rests on it; a press meanwhile chooses it.
int najeti(int n, int& x, int& y) {
  const polozka& p = polozky[n - 1];
  if (!nad(p, x, y)) return 0;
  hidemouse();
  setcolor(bztext);
  nakresli(p);
  // Changed from the original: Colours menu pointer. Shown once here rather
  // than on every pass of the wait below, so that a press arriving before the
  // first pass cannot leave the pointer hidden.
  showmouse();
  while (nad(p, x, y) && leftbutton() != 1) {
    x = getmousex();
    y = getmousey();
  }
  setcolor(bvtext);
  hidemouse();
  nakresli(p);
  const int vyber = leftbutton() == 1 ? n : 0;
  showmouse();
  return vyber;
}
}  // namespace

int barvymenu() {
  obrazovka();
  std::int16_t vyber = 0;
  while (vyber == 0) {
    // Kept as the original: In the colours menu a press already held, or begun away from every entry, chooses nothing.
    if (leftbutton() == 1) continue;
    int x = getmousex();
    int y = getmousey();
    for (int n : poradi) {
      const int v = najeti(n, x, y);
      if (v != 0) vyber = static_cast<std::int16_t>(v);
    }
  }
  return vyber;
}

// Kept as the original: The colours menu takes its entry on the press, which is still
// held as the chosen screen starts: the editors wait for its release, the restore
// dialog does not.
int barvy() {
  int co = 0;
  while (co != 7) {
    co = barvymenu();
    if (co == 1) vymtlac();
    if (co == 2) zamtlac();
    if (co == 3) barvapozadi();
    if (co == 4) barvycisel();
    if (co == 5) barvatextu();
    if (co == 6) {
      resettodefault();
      return 1;  // the main loop runs the colours menu again, drawn afresh
    }
  }
  return 0;
}

}  // namespace pastolovina
