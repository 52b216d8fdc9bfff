// SPDX-License-Identifier: MIT
// The board model: neighbour counts at corners, edges and inside, mine placement, the counts and the category flags.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/hra.h"
#include "game/pole.h"
#include "platform/clock.h"
#include "records/rekordy.h"

using namespace pastolovina;

namespace {
// Keeps the game parameters and the board of the other tests as they were.
class Board : public ::testing::Test {
 protected:
  void SetUp() override { s = vsirkapole, v = vvyskapole, m = vpocetmin; }
  void TearDown() override {
    smazvse();
    vsirkapole = s, vvyskapole = v, vpocetmin = m;
  }
  static void smazvse() {
    for (auto& sloupec : pole)
      for (auto& p : sloupec) p = policko{false, false, false, false};
  }
  void deska(int w, int h, int miny) {
    vsirkapole = static_cast<std::int16_t>(w);
    vvyskapole = static_cast<std::int16_t>(h);
    vpocetmin = static_cast<std::int16_t>(miny);
  }
  std::set<std::pair<int, int>> miny() const {
    std::set<std::pair<int, int>> m;
    for (int x = 0; x < MAXPOLE; ++x)
      for (int y = 0; y < MAXPOLE; ++y)
        if (pole[x][y].mina == true) m.insert({x, y});
    return m;
  }
  std::int16_t s = 0, v = 0, m = 0;
};
}  // namespace

TEST_F(Board, OkoloCountsOnlyNeighboursOnTheBoard) {
  // Mines everywhere in the array, also just outside the used 4 x 3 corner:
  // those must never be counted.
  for (auto& sloupec : pole)
    for (auto& p : sloupec) p.mina = true;
  deska(4, 3, 1);
  const struct {
    int x, y, ocekavano;
  } pripady[] = {{0, 0, 3}, {3, 2, 3}, {3, 0, 3}, {0, 2, 3}, {1, 0, 5},
                 {0, 1, 5}, {3, 1, 5}, {2, 2, 5}, {1, 1, 8}, {2, 1, 8}};
  for (auto p : pripady) EXPECT_EQ(okolo(p.x, p.y), p.ocekavano) << p.x << "," << p.y;
}

TEST_F(Board, OkoloDoesNotCountTheCellItself) {
  deska(3, 3, 1);
  vycisti();
  pole[1][1].mina = true;
  EXPECT_EQ(okolo(1, 1), 0);
  EXPECT_EQ(okolo(0, 0), 1);
  EXPECT_EQ(okolo(2, 2), 1);
}

TEST_F(Board, PlacementPutsExactlyTheMineCountInsideTheBoard) {
  const struct {
    int w, h, miny;
  } pripady[] = {{8, 8, 10}, {16, 16, 40}, {30, 16, 99}, {5, 4, 19}, {2, 1, 1}, {1, 2, 1}, {40, 25, 999}};
  for (auto p : pripady) {
    smazvse();
    deska(p.w, p.h, p.miny);
    pastolovina::srand(12345);
    rozmisti();
    auto m = miny();
    EXPECT_EQ(static_cast<int>(m.size()), p.miny) << p.w << "x" << p.h;
    for (auto [x, y] : m) EXPECT_TRUE(x < p.w && y < p.h) << x << "," << y;
  }
}

TEST_F(Board, TheSameSeedGivesTheSameLayoutAndTheSeedIsTheTimesLow16Bits) {
  deska(16, 16, 40);
  vycisti();
  pastolovina::srand(static_cast<std::uint16_t>(pastolovina::time()));
  rozmisti();
  auto ocekavane = miny();
  vycisti();
  randomuj();  // no mouse read in between: the same second
  EXPECT_EQ(miny(), ocekavane);
  vycisti();
  pastolovina::srand(static_cast<std::uint16_t>(pastolovina::time() + 1));
  rozmisti();
  EXPECT_NE(miny(), ocekavane);
}

TEST_F(Board, RandomScalesTheGeneratorWithoutModulo) {
  // (rand() * n) / 32768: the high bits choose, so the layouts match the
  // game's of old for the same generator values.
  for (int n : {1, 7, 30, 40}) {
    pastolovina::srand(777);
    int r[20];
    for (int& v : r) v = pastolovina::rand();
    pastolovina::srand(777);
    for (int v : r) {
      int got = pastolovina::random(n);
      EXPECT_EQ(got, v * n / 32768);
      EXPECT_TRUE(got >= 0 && got < n);
    }
  }
}

TEST_F(Board, CountsCoverOnlyTheUsedCells) {
  deska(5, 3, 1);
  vycisti();
  pole[0][0].odkryto = pole[4][2].odkryto = pole[2][1].oznaceno = true;
  pole[5][0].odkryto = pole[0][3].oznaceno = true;  // outside the used area
  EXPECT_EQ(kolikodkryto(), 2);
  EXPECT_EQ(kolikoznaceno(), 1);
}

TEST_F(Board, ClearingTouchesOnlyTheUsedCorner) {
  // A game on a small board after a bigger one: cells beyond the corner keep what they held.
  pole[20][10].mina = pole[3][3].odkryto = true;
  deska(8, 8, 10);
  vycisti();
  EXPECT_EQ(pole[3][3].odkryto, false);
  EXPECT_EQ(pole[20][10].mina, true);
}

TEST_F(Board, OnlyTheThreeBoardsCountForARecord) {
  const struct {
    int w, h, miny;
    kategorie z, p, e;
  } pripady[] = {
      {8, 8, 10, TRUE, FALSE, FALSE},    {8, 8, 11, FALSE, FALSE, FALSE},   {16, 16, 40, FALSE, TRUE, FALSE},
      {30, 16, 99, FALSE, FALSE, TRUE},  {16, 30, 99, FALSE, FALSE, FALSE}, {10, 10, 30, FALSE, FALSE, FALSE},
      {16, 16, 39, FALSE, FALSE, FALSE},
  };
  for (auto c : pripady) {
    zac = pok = exp = TRUE;  // left over from an earlier game
    deska(c.w, c.h, c.miny);
    zarad();
    EXPECT_EQ(zac, c.z) << c.w << "x" << c.h << "/" << c.miny;
    EXPECT_EQ(pok, c.p) << c.w << "x" << c.h << "/" << c.miny;
    EXPECT_EQ(exp, c.e) << c.w << "x" << c.h << "/" << c.miny;
  }
  zac = pok = exp = FALSE;
}
