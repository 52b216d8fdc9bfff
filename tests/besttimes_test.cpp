// SPDX-License-Identifier: MIT
// The best-times screen: the table, its colours and grid, "O.K." back to the menu and "Vynulovat" resetting the records.
#include <gtest/gtest.h>

#include <string>

#include "game_skript.h"

using namespace testy;

namespace {
// Drives the game through mouse scripts run by hraj, then judges the screenshots taken on the way
// and, after a reset, the saved last.cfg. Each script enters the screen with BEST, leaves it with
// OK and finishes with a click at the menu's MENUKONEC point. A shot shows the state at its place
// in the script, so the order of clicks and shots matters. The exit status is asserted before any
// picture is loaded, and both tests share radky for the table's rows.
const std::string BEST = klik(300, 365);  // the main menu's "Best times"
const std::string OK = klik(225, 430);
const std::string VYNULUJ = klik(340, 430);
// The 0 byte is part of the 13 characters compared later, so a longer name that merely starts the
// same fails.
const std::string VYCHOZI = std::string("Zorbel Kvapa") + '\0';

void radky(const snimek& s, const std::string jmena[3], const std::string casy[3]) {
  const int y[3] = {200, 230, 260};
  const char* kategorie[3] = {"Zacatecnik", "Pokrocily", "Expert"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(text(s, 50, y[i], kategorie[i], 15)) << i;
    EXPECT_TRUE(text(s, 190, y[i], jmena[i], 15)) << i << " " << jmena[i];
    // No text colour may remain between the name's end and the grid line at x = 430. For "Eva"
    // that is x = 215 to 429, so the remains of a longer name drawn there earlier would fail.
    EXPECT_TRUE(bez(s, 190 + 8 * static_cast<int>(jmena[i].size()) + 1, y[i] - 1, 429, y[i] + 8, 15)) << i;
    EXPECT_TRUE(text(s, 440, y[i], casy[i], 15)) << i;
  }
}
}  // namespace

TEST(BestTimes, ShowsTheBuiltInRecordsAndOkGoesBackToTheMenu) {
  auto b = hraj(nastaveni{}, BEST + "shot b.png\n" + OK + "shot m.png\n" + klik(MENUKONECX, MENUKONECY));
  ASSERT_EQ(b.status, 0) << b.err;
  auto s = nacti(b.dir + "/b.png"), m = nacti(b.dir + "/m.png");
  ASSERT_TRUE(s.ok() && m.ok());
  EXPECT_TRUE(text(s, 250, 1, "Nejlepsi Casy", 1));
  // The header is one text; the grid's upright lines cross its spaces.
  EXPECT_TRUE(text(s, 50, 150, "Kategorie", 8));
  EXPECT_TRUE(text(s, 50 + 18 * 8, 150, "Jmeno", 8));
  EXPECT_TRUE(text(s, 50 + 48 * 8, 150, "Cas", 8));
  // Both ends of each grid line: four level ones from x = 50 to 460 and two upright ones from y =
  // 142 to 268.
  const int mrizka[][2] = {{50, 160}, {460, 160}, {160, 142}, {160, 268}, {430, 142}, {430, 268},
                           {50, 210}, {460, 210}, {50, 240},  {460, 240}, {50, 270},  {460, 270}};
  for (auto [x, y] : mrizka) EXPECT_EQ(s.at(x, y), 8) << x << "," << y;
  // One pixel before a line's start is still background, which pins where the lines begin.
  EXPECT_EQ(s.at(49, 160), 0);
  EXPECT_EQ(s.at(160, 141), 0);
  const std::string jmena[3] = {"Zorbel Kvapa", "Zorbel Kvapa", "Zorbel Kvapa"}, casy[3] = {"666", "666", "666"};
  radky(s, jmena, casy);
  EXPECT_EQ(s.at(200, 420), 7);
  EXPECT_TRUE(text(s, 205, 425, "O.K.", 0));
  EXPECT_EQ(s.at(300, 420), 7);
  EXPECT_TRUE(text(s, 305, 425, "Vynulovat", 0));
  EXPECT_EQ(m.at(200, 20), 7);  // the main menu again
  EXPECT_EQ(m.at(200, 420), 7);
}

TEST(BestTimes, VynulovatResetsAllRowsAndTheFreshScreenLeavesWithOk) {
  nastaveni n;
  n.zacn = "Jan Amos Komensky z Uhersk";  // longer than the default name
  // The explicit length 5 keeps the bytes after the 0; without it the string would end at "Ab".
  n.pokn = std::string("Ab\0cd", 5);      // shown only up to its 0 byte
  n.expn = "Eva";
  n.zact = 5, n.pokt = 40, n.expt = 1234;
  auto b = hraj(n, BEST + "shot before.png\n" +
                       // Pressed and dragged off: it springs back and nothing happens.
                       "move 340 430\npress left\nshot down.png\nmove 340 400\nrelease left\nshot dragged.png\n" +
                       VYNULUJ + "shot reset.png\n" + VYNULUJ + OK + "shot m.png\n" + klik(MENUKONECX, MENUKONECY));
  ASSERT_EQ(b.status, 0) << b.err;
  auto before = nacti(b.dir + "/before.png"), down = nacti(b.dir + "/down.png"),
       dragged = nacti(b.dir + "/dragged.png"), reset = nacti(b.dir + "/reset.png"), m = nacti(b.dir + "/m.png");
  ASSERT_TRUE(before.ok() && down.ok() && dragged.ok() && reset.ok() && m.ok());
  const std::string jmena[3] = {"Jan Amos Komensky z Uhersk", "Ab", "Eva"}, casy[3] = {"5", "40", "1234"};
  radky(before, jmena, casy);
  // While held, the button swaps its colours: edge 0 and label 7 instead of 7 and 0.
  EXPECT_EQ(down.at(300, 420), 0);
  EXPECT_TRUE(text(down, 305, 425, "Vynulovat", 7));
  EXPECT_EQ(dragged.at(300, 420), 7);
  radky(dragged, jmena, casy);
  const std::string vychozi[3] = {"Zorbel Kvapa", "Zorbel Kvapa", "Zorbel Kvapa"}, cas666[3] = {"666", "666", "666"};
  // The default name is 14 characters shorter than the first row's old one, so this also proves
  // that the old text was cleared.
  radky(reset, vychozi, cas666);
  EXPECT_EQ(m.at(200, 20), 7);
  auto c = soubor(b.dir + "/last.cfg");
  // Only the name and its 0 byte are compared; the rest of each field is left unchecked.
  for (int offset : {42, 72, 102}) EXPECT_EQ(jmeno(c, offset).substr(0, 13), VYCHOZI) << offset;
  for (int offset : {132, 134, 136}) EXPECT_EQ(cislo(c, offset), 666) << offset;
}
