// SPDX-License-Identifier: MIT
// The palette, its hit test, the preview swatches and the "Zmenit" buttons of the colour editors.
#include "paleta.h"

#include "colours/schema.h"
#include "platform/graphics.h"
#include "ui/mys.h"

namespace pastolovina {

namespace {
constexpr int nahledx1 = 400, nahledx2 = 420;  // preview swatches of the three- and four-row editors
constexpr int nahledy1 = 85, krokradku = 50;
constexpr int zmenitx1 = 450, zmenitx2 = 510;
constexpr int tnahledx1 = 330, tnahledx2 = 350;  // the digit editor's swatches and buttons
constexpr int tzmenitx1 = 400, tzmenitx2 = 460;

// Swatches repeat every 35 pixels, so swatch 0 starts at x 20 and swatch 15 at 545. Drawing and
// hit test both use this, which keeps them aligned.
int levyokraj(int i) { return zacpalx + i * (sirkapr + mezerax); }
}  // namespace

void paleta() {
  for (int i = 0; i < 16; ++i) {
    const int x = levyokraj(i);
    setcolor(bpozadi - 1);
    rectangle(x, zacpaly, x + sirkapr, zacpaly + sirkapr);
    setfillstyle(SOLID_FILL, i);
    bar(x + 1, zacpaly + 1, x + sirkapr - 1, zacpaly + sirkapr - 1);
  }
}

int jakabarva() {
  const int x = getmousex();
  const int y = getmousey();
  for (int i = 0; i < 16; ++i) {
    const int x1 = levyokraj(i);
    // Strict comparisons leave the outline out: swatch 0 answers for x 21 to 39 and y 301 to 319.
    if (x1 < x && x < x1 + sirkapr && zacpaly < y && y < zacpaly + sirkapr) return i;
  }
  return 16;
}

bool stisknuto(int& x, int& y, int& barva) {
  // x, y and barva stay unset here, so a caller must not read them after false.
  if (leftbutton() != 1) return false;
  x = getmousex();
  y = getmousey();
  barva = jakabarva();
  return true;
}

void nadpis(const char* text) {
  setcolor(bnadpis);
  outtextxy(200, 1, text);
  setcolor(bvtext);
}

void nahled(int r, int barva) {
  const int y = nahledy1 + krokradku * (r - 1);
  setcolor(CYAN);
  rectangle(nahledx1, y, nahledx2, y + 10);
  setfillstyle(SOLID_FILL, barva);
  bar(nahledx1 + 1, y + 1, nahledx2 - 1, y + 9);
}

tlacitko zmenit(int r) {
  // Starts 5 above the row's swatch, centring the 20-pixel button on the 10-pixel swatch: row 2
  // has 130 to 150 against 135 to 145.
  const int y = 80 + krokradku * (r - 1);
  return {zmenitx1, y, zmenitx2, y + 20, zmenitx1 + 5, y + 5, "Zmenit"};
}

void obnov(int ok1, int ok2, int fill, boolean konst) {
  hidemouse();
  nahled(1, ok1);
  nahled(2, ok2);
  nahled(3, fill);
  if (konst) nahled(4, ok1);
  showmouse();
}

void akt(int co) {
  hidemouse();
  // The range check matters on the first choice, when vyberradek passes the editor's starting 0
  // for no active row.
  if (1 <= co && co <= 3) zvedni(zmenit(co));
  showmouse();
}

void tnahledokraj(int k) {
  const int y = radekcisla(k);
  rectangle(tnahledx1, y, tnahledx2, y + 10);
}

void tnahled(int k, int barva) {
  const int y = radekcisla(k);
  setfillstyle(SOLID_FILL, barva);
  bar(tnahledx1 + 1, y + 1, tnahledx2 - 1, y + 9);
}

tlacitko tzmenit(int k) {
  const int y = radekcisla(k);
  return {tzmenitx1, y - 5, tzmenitx2, y + 15, tzmenitx1 + 5, y, "Zmenit"};
}

void tobnov(int j, int d, int t, int c, int p, int s, int se, int o) {
  // The order must follow the digits, since row k takes element k - 1.
  const int barvy[8] = {j, d, t, c, p, s, se, o};
  hidemouse();
  for (int k = 1; k <= 8; ++k) tnahled(k, barvy[k - 1]);
  showmouse();
}

void takt(int co) {
  hidemouse();
  if (1 <= co && co <= 8) zvedni(tzmenit(co));
  showmouse();
}

void vyberradek(const tlacitko& t, int r, int& comenime, int& x, int& y, void (*zvedniradek)(int)) {
  podrz(t, x, y);
  if (leftbutton() != 1) {
    // Clicking the active row again must not raise it, or its mark would vanish. Going from row 2
    // to 3 raises 2, then stores 3.
    if (comenime != r) zvedniradek(comenime);
    comenime = r;
  } else {
    zvedni(t);
  }
}

}  // namespace pastolovina
