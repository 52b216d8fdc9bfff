// SPDX-License-Identifier: MIT
// A recorded game played again: the start-up's graphics on the game's own settings, and that one game.
#include "aplikace.h"
#include "game/hra.h"
#include "platform/graphics.h"
#include "records/soubor.h"
#include "ui/mys.h"

namespace pastolovina {

// Nothing is loaded or saved: the settings live in memory alone, and the
// game's end dialog ends the replay whatever its choice.
void prehraj(const unsigned char* nastaveni) {
  rozbal(nastaveni, DELKACFG);
  int gd = DETECT, gm = 0;
  initgraph(&gd, &gm, "");
  showmouse();
  setmousewindow(0, 0, 640, 480);
  hra();
  closegraph();
}

}  // namespace pastolovina
