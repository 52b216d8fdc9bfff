// SPDX-License-Identifier: MIT
// Drags with the left button held: off and back onto the end dialog's buttons, and from outside onto the board.
#include <gtest/gtest.h>

#include <string>

#include "game_skript.h"

using namespace testy;

namespace {
constexpr long S = 1000000000;
}  // namespace

// A button of the end dialog held and dragged off springs back up, held
// again when the pointer comes back, and chooses nothing when released away.
TEST(EndDialogDrag, LeavingAButtonBeforeTheReleaseChoosesNothing) {
  const struct {
    int x1, y1, x2, y2, lx, ly;
    const char* text;
  } tlacitka[] = {{205, 55, 255, 75, 210, 60, "Znovu"}, {335, 55, 415, 75, 350, 60, "Do menu"}};
  std::string sk = dohry() + klik(KONECX, KONECY);
  for (int i = 0; i < 2; ++i) {
    const auto& t = tlacitka[i];
    const int x = (t.x1 + t.x2) / 2;
    const std::string n = std::to_string(i);
    sk += mys(x, DIALOGY) + "press left\nshot down" + n + ".png\n" + mys(x, 120) + "shot off" + n + ".png\n" +
          mys(x, DIALOGY) + "shot back" + n + ".png\n" + mys(x, 120) + "release left\nwait 100\nshot stays" + n +
          ".png\n";
  }
  auto b = hraj(nastaveni{}, sk + klik(DOMENUX, DIALOGY) + klik(MENUKONECX, MENUKONECY), S);
  ASSERT_EQ(b.status, 0) << b.err;
  for (int i = 0; i < 2; ++i) {
    const auto& t = tlacitka[i];
    const std::string n = std::to_string(i);
    auto down = nacti(b.dir + "/down" + n + ".png"), off = nacti(b.dir + "/off" + n + ".png"),
         back = nacti(b.dir + "/back" + n + ".png"), stays = nacti(b.dir + "/stays" + n + ".png");
    ASSERT_TRUE(down.ok() && off.ok() && back.ok() && stays.ok());
    EXPECT_TRUE(zamacknute(down, t.x1, t.y1, t.x2, t.y2)) << t.text;
    EXPECT_TRUE(text(down, t.lx, t.ly, t.text, 7)) << t.text;
    EXPECT_TRUE(zvednute(off, t.x1, t.y1, t.x2, t.y2)) << t.text;
    EXPECT_TRUE(text(off, t.lx, t.ly, t.text, 0)) << t.text;
    EXPECT_TRUE(zamacknute(back, t.x1, t.y1, t.x2, t.y2)) << t.text;
    // Still the dialog over the revealed board, both buttons raised.
    EXPECT_TRUE(text(stays, 265, 5, "CO SE DEJE?", 0)) << t.text;
    for (const auto& u : tlacitka) EXPECT_TRUE(zvednute(stays, u.x1, u.y1, u.x2, u.y2)) << t.text << " " << u.text;
  }
}

// A press that starts off the board and slides onto a covered cell holds
// that cell as if the press had begun there, and the release uncovers it.
TEST(BoardDrag, SlidingOntoTheBoardWithTheButtonHeldStartsAHold) {
  deska d = rozlozeni(S, 10, 10, 30);
  int x, y;
  ASSERT_TRUE(d.najdi(-1, x, y));
  const int x0 = d.xok() + 15 * x, y0 = d.yok() + 15 * y;
  auto b = hraj(nastaveni{},
                dohry() + mys(100, 100) + "press left\nshot out.png\n" + mys(d.stredx(x), d.stredy(y)) +
                    "shot held.png\nrelease left\nshot up.png\n" + klik(KONECX, KONECY) + klik(DOMENUX, DIALOGY) +
                    klik(MENUKONECX, MENUKONECY),
                S);
  ASSERT_EQ(b.status, 0) << b.err;
  auto out = nacti(b.dir + "/out.png"), held = nacti(b.dir + "/held.png"), up = nacti(b.dir + "/up.png");
  ASSERT_TRUE(out.ok() && held.ok() && up.ok());
  EXPECT_TRUE(zvednute(out, x0 + 1, y0 + 1, x0 + 15, y0 + 15));
  // Pressed: the face one pixel short on the right and below, its digit not drawn yet.
  EXPECT_TRUE(zamacknute(held, x0 + 1, y0 + 1, x0 + 14, y0 + 14));
  EXPECT_EQ(held.at(x0 + 15, y0 + 15), 0);
  for (int j = 2; j <= 13; ++j)
    for (int i = 2; i <= 13; ++i) ASSERT_EQ(held.at(x0 + i, y0 + j), 8) << i << "," << j;
  EXPECT_TRUE(zamacknute(up, x0 + 1, y0 + 1, x0 + 14, y0 + 14));
  const int pocet = d.pocet(x, y);
  if (pocet > 0) {
    const int barvy[9] = {0, 1, 2, 4, 5, 3, 10, 9, 6};
    EXPECT_TRUE(text(up, x0 + 4, y0 + 4, std::to_string(pocet), barvy[pocet]));
  }
}
