// SPDX-License-Identifier: MIT
// A recorded game played again: the start-up's graphics on the game's own settings, and that one game.
#include "aplikace.h"
#include "game/hra.h"
#include "game/pole.h"
#include "platform/graphics.h"
#include "records/soubor.h"
#include "ui/mys.h"

namespace pastolovina {

// Nothing is loaded or saved: the settings live in memory alone, and the
// game's end dialog ends the replay whatever its choice. The time read-out
// starts from the seconds it showed as the game began (the last game's
// time, which a game keeps showing until its own first second).
void prehraj(const unsigned char* nastaveni, std::int16_t ukazanycas) {
  rozbal(nastaveni, DELKACFG);
  cas = ukazanycas;
  int gd = DETECT, gm = 0;
  initgraph(&gd, &gm, "");
  showmouse();
  setmousewindow(0, 0, 640, 480);
  hra();
  closegraph();
}

}  // namespace pastolovina
