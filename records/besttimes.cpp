// SPDX-License-Identifier: MIT
// Best-times screen: the three records with their holders, "O.K." back to the menu and "Vynulovat" to reset them.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "colours/schema.h"
#include "platform/graphics.h"
#include "rekordy.h"
#include "soubor.h"
#include "ui/mys.h"
#include "ui/tlacitka.h"

namespace pastolovina {

namespace {
constexpr int nadpisx = 250, nadpisy = 1;
constexpr int sloupec1x = 50, sloupec2x = 190, sloupec3x = 440, hlavickay = 150;
constexpr int mrizkax1 = 50, mrizkax2 = 460, predel1x = 160, predel2x = 430, predely1 = 142, predely2 = 268;

constexpr tlacitko tlok = {200, 420, 250, 440, 205, 425, "O.K."};
constexpr tlacitko tlvynuluj = {300, 420, 380, 440, 305, 425, "Vynulovat"};

struct radek {
  int y;
  const char* kategorie;
  const char* jmeno;
  const std::uint16_t* cas;
};

void nakresli() {
  hidemouse();
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, 640, 480);
  setcolor(bnadpis);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  outtextxy(nadpisx, nadpisy, "Nejlepsi Casy");
  setcolor(bvtext);
  outtextxy(sloupec1x, hlavickay, "Kategorie         Jmeno                         Cas");
  line(mrizkax1, 160, mrizkax2, 160);
  line(predel1x, predely1, predel1x, predely2);
  line(predel2x, predely1, predel2x, predely2);
  for (int y : {210, 240, 270}) line(mrizkax1, y, mrizkax2, y);
  setcolor(bztext);
  const radek radky[3] = {
      {200, "Zacatecnik", zacn, &zact}, {230, "Pokrocily", pokn, &pokt}, {260, "Expert", expn, &expt}};
  for (const radek& r : radky) {
    // Changed from the original: Names without a terminator. A name is shown
    // up to its terminator, and never beyond its 30 bytes.
    char jmeno[DELKAJMENA + 1] = {};
    std::memcpy(jmeno, r.jmeno, DELKAJMENA);
    // Changed from the original: Times above 32767 print as the unsigned
    // numbers they are.
    char cas[10];
    std::snprintf(cas, sizeof cas, "%d", static_cast<int>(*r.cas));
    outtextxy(sloupec1x, r.y, r.kategorie);
    outtextxy(sloupec2x, r.y, jmeno);
    outtextxy(sloupec3x, r.y, cas);
  }
  vykresli(tlok);
  vykresli(tlvynuluj);
  showmouse();
}

// 1 for "O.K.", 2 for "Vynulovat", each once released over itself.
int volba() {
  int vysl = 0;
  while (vysl == 0) {
    int x = getmousex();
    int y = getmousey();
    if (leftbutton() != 1) continue;
    if (uvnitr(tlok, x, y) && klik(tlok, x, y)) vysl = 1;
    if (uvnitr(tlvynuluj, x, y) && klik(tlvynuluj, x, y)) vysl = 2;
  }
  return vysl;
}
}  // namespace

// Changed from the original: Best times, "Vynulovat". After a reset the
// screen starts afresh with the reset records, where it used to call itself;
// "O.K." there goes back to the menu, as from the first showing.
void besttimes() {
  for (;;) {
    nakresli();
    if (volba() == 1) return;
    nuluj();
    ulozzmeny();
  }
}

}  // namespace pastolovina
