// Bevelled buttons and the board centring.
#include "tlacitka.h"

#include "colours/schema.h"
#include "game/pole.h"
#include "platform/graphics.h"

namespace pastolovina {

namespace {
void tlacitko(int x, int y, int x1, int y1, int vypln, int okraj1, int okraj2) {
  setfillstyle(SOLID_FILL, vypln);
  bar(x + 1, y + 1, x1 - 1, y1 - 1);
  setcolor(okraj1);
  line(x, y, x1, y);
  line(x, y, x, y1);
  setcolor(okraj2);
  line(x1, y, x1, y1);
  line(x, y1, x1, y1);
}
}  // namespace

void tlacven(int x, int y, int x1, int y1) {
  tlacitko(x, y, x1, y1, bfilltlacven, btlacok1ven, btlacok2ven);
}

void tlacdov(int x, int y, int x1, int y1) {
  tlacitko(x, y, x1, y1, bfilltlacdov, btlacok1dov, btlacok2dov);
}

void vycentruj() {
  xok = static_cast<std::int16_t>((640 - vsirkapole * sirkatlac) / 2);
  yok = static_cast<std::int16_t>((480 - vvyskapole * vyskatlac) / 2);
}

}  // namespace pastolovina
