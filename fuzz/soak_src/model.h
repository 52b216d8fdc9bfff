// SPDX-License-Identifier: MIT
// The soak's model of the screens: where the program probably is, its buttons and where a click on each leads.
#pragma once

#include <vector>

#include "pocatek.h"

namespace soak {

// The screens, their buttons and where a click on each leads. The model is a guess: a press
// the program saw differently leaves the script on another screen, where its clicks still play.

enum class obr {
  vyzva,
  menu,
  vioh,
  hra,
  konechry,
  nastaveni,
  infomenu,
  text,
  barvy,
  editor3,
  editorpozadi,
  editorcisel,
  puvodni,
  best,
  pryc
};

struct obdelnik {
  int x1, y1, x2, y2;  // a hit box: the inside, without the frame
};

struct cil {
  obdelnik o;
  obr kam;
  int vaha;
};

struct model {
  obr o = obr::menu;
  int sirka = 10, vyska = 10, miny = 30;  // the board, as far as it is known
};

// The buttons of the model's screen; the box of a board's cell; the board set; the board a
// start file gives.
std::vector<cil> cile(const model& m);
obdelnik bunka(const model& m, int x, int y);
void nastav_desku(model& m, int w, int h, int mn);
void deska_ze_souboru(model& m, const pocatek& p);

}  // namespace soak
