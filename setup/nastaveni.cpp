// SPDX-License-Identifier: MIT
// Difficulty settings: three preset boards, and a custom board stepped with "-" and "+" that repeat while held.
#include "nastaveni.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "colours/schema.h"
#include "game/pole.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "ui/mys.h"
#include "ui/tlacitka.h"

namespace pastolovina {

namespace {
constexpr int nadpisx = 250, nadpisy = 1;
constexpr int maxsirka = 40, maxvyska = 25;
constexpr int prvniopakovani = 250, dalsiopakovani = 60;  // milliseconds

// The value column between the "-" and "+" buttons.
// Kept as the original: Some colours are fixed: each value is black, with a
// cyan copy two pixels right of and below it.
constexpr int hodx1 = 501, hody1 = 250, hodx2 = 539, hody2 = 350;
constexpr int hodx = 508, minyy = 255, sirkay = 295, vyskay = 335;
constexpr int posun = 2;

constexpr tlacitko zacatecnik{500, 90, 540, 110, 505, 95, "O.K."};
constexpr tlacitko pokrocily{500, 130, 540, 150, 505, 135, "O.K."};
constexpr tlacitko expert{500, 170, 540, 190, 505, 175, "O.K."};
constexpr tlacitko minyminus{480, 250, 500, 270, 485, 255, "-"};
constexpr tlacitko minyplus{540, 250, 560, 270, 545, 255, "+"};
constexpr tlacitko sirkaminus{480, 290, 500, 310, 485, 295, "-"};
constexpr tlacitko sirkaplus{540, 290, 560, 310, 545, 295, "+"};
constexpr tlacitko vyskaminus{480, 330, 500, 350, 485, 335, "-"};
constexpr tlacitko vyskaplus{540, 330, 560, 350, 545, 335, "+"};
constexpr tlacitko hotovo{300, 400, 340, 420, 305, 405, "O.K."};

// A row of the screen: its label and the buttons drawn after it.
struct radek {
  int x, y;
  const char* text;
  const tlacitko* tlacitka[2];
};
constexpr radek radky[] = {
    {50, 95, "Amat\x82r (pole 8*8 - 10 min)", {&zacatecnik, nullptr}},
    {48, 133, "Pokrocily (pole 16*16 - 40 min)", {&pokrocily, nullptr}},
    {48, 173, "Expert (pole 16*30 - 99 min)", {&expert, nullptr}},
    {278, 213, "Vlastn\xA1", {nullptr, nullptr}},
    {63, 253, "Pocet min", {&minyminus, &minyplus}},
    {65, 293, "Sirka pole", {&sirkaminus, &sirkaplus}},
    {65, 333, "Vyska pole", {&vyskaminus, &vyskaplus}},
};

// A preset writes its three values in this order.
struct prirazeni {
  std::int16_t* promenna;
  std::int16_t hodnota;
};
struct predvolba {
  const tlacitko& t;
  prirazeni poradi[3];
};
const predvolba predvolby[] = {
    {zacatecnik, {{&vpocetmin, 10}, {&vvyskapole, 8}, {&vsirkapole, 8}}},
    {pokrocily, {{&vpocetmin, 40}, {&vvyskapole, 16}, {&vsirkapole, 16}}},
    {expert, {{&vsirkapole, 30}, {&vvyskapole, 16}, {&vpocetmin, 99}}},
};

// The conditions of the steps, each tested on the current values before every step.
bool ubratminu() { return vpocetmin > 1; }
bool pridatminu() { return vpocetmin + 1 < vsirkapole * vvyskapole; }
bool zuzit() { return (vsirkapole - 1) * vvyskapole > vpocetmin; }
bool rozsirit() { return vsirkapole < maxsirka; }
bool zvysit() { return vvyskapole < maxvyska; }
bool snizit() { return (vvyskapole - 1) * vsirkapole > vpocetmin; }

struct krok {
  const tlacitko& t;
  std::int16_t* hodnota;
  int o;
  bool (*lze)();
};
// In the order a polling pass tests them.
const krok kroky[] = {
    {minyminus, &vpocetmin, -1, ubratminu}, {minyplus, &vpocetmin, +1, pridatminu},
    {sirkaminus, &vsirkapole, -1, zuzit},   {sirkaplus, &vsirkapole, +1, rozsirit},
    {vyskaplus, &vvyskapole, +1, zvysit},   {vyskaminus, &vvyskapole, -1, snizit},
};

void nakresli() {
  while (leftbutton() == 1) {}
  hidemouse();
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, 640, 480);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  setcolor(bnadpis);
  outtextxy(nadpisx, nadpisy, "Nastaveni");
  for (const radek& r : radky) {
    setcolor(bvtext);  // the buttons of the row before left their edge colour
    outtextxy(r.x, r.y, r.text);
    for (const tlacitko* t : r.tlacitka)
      if (t != nullptr) tlacven(t->x1, t->y1, t->x2, t->y2);
  }
  tlacven(hotovo.x1, hotovo.y1, hotovo.x2, hotovo.y2);
  // Kept as the original: A label drawn right after a button takes its right
  // and bottom edge colour: here the one the last button left set.
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  for (const radek& r : radky)
    for (const tlacitko* t : r.tlacitka)
      if (t != nullptr) outtextxy(t->lx, t->ly, t->text);
  outtextxy(hotovo.lx, hotovo.ly, hotovo.text);
  htu();
  showmouse();
}

void nastav(const predvolba& p) {
  for (const prirazeni& a : p.poradi) *a.promenna = a.hodnota;
  htu();
}

void udelej(const krok& k) { *k.hodnota = static_cast<std::int16_t>(*k.hodnota + k.o); }

// The first step comes with the press, the first repeat after 250 ms and
// the next ones every 60 ms.
// Kept as the original: A click wholly inside a stepper's 250 ms pause is not seen: the button is
// read only once the pause is over.
// Kept as the original: The repeat during which the pointer leaves the button still makes its step:
// the position is read at the start of a repeat and tested before the next.
void krokuj(const krok& k, int& x, int& y) {
  hidemouse();
  tlacdov(k.t.x1, k.t.y1, k.t.x2, k.t.y2);
  outtextxy(k.t.lx, k.t.ly, k.t.text);
  if (k.lze()) udelej(k);
  htu();
  showmouse();
  delay(prvniopakovani);
  while (leftbutton() == 1 && uvnitr(k.t, x, y) && k.lze()) {
    x = getmousex();
    y = getmousey();
    hidemouse();
    udelej(k);
    htu();
    showmouse();
    delay(dalsiopakovani);
  }
  zvedni(k.t);
}

void hodnota(std::int16_t v, int y, int o) {
  char text[sizeof "-32768"];  // the values stay within 999, 40 and 25, but any 16-bit value fits
  std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
  outtextxy(hodx + o, y + o, text);
}

void hodnoty(int o) {
  hodnota(vpocetmin, minyy, o);
  hodnota(vvyskapole, vyskay, o);
  hodnota(vsirkapole, sirkay, o);
}
}  // namespace

void htu() {
  hidemouse();
  setfillstyle(SOLID_FILL, bpozadi);
  bar(hodx1, hody1, hodx2, hody2);
  setcolor(BLACK);
  hodnoty(0);
  setcolor(CYAN);
  hodnoty(posun);
  showmouse();
}

int nastaveni() {
  boolean skoncit = false;
  nakresli();
  while (!skoncit) {
    if (leftbutton() != 1) continue;
    int x = getmousex();
    int y = getmousey();
    for (const predvolba& p : predvolby)
      if (uvnitr(p.t, x, y) && klik(p.t, x, y)) nastav(p);
    if (uvnitr(hotovo, x, y) && klik(hotovo, x, y)) skoncit = true;
    for (const krok& k : kroky)
      if (uvnitr(k.t, x, y)) krokuj(k, x, y);
  }
  return 0;
}

}  // namespace pastolovina
