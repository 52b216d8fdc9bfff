// SPDX-License-Identifier: MIT
// The dialog that asks before it puts the whole colour scheme back to its defaults.
#include "editory.h"

#include "colours/schema.h"
#include "platform/graphics.h"
#include "ui/boolean.h"
#include "ui/mys.h"
#include "ui/tlacitka.h"

#include <initializer_list>

namespace pastolovina {

namespace {
// Kept as the original: Texts are kept as they always were: this "O.K." starts with a space.
constexpr tlacitko ano = {220, 160, 280, 180, 225, 165, " O.K."};
constexpr tlacitko ne = {360, 160, 420, 180, 365, 165, "Zpet"};
}  // namespace

void resettodefault() {
  boolean konec = false;
  boolean nastavit = false;
  // Drawn over the colours menu, which stays visible around the panel.
  // Kept as the original: The restore dialog does not wait for the press that
  // chose it: dragged onto a button and released there, that press answers.
  hidemouse();
  tlacven(180, 100, 460, 200);
  outtextxy(189, 115, "Opravdu nastavit puvodni barvy?");
  for (const tlacitko& t : {ano, ne}) vykresli(t);
  showmouse();
  while (!konec) {
    if (leftbutton() != 1) continue;
    int x = getmousex();
    int y = getmousey();
    if (uvnitr(ano, x, y) && klik(ano, x, y)) {
      konec = true;
      nastavit = true;
    }
    if (uvnitr(ne, x, y) && klik(ne, x, y)) {
      konec = true;
      nastavit = false;
    }
  }
  if (nastavit) vychozibarvy();
}

}  // namespace pastolovina
