// SPDX-License-Identifier: MIT
// The game loop through headless scripts: uncovering, holds and drags, flags, the read-outs, loss, abandon and win.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game_skript.h"

using namespace testy;

namespace {
constexpr long S = 1000000000;

// Pixel (i, j) of cell (x, y)'s square.
int bod(const snimek& s, const deska& d, int x, int y, int i, int j) {
  return s.at(d.xok() + 15 * x + i, d.yok() + 15 * y + j);
}
bool zakryta(const snimek& s, const deska& d, int x, int y) { return bod(s, d, x, y, 1, 1) == 7; }
bool odkryta(const snimek& s, const deska& d, int x, int y) { return bod(s, d, x, y, 1, 1) == 0; }
bool barvavbunce(const snimek& s, const deska& d, int x, int y, int barva) {
  return !bez(s, d.xok() + 15 * x + 2, d.yok() + 15 * y + 2, d.xok() + 15 * x + 13, d.yok() + 15 * y + 13, barva);
}
bool zbyva(const snimek& s, int n) {
  const std::string c = std::to_string(n);
  return text(s, 1, 1, "Zbyva jeste: ", 15) && text(s, 112, 1, c, 15) &&
         text(s, (static_cast<int>(c.size()) + 14) * 8, 1, " min.", 15) && bez(s, 0, 0, 111, 0, 15);
}
// How many cells a click on the count-0 cell (x, y) opens: its 8-connected
// area of count-0 cells with their rim.
int otevre(const deska& d, int x, int y) {
  std::vector<std::vector<bool>> otevreno(d.sirka, std::vector<bool>(d.vyska));
  std::vector<std::pair<int, int>> fronta{{x, y}};
  otevreno[x][y] = true;
  int n = 1;
  while (!fronta.empty()) {
    auto [i, j] = fronta.back();
    fronta.pop_back();
    if (d.pocet(i, j) != 0) continue;
    for (int a = i - 1; a <= i + 1; ++a)
      for (int b = j - 1; b <= j + 1; ++b)
        if (a >= 0 && a < d.sirka && b >= 0 && b < d.vyska && !otevreno[a][b]) {
          otevreno[a][b] = true;
          ++n;
          fronta.push_back({a, b});
        }
  }
  return n;
}
std::string domenu_akonec() { return klik(DOMENUX, DIALOGY) + klik(MENUKONECX, MENUKONECY); }
std::string konecadomenu() { return klik(KONECX, KONECY) + domenu_akonec(); }

class Game : public ::testing::Test {
 protected:
  nastaveni n;  // 10 x 10 with 30 mines
  deska d = rozlozeni(S, 10, 10, 30);
};
}  // namespace

TEST_F(Game, AFirstClickOnAMineLosesAtOnceWithTheRedSquare) {
  int mx = -1, my = -1;
  for (int x = 0; x < 10 && mx < 0; ++x)
    for (int y = 0; y < 10 && mx < 0; ++y)
      if (d.mina[x][y]) mx = x, my = y;
  auto b = hraj(n, dohry() + klik(d.stredx(mx), d.stredy(my)) + "shot l.png\n" + domenu_akonec());
  EXPECT_EQ(b.status, 0) << b.err;
  auto s = nacti(b.dir + "/l.png");
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(bod(s, d, mx, my, 2, 2), 4);
  EXPECT_EQ(bod(s, d, mx, my, 13, 13), 4);
  EXPECT_EQ(bod(s, d, mx, my, 7, 7), 0);
  EXPECT_EQ(bod(s, d, mx, my, 7, 6), 15);
  int mines = 0;
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) {
      if (d.mina[x][y]) {
        ++mines;
        EXPECT_TRUE(odkryta(s, d, x, y)) << x << "," << y;
        EXPECT_EQ(bod(s, d, x, y, 7, 7), 0);
        if (x != mx || y != my) {
          EXPECT_EQ(bod(s, d, x, y, 2, 2), 8);
        }
      } else {
        EXPECT_TRUE(zakryta(s, d, x, y)) << x << "," << y;
      }
    }
  EXPECT_EQ(mines, 30);
  EXPECT_EQ(s.at(200, 0), 7);  // the raised panel
  EXPECT_TRUE(text(s, 265, 5, "PROHRALS", 0));
  EXPECT_TRUE(text(s, 205, 25, "Jsi LAMER,", 0));
  EXPECT_TRUE(text(s, 205, 40, "nauc se hrat miny", 0));
  EXPECT_TRUE(text(s, 210, 60, "Znovu", 0));
  EXPECT_TRUE(text(s, 350, 60, "Do menu", 0));
}

TEST_F(Game, KonecBeforeAnyClickShowsEveryMineAndZnovuStartsANewGame) {
  auto b = hraj(
      n, dohry() + klik(KONECX, KONECY) + "shot k.png\n" + klik(ZNOVUX, DIALOGY) + "shot z.png\n" + konecadomenu());
  EXPECT_EQ(b.status, 0) << b.err;
  auto k = nacti(b.dir + "/k.png"), z = nacti(b.dir + "/z.png");
  ASSERT_TRUE(k.ok() && z.ok());
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) {
      EXPECT_EQ(odkryta(k, d, x, y), d.mina[x][y]) << x << "," << y;
      EXPECT_FALSE(barvavbunce(k, d, x, y, 4)) << x << "," << y;  // no red square
      EXPECT_TRUE(zakryta(z, d, x, y)) << x << "," << y;
    }
  EXPECT_TRUE(text(k, 265, 5, "CO SE DEJE?", 0));
  EXPECT_TRUE(text(k, 205, 25, "Tva prochazka po minovem", 0));
  EXPECT_TRUE(text(k, 205, 35, "byla predcasne ukoncena !!!", 0));
  // The next game clears the dialog away and starts afresh.
  EXPECT_EQ(z.at(200, 40), 0);
  EXPECT_TRUE(zbyva(z, 30));
  EXPECT_TRUE(text(z, 585, 455, "Konec", 0));
}

TEST_F(Game, TheCellUnderThePointerAtTheReleaseIsUncovered) {
  int ax, ay, bx, by;
  ASSERT_TRUE(d.najdi(2, ax, ay));
  ASSERT_TRUE(d.najdi(1, bx, by));
  int cx = -1, cy = -1;
  for (int x = 9; x >= 0 && cx < 0; --x)
    for (int y = 9; y >= 0 && cx < 0; --y)
      if (!d.mina[x][y] && d.pocet(x, y) > 0) cx = x, cy = y;
  const std::string sk = dohry() + mys(d.stredx(ax), d.stredy(ay)) + "press left\nshot a.png\n" +
                         mys(d.stredx(bx), d.stredy(by)) + "shot b.png\nrelease left\nshot r.png\n" +
                         mys(d.stredx(cx), d.stredy(cy)) + "press left\nmove 100 300\nrelease left\nshot off.png\n" +
                         konecadomenu();
  auto b = hraj(n, sk);
  EXPECT_EQ(b.status, 0) << b.err;
  auto sa = nacti(b.dir + "/a.png"), sb = nacti(b.dir + "/b.png"), sr = nacti(b.dir + "/r.png"),
       so = nacti(b.dir + "/off.png");
  ASSERT_TRUE(sa.ok() && sb.ok() && sr.ok() && so.ok());
  // The held cell looks pressed, without its digit yet.
  EXPECT_TRUE(odkryta(sa, d, ax, ay));
  EXPECT_FALSE(barvavbunce(sa, d, ax, ay, 2));
  EXPECT_TRUE(zakryta(sb, d, ax, ay));
  EXPECT_TRUE(odkryta(sb, d, bx, by));
  EXPECT_TRUE(zakryta(sr, d, ax, ay));
  EXPECT_TRUE(odkryta(sr, d, bx, by));
  EXPECT_TRUE(barvavbunce(sr, d, bx, by, 1));  // its digit 1 in blue
  // Moved off the board with the button held: nothing is uncovered.
  EXPECT_TRUE(zakryta(so, d, cx, cy));
  int uncovered = 0;
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) uncovered += odkryta(so, d, x, y);
  EXPECT_EQ(uncovered, 1);
}

TEST_F(Game, DraggingFromTheBoardOntoKonecAbandonsTheGame) {
  int x, y;
  ASSERT_TRUE(d.najdi(-1, x, y));
  auto b = hraj(n, dohry() + mys(d.stredx(x), d.stredy(y)) +
                       "press left\nmove 400 400\nmove 605 460\nshot held.png\nrelease left\nshot k.png\n" +
                       domenu_akonec());
  EXPECT_EQ(b.status, 0) << b.err;
  auto h = nacti(b.dir + "/held.png"), k = nacti(b.dir + "/k.png");
  ASSERT_TRUE(h.ok() && k.ok());
  EXPECT_EQ(h.at(580, 450), 0);  // "Konec" pressed
  EXPECT_TRUE(text(h, 585, 455, "Konec", 7));
  EXPECT_TRUE(zakryta(k, d, x, y));
  EXPECT_TRUE(text(k, 265, 5, "CO SE DEJE?", 0));
}

TEST_F(Game, TheRightButtonJoiningAHeldLeftUncoversAtOnce) {
  int x, y;
  ASSERT_TRUE(d.najdi(2, x, y));
  auto b =
      hraj(n, dohry() + mys(d.stredx(x), d.stredy(y)) +
                  "press left\npress right\nshot both.png\nrelease right\nrelease left\nshot r.png\n" + konecadomenu());
  EXPECT_EQ(b.status, 0) << b.err;
  auto both = nacti(b.dir + "/both.png"), r = nacti(b.dir + "/r.png");
  ASSERT_TRUE(both.ok() && r.ok());
  EXPECT_TRUE(odkryta(both, d, x, y));
  EXPECT_TRUE(barvavbunce(both, d, x, y, 2));  // digit 2 in green, while both are still held
  EXPECT_FALSE(barvavbunce(r, d, x, y, 4));    // no flag
  EXPECT_TRUE(zbyva(r, 30));
}

TEST_F(Game, ThePointerMapsToCellsByTruncatingDivision) {
  // xok = 245, yok = 165 for 10 x 10 cells: up to 14 pixels left of or
  // above the board still hits column or row 0; the board's last pixel
  // column and row (the right and bottom frame lines) map to column or row 10.
  const int x0 = d.xok(), y0 = d.yok();
  const struct {
    int px, py, x, y;  // x = -1: off the board
  } pripady[] = {
      {x0 - 14, y0 + 37, 0, 2}, {x0 - 15, y0 + 52, -1, 0}, {x0 + 149, y0 + 67, 9, 4}, {x0 + 150, y0 + 82, -1, 0},
      {x0 + 37, y0 - 14, 2, 0}, {x0 + 52, y0 - 15, -1, 0}, {x0 + 67, y0 + 149, 4, 9}, {x0 + 82, y0 + 150, -1, 0},
  };
  std::string sk = dohry();
  int flags = 0;
  for (auto p : pripady) {
    sk += klik(p.px, p.py, "right");
    flags += p.x >= 0;
  }
  sk += "shot f.png\n";
  // The left button maps the same way: this uncovers cell (0, 2).
  int fx = 0, fy = 3;
  for (fy = 0; fy < 10 && (d.mina[0][fy] || fy == 2); ++fy) {}
  ASSERT_LT(fy, 10);
  sk += klik(x0 - 14, d.stredy(fy)) + "shot l.png\n";
  auto b = hraj(n, sk + konecadomenu());
  EXPECT_EQ(b.status, 0) << b.err;
  auto f = nacti(b.dir + "/f.png"), l = nacti(b.dir + "/l.png");
  ASSERT_TRUE(f.ok() && l.ok());
  for (auto p : pripady)
    if (p.x >= 0) {
      EXPECT_TRUE(barvavbunce(f, d, p.x, p.y, 4)) << p.px << "," << p.py;
    }
  EXPECT_TRUE(zbyva(f, 30 - flags));
  EXPECT_TRUE(odkryta(l, d, fx, fy) || d.mina[fx][fy]);
}

TEST_F(Game, FlagQuestionMarkFlagAndTheMinesReadOutThatStopsAtZero) {
  // 8 x 8 with 10 mines: eleven flags, then two taken off again.
  n.sirka = n.vyska = 8, n.miny = 10;
  deska e = rozlozeni(S, 8, 8, 10);
  auto cell = [&](int i) { return std::pair<int, int>{i % 8, i / 8}; };
  std::string sk = dohry() + "shot start.png\n";
  for (int i = 0; i < 10; ++i) sk += klik(e.stredx(cell(i).first), e.stredy(cell(i).second), "right");
  sk += "shot ten.png\n";
  // The eleventh flag, with the button held for a while: one change per press.
  sk += mys(e.stredx(cell(10).first), e.stredy(cell(10).second)) +
        "press right\nwait 300\nrelease right\nshot eleven.png\n";
  sk += klik(e.stredx(0), e.stredy(0), "right") + "shot minus1.png\n";
  sk += klik(e.stredx(1), e.stredy(0), "right") + "shot minus2.png\n";
  sk += klik(e.stredx(0), e.stredy(0), "right") + "shot again.png\n";
  // A left click on a flagged cell does nothing.
  sk += klik(e.stredx(cell(5).first), e.stredy(cell(5).second)) + "shot left.png\n";
  auto b = hraj(n, sk + konecadomenu());
  EXPECT_EQ(b.status, 0) << b.err;
  auto start = nacti(b.dir + "/start.png"), ten = nacti(b.dir + "/ten.png"), eleven = nacti(b.dir + "/eleven.png"),
       m1 = nacti(b.dir + "/minus1.png"), m2 = nacti(b.dir + "/minus2.png"), again = nacti(b.dir + "/again.png"),
       left = nacti(b.dir + "/left.png");
  EXPECT_TRUE(zbyva(start, 10));
  EXPECT_TRUE(zbyva(ten, 0));
  EXPECT_TRUE(zbyva(eleven, 0));
  EXPECT_TRUE(barvavbunce(eleven, e, cell(10).first, cell(10).second, 4));
  EXPECT_TRUE(zbyva(m1, 0));
  EXPECT_TRUE(zbyva(m2, 1));
  // A flag taken off leaves a blue "?" on a covered cell.
  EXPECT_FALSE(barvavbunce(m2, e, 0, 0, 4));
  EXPECT_TRUE(barvavbunce(m2, e, 0, 0, 1));
  EXPECT_TRUE(zakryta(m2, e, 0, 0));
  EXPECT_TRUE(text(m2, e.xok() + 15 + 4, e.yok() + 4, "?", 1));
  EXPECT_TRUE(barvavbunce(again, e, 0, 0, 4));
  EXPECT_FALSE(barvavbunce(again, e, 0, 0, 1));
  EXPECT_TRUE(zbyva(again, 0));
  EXPECT_TRUE(zakryta(left, e, cell(5).first, cell(5).second));
  EXPECT_TRUE(barvavbunce(left, e, cell(5).first, cell(5).second, 4));
}

TEST_F(Game, TheTimeReadOutCountsWholeSecondsFromTheStart) {
  auto b = hraj(n, dohry() + "wait 500\nshot half.png\nwait 1000\nshot one.png\n" + klik(KONECX, KONECY) +
                       klik(ZNOVUX, DIALOGY) + "shot next.png\n" + konecadomenu());
  EXPECT_EQ(b.status, 0) << b.err;
  auto half = nacti(b.dir + "/half.png"), one = nacti(b.dir + "/one.png"), next = nacti(b.dir + "/next.png");
  // The first game after start-up shows nothing before its first second.
  EXPECT_TRUE(bez(half, 400, 1, 639, 20, 15));
  EXPECT_TRUE(text(one, 400, 1, "Vas cas:", 15));
  EXPECT_TRUE(text(one, 470, 1, "1", 15));
  EXPECT_TRUE(text(one, 478, 1, "s.", 15));
  // A later game shows 0 at once, the previous game having lasted longer.
  EXPECT_TRUE(text(next, 470, 1, "0", 15));
  EXPECT_TRUE(bez(next, 478 + 17, 1, 639, 20, 15));
}

TEST_F(Game, AWinOnABoardOfNoCategoryShowsTheRankAndAsksNoName) {
  auto b = hraj(n, dohry() + vyhraj(d) + "shot w.png\n" + klik(ZNOVUX, DIALOGY) + "shot z.png\n" + konecadomenu());
  EXPECT_EQ(b.status, 0) << b.err;
  auto w = nacti(b.dir + "/w.png"), z = nacti(b.dir + "/z.png");
  ASSERT_TRUE(w.ok() && z.ok());
  EXPECT_TRUE(text(w, 265, 5, "VYHRALS", 0));
  EXPECT_TRUE(text(w, 210, 30, "Dosahl si hodnosti NIC", 0));
  EXPECT_EQ(w.at(120, 10), 0);  // no name strip
  EXPECT_EQ(w.at(130, 20), 0);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) {
      EXPECT_EQ(odkryta(w, d, x, y), !d.mina[x][y]) << x << "," << y;  // the board is not revealed
      EXPECT_TRUE(zakryta(z, d, x, y));
    }
  auto c = soubor(b.dir + "/last.cfg");
  EXPECT_EQ(jmeno(c, 42), std::string("Zorbel Kvapa") + std::string(18, '\0'));
  EXPECT_EQ(cislo(c, 132), 666);
}

TEST(GameSweep, OneClickOnABoardWithOneMineOpensEverythingAndWins) {
  nastaveni n;
  n.sirka = 6, n.vyska = 5, n.miny = 1;
  // A mine one cell in from an edge cuts the cells in front of it off behind
  // numbered cells: take the first second whose layout one click opens whole.
  long cas = S;
  deska d = rozlozeni(cas, 6, 5, 1);
  int x = 0, y = 0;
  while (!d.najdi(0, x, y) || otevre(d, x, y) != 29) d = rozlozeni(++cas, 6, 5, 1);
  auto b = hraj(n, dohry() + klik(d.stredx(x), d.stredy(y)) + "shot w.png\n" + domenu_akonec(), cas);
  EXPECT_EQ(b.status, 0) << b.err;
  auto w = nacti(b.dir + "/w.png");
  ASSERT_TRUE(w.ok());
  EXPECT_TRUE(text(w, 265, 5, "VYHRALS", 0));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 5; ++j) EXPECT_EQ(odkryta(w, d, i, j), !d.mina[i][j]) << i << "," << j;
}
