// SPDX-License-Identifier: MIT
// The background colour editor, a single row without "Zmenit", and the text colour editor on the three-row editor.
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
// Fifty pixels further left than the buttons of the other editors.
constexpr tlacitko ok = {100, 400, 150, 420, 105, 405, "O.K."};
constexpr tlacitko zpet = {400, 400, 450, 420, 405, 405, "Zpet"};
// The preview swatch, wider than the other editors' ones.
constexpr int nahledx1 = 300, nahledy1 = 95, nahledx2 = 350, nahledy2 = 110;

void nahledpozadi(int barva) {
  setfillstyle(SOLID_FILL, barva);
  bar(nahledx1 + 1, nahledy1 + 1, nahledx2 - 1, nahledy2 - 1);
}

void nakresli() {
  hidemouse();
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, 640, 480);
  nadpis("Barvy - \"barva pozadi\"");
  outtextxy(150, 100, "Barva pozadi: ");
  // Kept as the original: Outlines take the background colour minus one: here
  // the old background's, whatever is picked.
  setcolor(bpozadi - 1);
  rectangle(nahledx1, nahledy1, nahledx2, nahledy2);
  nahledpozadi(bpozadi);
  paleta();
  for (const tlacitko& t : {ok, zpet}) vykresli(t);
  showmouse();
}
}  // namespace

void barvapozadi() {
  boolean konec = false;
  int mpozadi = bpozadi;
  // Kept as the original: The editors meet the held press in their own order:
  // the colours menu stays on the screen until the press that chose this editor
  // ends.
  while (leftbutton() == 1) {}
  nakresli();
  while (!konec) {
    int x, y, barv;
    if (!stisknuto(x, y, barv)) continue;
    // The single row is always the one being changed.
    if (barv != 16) {
      mpozadi = barv;
      hidemouse();
      nahledpozadi(mpozadi);
      showmouse();
    }
    if (uvnitr(ok, x, y) && klik(ok, x, y)) {
      konec = true;
      bpozadi = static_cast<std::int16_t>(mpozadi);
    }
    if (uvnitr(zpet, x, y) && klik(zpet, x, y)) konec = true;
  }
}

void barvatextu() {
  upravuj({"Barvy - \"barva textu\"",
           {"Pasivni text: ", "Vybrany text: ", "Nadpis: ", nullptr},
           {&bvtext, &bztext, &bnadpis},
           false});
}

}  // namespace pastolovina
