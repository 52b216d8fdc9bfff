// SPDX-License-Identifier: MIT
// The new game dialog: its panel and rows in either font, and "O.K." and "Zpet" under the press-and-release rules.
#include <gtest/gtest.h>

#include <string>

#include "game_skript.h"

using namespace testy;

namespace {
// Drives the program by mouse scripts that begin with a click opening the dialog, then judges it
// by screenshots. The helpers recognise the dialog and the running game from a few pixels and
// texts. A script that ends while the program is still open gives exit code 3; one that leaves
// through the menu gives 0.
const std::string NOVAHRA = klik(300, 45);

// Labels start at x 210 and values at x 340, in rows 30 pixels apart. The font applies to these
// six texts.
bool radky(const snimek& s, int font, const std::string& sirka, const std::string& vyska, const std::string& miny) {
  return text(s, 210, 170, "Sirka pole: ", 0, font) && text(s, 340, 170, sirka, 0, font) &&
         text(s, 210, 200, "Vyska pole: ", 0, font) && text(s, 340, 200, vyska, 0, font) &&
         text(s, 210, 230, "Pocet min: ", 0, font) && text(s, 340, 230, miny, 0, font);
}
bool vehre(const snimek& s) { return s.at(580, 450) == 7 && text(s, 1, 1, "Zbyva jeste: ", 15); }
// The pixel at (580, 450) tells the two screens apart: 0 here, 7 in the game.
bool vdialogu(const snimek& s) { return s.at(200, 100) == 7 && s.at(440, 330) == 0 && s.at(580, 450) == 0; }
}  // namespace

TEST(NewGame, ShowsTheBoardInTheStrokedFontOrWithoutItInThe8x8Font) {
  nastaveni velka;
  // The largest board, with the widest numbers the rows have to show. It reaches the dialog
  // through last.cfg.
  velka.sirka = 40, velka.vyska = 25, velka.miny = 999;
  const struct {
    const char* uvod;
    nastaveni n;
    int font;
    const char *sirka, *vyska, *miny;
  } pripady[] = {
      {"", nastaveni{}, 8, "10", "10", "30"},
      {"nofont\n", nastaveni{}, 0, "10", "10", "30"},
      {"", velka, 8, "40", "25", "999"},
  };
  for (const auto& p : pripady) {
    std::string dir = novyadresar();
    zapis(dir + "/last.cfg", cfg(p.n));
    auto b = spust(std::string(p.uvod) + NOVAHRA + "shot d.png\n", dir);
    EXPECT_EQ(b.status, 3);
    auto s = nacti(b.dir + "/d.png");
    // Stops here if the screenshot could not be read, since the pixel checks below would mean
    // nothing.
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(vdialogu(s)) << p.uvod << p.miny;
    // One pixel left of the panel is still black, which fixes its left edge at 200.
    EXPECT_EQ(s.at(199, 100), 0);
    EXPECT_TRUE(text(s, 240, 110, "Nova hra", 1)) << p.uvod << p.miny;
    EXPECT_TRUE(radky(s, p.font, p.sirka, p.vyska, p.miny)) << p.uvod << p.miny;
    EXPECT_EQ(s.at(250, 280), 7);
    EXPECT_TRUE(text(s, 255, 285, "O.K.", 0));
    EXPECT_EQ(s.at(350, 280), 7);
    EXPECT_TRUE(text(s, 355, 285, "Zpet", 0));
  }
}

TEST(NewGame, OkPressedAndDraggedOffSpringsBackAndSlidingOntoItStartsTheGame) {
  // The first press is dragged from y 290 to 320, below the button, and released there. The second
  // starts at (200, 200), off the button, and slides onto it before the release.
  auto b = hraj(nastaveni{}, NOVAHRA + "move 270 290\npress left\nshot down.png\nmove 270 320\nshot off.png\n" +
                                 "release left\nwait 100\nshot stays.png\n" +
                                 "move 200 200\npress left\nmove 270 290\nshot on.png\nrelease left\nshot game.png\n");
  EXPECT_EQ(b.status, 3);
  auto down = nacti(b.dir + "/down.png"), off = nacti(b.dir + "/off.png"), stays = nacti(b.dir + "/stays.png"),
       on = nacti(b.dir + "/on.png"), game = nacti(b.dir + "/game.png");
  // The top left corner is 7 when raised and 0 when pressed; the bottom right one is 7 when
  // pressed. The label changes from 0 to 7 with it.
  EXPECT_EQ(down.at(250, 280), 0);
  EXPECT_EQ(down.at(290, 300), 7);
  EXPECT_TRUE(text(down, 255, 285, "O.K.", 7));
  EXPECT_EQ(off.at(250, 280), 7);
  EXPECT_TRUE(text(off, 255, 285, "O.K.", 0));
  // Letting go beside the button must start nothing, even after the wait.
  EXPECT_TRUE(vdialogu(stays));
  EXPECT_EQ(on.at(250, 280), 0);
  EXPECT_TRUE(vehre(game));
}

TEST(NewGame, ZpetGoesBackAndTheRightButtonJoiningFiresOk) {
  // The second click falls on the main menu's exit, so code 0 shows that "Zpet" really returned to
  // a working menu.
  auto zpet = hraj(nastaveni{}, NOVAHRA + klik(370, 290) + "shot m.png\n" + klik(MENUKONECX, MENUKONECY));
  EXPECT_EQ(zpet.status, 0) << zpet.err;
  auto m = nacti(zpet.dir + "/m.png");
  EXPECT_EQ(m.at(200, 20), 7);  // the main menu
  EXPECT_EQ(m.at(200, 100), 7);

  // Neither button is released in this script, so it is the second press that has to start the
  // game.
  auto prave = hraj(nastaveni{}, NOVAHRA + "move 270 290\npress left\npress right\nshot g.png\n");
  EXPECT_EQ(prave.status, 3);
  EXPECT_TRUE(vehre(nacti(prave.dir + "/g.png")));
}
