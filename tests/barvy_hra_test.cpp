// SPDX-License-Identifier: MIT
// A digit colour changed in the colours menu, as the next game's uncovered cells show it.
#include <gtest/gtest.h>

#include <string>

#include "game_skript.h"

TEST(DigitEditor, TheNextGameShowsDigitOneInItsNewColour) {
  using testy::klik;
  using testy::mys;
  const testy::deska d = testy::rozlozeni(1000000000, 10, 10, 30);
  int jx, jy, dx, dy;
  ASSERT_TRUE(d.najdi(1, jx, jy));
  ASSERT_TRUE(d.najdi(2, dx, dy));
  // "Barvy", the digit editor, row 1's "Zmenit", the LIGHTMAGENTA swatch, "O.K.", "ZPET".
  const std::string barvy =
      klik(300, 285) + klik(60, 204) + klik(430, 45) + klik(485, 310) + klik(175, 410) + klik(60, 354);
  auto b = testy::hraj(testy::nastaveni{}, barvy + testy::dohry() + klik(d.stredx(jx), d.stredy(jy)) +
                                               klik(d.stredx(dx), d.stredy(dy)) + mys(600, 300) + "shot g.png\n");
  auto s = testy::nacti(b.dir + "/g.png");
  ASSERT_TRUE(s.ok()) << b.err;
  const int x0 = d.xok() + 15 * jx, y0 = d.yok() + 15 * jy;
  EXPECT_TRUE(testy::text(s, x0 + 4, y0 + 4, "1", 13));
  EXPECT_TRUE(testy::text(s, d.xok() + 15 * dx + 4, d.yok() + 15 * dy + 4, "2", 2));  // digit 2 as it was
}
