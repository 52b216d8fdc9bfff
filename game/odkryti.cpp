// SPDX-License-Identifier: MIT
// Uncovering: an empty area opens with its numbered rim, by repeated passes over the board, without recursion.
#include "hra.h"
#include "pole.h"
#include "ui/mys.h"

namespace pastolovina {

namespace {
// The neighbours in the order they are opened.
constexpr int poradi[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
}  // namespace

// Kept as the original: A neighbour is opened whatever it holds: next to a cell
// that no mine touches there is no mine, and a flag there is uncovered but
// stays counted.
void kryj(int x, int y) {
  for (const auto& s : poradi) {
    const int n = x + s[0], m = y + s[1];
    if (!napoli(n, m) || pole[n][m].pr == true) continue;
    pole[n][m].odkryto = true;
    hidemouse();
    bunkadov(n, m);
    cislice(n, m, okolo(n, m));
    showmouse();
  }
}

void bagruj() {
  bool nalez = true;
  while (nalez) {
    nalez = false;
    for (int y = 0; y < vvyskapole; ++y) {
      for (int x = 0; x < vsirkapole; ++x) {
        if (okolo(x, y) == 0 && pole[x][y].odkryto == true && pole[x][y].pr == false) {
          kryj(x, y);
          pole[x][y].pr = true;
          nalez = true;
        }
      }
    }
  }
}

}  // namespace pastolovina
