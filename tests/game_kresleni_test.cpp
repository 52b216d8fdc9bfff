// SPDX-License-Identifier: MIT
// Board pictures pixel by pixel and the uncovering sweep on small fixed boards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colours/schema.h"
#include "game/hra.h"
#include "game/pole.h"
#include "game_skript.h"
#include "pismo.h"
#include "platform/graphics.h"
#include "ui/tlacitka.h"

using namespace pastolovina;
using platform::pixel;

namespace {
// A board from rows of characters: '*' a mine, 'F' a flagged free cell,
// 'M' a flagged mine, 'o' an uncovered free cell, 'X' an uncovered mine,
// '.' a covered free cell.
class Sweep : public ::testing::Test {
 protected:
  void SetUp() override {
    s = vsirkapole, v = vvyskapole, m = vpocetmin;
    vychozibarvy();
  }
  void TearDown() override {
    smazvse();
    vsirkapole = s, vvyskapole = v, vpocetmin = m;
    vychozibarvy();
  }
  // Cells outside a board keep what an earlier board left in them.
  static void smazvse() {
    for (auto& sloupec : pole)
      for (auto& p : sloupec) p = policko{false, false, false, false};
  }
  void deska(const std::vector<std::string>& radky) {
    vsirkapole = static_cast<std::int16_t>(radky[0].size());
    vvyskapole = static_cast<std::int16_t>(radky.size());
    vpocetmin = 0;
    vycisti();
    for (int y = 0; y < vvyskapole; ++y)
      for (int x = 0; x < vsirkapole; ++x) {
        const char c = radky[y][x];
        policko& p = pole[x][y];
        p.mina = c == '*' || c == 'M' || c == 'X';
        p.oznaceno = c == 'F' || c == 'M';
        p.odkryto = c == 'o' || c == 'X';
        if (p.mina == true) ++vpocetmin;
      }
    vycentruj();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    kreslipole();
  }
  // What hra does for a click on a cell no mine touches.
  void klik(int x, int y) {
    pole[x][y].odkryto = true;
    bunkadov(x, y);
    bagruj();
  }
  std::vector<std::string> odkryte() const {
    std::vector<std::string> r(vvyskapole, std::string(vsirkapole, '#'));
    for (int y = 0; y < vvyskapole; ++y)
      for (int x = 0; x < vsirkapole; ++x)
        if (pole[x][y].odkryto == true) r[y][x] = 'o';
    return r;
  }
  // Box of the pixels of colour c inside the cell's square; false when none.
  bool barvavbunce(int x, int y, int c, int& x1, int& y1, int& x2, int& y2) const {
    x1 = y1 = 99, x2 = y2 = -1;
    for (int j = 0; j <= 15; ++j)
      for (int i = 0; i <= 15; ++i)
        if (pixel(bunkax(x) + i, bunkay(y) + j) == c) {
          x1 = std::min(x1, i), y1 = std::min(y1, j), x2 = std::max(x2, i), y2 = std::max(y2, j);
        }
    return x2 >= 0;
  }
  std::int16_t s = 0, v = 0, m = 0;
};

const std::vector<std::string> OBLAST = {
    "...*.",
    "...*.",
    ".....",
    "*....",
};
}  // namespace

TEST_F(Sweep, OpensTheEmptyAreaWithItsNumberedRimAndNothingBeyond) {
  const struct {
    std::vector<std::string> deska;
    int x, y;
    std::vector<std::string> ocekavano;
  } pripady[] = {
      {OBLAST, 0, 0, {"ooo##", "ooo##", "ooo##", "#####"}},
      // The count-0 cells at the bottom right are cut off by numbered cells.
      {OBLAST, 4, 3, {"#####", "#####", "#oooo", "#oooo"}},
      // One mine: a single click opens every free cell.
      {{"....", "....", "....", "...*"}, 0, 0, {"oooo", "oooo", "oooo", "ooo#"}},
      // A corner of a one-row board opens only the neighbour that exists.
      {{"..*"}, 0, 0, {"oo#"}},
      {{"*.."}, 2, 0, {"#oo"}},
  };
  for (const auto& p : pripady) {
    smazvse();
    deska(p.deska);
    pole[0][vvyskapole].mina = pole[vsirkapole][0].mina = true;  // just off the board
    klik(p.x, p.y);
    EXPECT_EQ(odkryte(), p.ocekavano) << p.x << "," << p.y;
    EXPECT_EQ(pole[0][vvyskapole].odkryto, false);
    EXPECT_EQ(pole[vsirkapole][0].odkryto, false);
    for (int y = 0; y < vvyskapole; ++y)
      for (int x = 0; x < vsirkapole; ++x)
        if (pole[x][y].mina == true) {
          EXPECT_EQ(pole[x][y].odkryto, false) << "mine " << x << "," << y;
        }
    pole[0][vvyskapole].mina = pole[vsirkapole][0].mina = false;
  }
}

TEST_F(Sweep, AFlaggedCellThatTheAreaReachesIsUncoveredAndStaysFlagged) {
  // (2,1) on the rim and (1,1) inside the area carry flags.
  deska({"...*.", ".FF*.", ".....", "*...."});
  klik(0, 0);
  EXPECT_EQ(odkryte(), (std::vector<std::string>{"ooo##", "ooo##", "ooo##", "#####"}));
  EXPECT_EQ(pole[2][1].oznaceno, true);
  EXPECT_EQ(pole[1][1].oznaceno, true);
  EXPECT_EQ(pole[1][1].pr, true);  // expanded like any other count-0 cell
  EXPECT_EQ(kolikoznaceno(), 2);
  // Its flag picture is replaced by the pressed face and its digit.
  int x1, y1, x2, y2;
  EXPECT_FALSE(barvavbunce(2, 1, RED, x1, y1, x2, y2));
  EXPECT_TRUE(barvavbunce(2, 1, dva, x1, y1, x2, y2));
}

TEST_F(Sweep, CellsArePressedWithTheirDigitInTheSchemeColourAtTheFixedPlace) {
  dva = YELLOW;  // read when drawn
  deska(OBLAST);
  klik(0, 0);
  // (2,0) touches two mines, (0,2) one; (0,0) none.
  const struct { int x, y, barva; } cislice[] = {{2, 0, YELLOW}, {2, 1, YELLOW}, {0, 2, jedna}, {1, 2, jedna}};
  for (auto c : cislice) {
    int x1, y1, x2, y2;
    ASSERT_TRUE(barvavbunce(c.x, c.y, c.barva, x1, y1, x2, y2)) << c.x << "," << c.y;
    EXPECT_GE(x1, 4);  // inside the 8 x 8 box that starts 4 pixels in
    EXPECT_GE(y1, 4);
    EXPECT_LE(x2, 11);
    EXPECT_LE(y2, 11);
  }
  const int x0 = bunkax(0), y0 = bunkay(0);
  EXPECT_EQ(pixel(x0 + 1, y0 + 1), btlacok1dov);   // pressed face's top-left edge
  EXPECT_EQ(pixel(x0 + 14, y0 + 5), btlacok2dov);  // its right edge, one pixel short
  EXPECT_EQ(pixel(x0 + 15, y0 + 5), btlacok2ven);  // the raised right edge stays
  EXPECT_EQ(pixel(x0 + 5, y0 + 15), btlacok2ven);  // and the raised bottom edge
  for (int j = 2; j <= 13; ++j)
    for (int i = 2; i <= 13; ++i) ASSERT_EQ(pixel(x0 + i, y0 + j), bfilltlacdov) << i << "," << j;
  // A covered cell keeps its raised look.
  EXPECT_EQ(pixel(bunkax(4) + 1, bunkay(0) + 1), btlacok1ven);
}

TEST_F(Sweep, KreslipoleClearsTheScreenAndTilesRaisedCells) {
  bpozadi = CYAN;
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 639, 479);
  deska({"..", ".."});
  EXPECT_EQ(pixel(0, 0), CYAN);
  EXPECT_EQ(pixel(639, 479), CYAN);
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) {
      const int x0 = bunkax(x), y0 = bunkay(y);
      EXPECT_EQ(pixel(x0 + 1, y0 + 1), btlacok1ven);
      EXPECT_EQ(pixel(x0 + 15, y0 + 1), btlacok2ven);
      EXPECT_EQ(pixel(x0 + 1, y0 + 15), btlacok2ven);
      EXPECT_EQ(pixel(x0 + 15, y0 + 15), btlacok2ven);
      EXPECT_EQ(pixel(x0 + 8, y0 + 8), bfilltlacven);
    }
  // The board's top-left pixel row and column lie outside every cell.
  EXPECT_EQ(pixel(bunkax(0), bunkay(0) + 5), CYAN);
  EXPECT_EQ(pixel(bunkax(0) + 5, bunkay(0)), CYAN);
  EXPECT_EQ(pixel(bunkax(2) + 1, bunkay(0) + 5), CYAN);
}

TEST_F(Sweep, FlagAndMinePictures) {
  deska({".."});
  const int fx = bunkax(0), fy = bunkay(0), mx = bunkax(1), my = bunkay(0);
  praporek(fx, fy);
  min(mx, my);
  for (int j = 3; j <= 12; ++j) EXPECT_EQ(pixel(fx + 5, fy + j), BLACK) << j;  // the pole
  EXPECT_EQ(pixel(fx + 10, fy + 5), BLACK);                                    // the pennant's tip
  EXPECT_EQ(pixel(fx + 7, fy + 5), RED);
  EXPECT_EQ(pixel(fx + 6, fy + 5), RED);
  EXPECT_EQ(pixel(fx + 11, fy + 5), bfilltlacven);
  EXPECT_EQ(pixel(fx + 7, fy + 9), bfilltlacven);
  EXPECT_EQ(pixel(fx + 4, fy + 5), bfilltlacven);

  const int cerne[][2] = {{7, 2}, {7, 12}, {2, 7}, {12, 7}, {4, 4}, {10, 10}, {4, 10}, {10, 4}, {7, 7}, {9, 9}, {5, 9}};
  for (auto [i, j] : cerne) EXPECT_EQ(pixel(mx + i, my + j), BLACK) << i << "," << j;
  const int bile[][2] = {{8, 7}, {6, 7}, {7, 8}, {7, 6}};
  for (auto [i, j] : bile) EXPECT_EQ(pixel(mx + i, my + j), WHITE) << i << "," << j;
  EXPECT_EQ(pixel(mx + 3, my + 3), bfilltlacven);
  EXPECT_EQ(pixel(mx + 13, my + 7), bfilltlacven);
}

TEST_F(Sweep, UkazRevealsMinesTheHitMineAndWrongFlagsOnly) {
  deska({"*MFX", "o..."});
  // (1,1) once carried a flag that was taken off again: its "?" stays.
  testy::napis(bunkax(1) + 4, bunkay(1) + 4, "?", BLUE);
  praporek(bunkax(1), bunkay(0));
  praporek(bunkax(2), bunkay(0));
  bunkadov(0, 1);
  ukaz();
  auto bod = [](int x, int y, int i, int j) { return pixel(bunkax(x) + i, bunkay(y) + j); };
  for (int x : {0, 1, 3}) {  // every mine on a pressed face, flagged or not
    EXPECT_EQ(bod(x, 0, 1, 1), btlacok1dov) << x;
    EXPECT_EQ(bod(x, 0, 7, 7), BLACK) << x;
    EXPECT_EQ(bod(x, 0, 7, 6), WHITE) << x;
  }
  EXPECT_EQ(bod(0, 0, 2, 2), bfilltlacdov);
  int x1, y1, x2, y2;
  EXPECT_FALSE(barvavbunce(1, 0, RED, x1, y1, x2, y2));  // the flag is gone
  EXPECT_EQ(bod(3, 0, 2, 2), RED);                       // the mine that was hit
  EXPECT_EQ(bod(3, 0, 13, 13), RED);
  EXPECT_EQ(bod(3, 0, 14, 14), btlacok2dov);
  // A flag on a free cell gets a black cross over the flag, which stays.
  EXPECT_EQ(bod(2, 0, 1, 1), BLACK);
  EXPECT_EQ(bod(2, 0, 14, 14), BLACK);
  EXPECT_EQ(bod(2, 0, 1, 14), BLACK);
  EXPECT_EQ(bod(2, 0, 14, 1), BLACK);
  EXPECT_EQ(bod(2, 0, 8, 5), RED);
  // The "?", the covered and the uncovered free cells are left alone.
  EXPECT_TRUE(barvavbunce(1, 1, BLUE, x1, y1, x2, y2));
  EXPECT_EQ(bod(2, 1, 1, 1), btlacok1ven);
  EXPECT_EQ(bod(0, 1, 1, 1), btlacok1dov);
}

namespace {
testy::snimek obrazovka() {
  testy::snimek s;
  s.px.assign(platform::framebuffer(), platform::framebuffer() + 640 * 480);
  return s;
}
}  // namespace

TEST(ReadOut, TimesOfFourAndFiveDigitsShowWholeAndLeaveNothingBehind) {
  const auto puvodni = cas;
  vychozibarvy();
  setfillstyle(SOLID_FILL, BLACK);
  bar(0, 0, 639, 479);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  const struct {
    int cas;
    const char* text;
  } pripady[] = {{32767, "32767"}, {1234, "1234"}, {999, "999"}, {7, "7"}, {1000, "1000"}};
  // Each read-out is drawn over the one before; the checks come after, as they draw themselves.
  std::vector<testy::snimek> snimky;
  for (auto p : pripady) {
    cas = static_cast<std::int16_t>(p.cas);
    akttime();
    snimky.push_back(obrazovka());
  }
  for (size_t i = 0; i < snimky.size(); ++i) {
    const auto& s = snimky[i];
    const std::string t = pripady[i].text;
    const int za = 470 + 8 * static_cast<int>(t.size());
    EXPECT_TRUE(testy::text(s, 400, 1, "Vas cas:", WHITE)) << t;
    EXPECT_TRUE(testy::text(s, 470, 1, t, WHITE)) << t;
    EXPECT_TRUE(testy::text(s, za, 1, "s.", WHITE)) << t;
    EXPECT_TRUE(testy::bez(s, za + 17, 0, 639, 20, WHITE)) << t;
  }
  cas = puvodni;
}
