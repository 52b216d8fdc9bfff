// SPDX-License-Identifier: MIT
// The board, the game parameters, mine placement and the counts over the used part of the board.
#include "pole.h"

#include "platform/clock.h"

namespace pastolovina {

policko pole[MAXPOLE][MAXPOLE];

std::int16_t vsirkapole = 10, vvyskapole = 10, vpocetmin = 30;
std::int16_t sirkatlac = 15, vyskatlac = 15;
std::int16_t xok = 0, yok = 0;
std::int16_t cas = 0;

namespace {
// The eight neighbours in the order they are counted.
constexpr int sousede[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};

template <typename F>
int spocitej(F plati) {
  int n = 0;
  for (int y = 0; y < vvyskapole; ++y)
    for (int x = 0; x < vsirkapole; ++x)
      if (plati(pole[x][y])) ++n;
  return n;
}
}  // namespace

void randomize() { srand(static_cast<std::uint16_t>(time())); }

// The product is divided last, so the result stays below n: a draw of 32767 with n = 10 gives
// 327670 / 32768 = 9.
int random(int n) { return static_cast<int>(static_cast<std::int32_t>(rand()) * n / 32768); }

void rozmisti() {
  int kolik = 0;
  // A draw that hits a mine is repeated uncounted, so the loop ends only if the used board has at
  // least vpocetmin free cells.
  while (kolik < vpocetmin) {
    // The column is drawn before the row; swapping them would change the board a given seed
    // produces.
    int i = random(vsirkapole);
    int j = random(vvyskapole);
    if (pole[i][j].mina == false) {
      pole[i][j].mina = true;
      ++kolik;
    }
  }
}

void randomuj() {
  randomize();
  rozmisti();
}

// Must run before randomuj, or mines left from the last game would add to vpocetmin.
void vycisti() {
  for (int y = 0; y < vvyskapole; ++y)
    for (int x = 0; x < vsirkapole; ++x) pole[x][y] = policko{false, false, false, false};
}

bool napoli(int x, int y) { return x >= 0 && x < vsirkapole && y >= 0 && y < vvyskapole; }

int okolo(int x, int y) {
  int n = 0;
  for (const auto& s : sousede) {
    int i = x + s[0], j = y + s[1];
    // napoli goes first, so an edge cell's neighbour at -1 is never indexed.
    if (napoli(i, j) && pole[i][j].mina == true) ++n;
  }
  return n;
}

// odkryj compares this with the mine-free cells: 10 x 10 with 30 mines is won at 70.
int kolikodkryto() {
  return spocitej([](const policko& p) { return p.odkryto == true; });
}

int kolikoznaceno() {
  return spocitej([](const policko& p) { return p.oznaceno == true; });
}

}  // namespace pastolovina
