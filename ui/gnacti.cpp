// SPDX-License-Identifier: MIT
// Text entry field for the name of a new best-time holder.
#include "gnacti.h"

#include "platform/console.h"
#include "platform/graphics.h"

namespace pastolovina {

namespace {
constexpr int ENTER = 13, BACKSPACE = 8;
constexpr int DRZI = 29;  // characters the 30-byte name keeps before its terminator
constexpr int ZNAK = 8;   // width of a character cell
}  // namespace

// Kept as the original: There is no way to cancel a name entry: every other code,
// Escape and the 0 of a function key among them, is stored and drawn as it comes.
// Kept as the original: Keys typed during a game become the start of a later name:
// nothing empties the keyboard buffer, so the field reads the keys waiting there first.
void gnacti(int x, int y, int maxchar, int pozcol, char* kam) {
  setcolor(LIGHTGRAY);
  int ma = 0;
  int znak = 0;
  while ((znak = getch()) != ENTER) {
    if (znak == BACKSPACE) {
      if (ma > 0) {
        --ma;
        kam[ma] = 0;
        setfillstyle(SOLID_FILL, pozcol);
        bar(x + ZNAK * ma, y, x + ZNAK * (ma + 1), y + ZNAK);
      }
    } else if (ma < maxchar + 1 && ma < DRZI) {
      const char v[2] = {static_cast<char>(znak), 0};
      kam[ma] = v[0];
      outtextxy(x + ZNAK * ma, y, v);
      ++ma;
    }
  }
  for (; ma < DRZI; ++ma) kam[ma] = ' ';
  kam[DRZI] = 0;
}

}  // namespace pastolovina
