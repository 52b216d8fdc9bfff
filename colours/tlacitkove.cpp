// SPDX-License-Identifier: MIT
// The three-row colour editor, and on it the editors of the raised and the pressed button colours.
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
constexpr int popiskyx = 220, popisek1y = 90, krokradku = 50;
constexpr tlacitko ok = {150, 400, 200, 420, 155, 405, "O.K."};
constexpr tlacitko zpet = {450, 400, 500, 420, 455, 405, "Zpet"};

void nakresli(const trojradek& e) {
  hidemouse();
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, 640, 480);
  // Kept as the original: The editors meet the held press in their own order: this one
  // clears the screen, then the press that chose it in the colours menu ends here
  // without acting.
  while (leftbutton() == 1) {}
  nadpis(e.nadpis);
  for (int r = 1; r <= 4; ++r)
    if (e.popisky[r - 1] != nullptr) outtextxy(popiskyx, popisek1y + krokradku * (r - 1), e.popisky[r - 1]);
  for (int r = 1; r <= 3; ++r) {
    nahled(r, *e.promenne[r - 1]);
    const tlacitko t = zmenit(r);
    vykresli(t);
  }
  if (e.konst) nahled(4, *e.promenne[0]);
  for (const tlacitko& t : {ok, zpet}) vykresli(t);
  paleta();
  showmouse();
}
}  // namespace

void upravuj(const trojradek& e) {
  boolean konec = false;
  // Rows 1, 2, 3: the working copies the button editors call mtlacok1ven, mtlacok2ven and mfilltlacven.
  int m[3] = {*e.promenne[0], *e.promenne[1], *e.promenne[2]};
  int comenime = 0;
  nakresli(e);
  while (!konec) {
    int x, y, barv;
    if (!stisknuto(x, y, barv)) continue;
    // Kept as the original: The palette acts while the press is held: dragging across it previews each colour.
    if (barv != 16) {
      if (comenime != 0) m[comenime - 1] = barv;
      obnov(m[0], m[1], m[2], e.konst);
    }
    for (int r = 1; r <= 3; ++r)
      if (uvnitr(zmenit(r), x, y)) vyberradek(zmenit(r), r, comenime, x, y, akt);
    // Kept as the original: The raised-button editor's "O.K." comes back up in
    // the new colours: it takes them before it redraws itself raised, where klik
    // would redraw first.
    if (uvnitr(ok, x, y)) {
      podrz(ok, x, y);
      if (leftbutton() != 1) {
        konec = true;
        for (int r = 0; r < 3; ++r) *e.promenne[r] = static_cast<std::int16_t>(m[r]);
      }
      zvedni(ok);
    }
    if (uvnitr(zpet, x, y) && klik(zpet, x, y)) konec = true;
  }
}

void vymtlac() {
  upravuj({"Barvy - \"Vymacknute tlacitko\"",
           {"Levy a horni okraj: ", "Pravy a dolni okraj: ", "Vypln tlacitka: ", "Barva textu (const): "},
           {&btlacok1ven, &btlacok2ven, &bfilltlacven},
           true});
}

void zamtlac() {
  upravuj({"Barvy - \"Zamacknute tlacitko\"",
           {"Levy a horni okraj: ", "Pravy a dolni okraj: ", "Vypln tlacitka: ", "Barva textu (const): "},
           {&btlacok1dov, &btlacok2dov, &bfilltlacdov},
           true});
}

}  // namespace pastolovina
