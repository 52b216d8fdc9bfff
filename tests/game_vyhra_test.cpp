// SPDX-License-Identifier: MIT
// Won games and the records: the name strip, the new holder on the best-times screen, and the boards and times that set no record.
#include <gtest/gtest.h>

#include <string>

#include "game_skript.h"

using namespace testy;

namespace {
constexpr long S = 1000000005;
constexpr int BESTX = 300, BESTY = 365;  // the main menu's "Best times"

std::string jmeno29(const std::string& t) { return t + std::string(29 - t.size(), ' ') + '\0'; }

// A beginner-sized game won with every free cell clicked, a name typed if one is asked for, then back to
// the menu and out through "Konec", which saves the records.
beh vyhraj8x8(int miny, int zact, const std::string& pred = "", const std::string& po = "") {
  nastaveni n;
  n.sirka = n.vyska = 8, n.miny = miny, n.zact = zact;
  deska d = rozlozeni(S, 8, 8, miny);
  return hraj(n,
              dohry() + vyhraj(d) + "shot won.png\n" + pred + "type Pepa\nshot typed.png\nkey 13\nshot panel.png\n" +
                  klik(DOMENUX, DIALOGY) + po + klik(MENUKONECX, MENUKONECY),
              S);
}
}  // namespace

TEST(Win, ABeginnerRecordTakesTheNewNameAndBestTimesShowsIt) {
  auto b = vyhraj8x8(10, 666, "", klik(BESTX, BESTY) + "shot best.png\n" + klik(225, 430));
  ASSERT_EQ(b.status, 0) << b.err;
  auto c = soubor(b.dir + "/last.cfg");
  EXPECT_EQ(jmeno(c, 42), jmeno29("Pepa"));
  const int t = cislo(c, 132);
  EXPECT_GT(t, 0);
  EXPECT_LT(t, 30);
  EXPECT_EQ(jmeno(c, 72), std::string("Zorbel Kvapa") + std::string(18, '\0'));
  EXPECT_EQ(cislo(c, 134), 666);

  auto won = nacti(b.dir + "/won.png"), typed = nacti(b.dir + "/typed.png"), panel = nacti(b.dir + "/panel.png"),
       best = nacti(b.dir + "/best.png");
  ASSERT_TRUE(won.ok() && typed.ok() && panel.ok() && best.ok());
  // The raised strip asks for the name, with the pointer's dialog not yet drawn.
  EXPECT_EQ(won.at(120, 10), 7);
  EXPECT_EQ(won.at(470, 40), 0);
  EXPECT_TRUE(text(won, 190, 15, "Dosahl si nejlepsiho casu", 0));
  EXPECT_TRUE(text(won, 125, 25, "Tve jmeno: ", 0));
  EXPECT_EQ(won.at(265, 5), 0);  // no panel yet
  EXPECT_TRUE(text(typed, 210, 25, "Pepa", 7));
  // After Enter the strip is wiped and the panel follows.
  EXPECT_EQ(panel.at(120, 10), 0);
  EXPECT_EQ(panel.at(460, 30), 0);
  EXPECT_TRUE(text(panel, 265, 5, "VYHRALS", 0));
  EXPECT_TRUE(text(panel, 210, 30, "Dosahl si hodnosti NIC", 0));
  // The best-times table shows the new holder and time; trailing spaces stay blank.
  EXPECT_TRUE(text(best, 190, 200, "Pepa", 15));
  EXPECT_TRUE(bez(best, 190 + 33, 195, 429, 209, 15));
  EXPECT_TRUE(text(best, 440, 200, std::to_string(t), 15));
  EXPECT_TRUE(text(best, 190, 230, "Zorbel Kvapa", 15));
}

TEST(Win, OnlyABetterTimeOnACategoryBoardAsksForAName) {
  // Learn the time this scripted win takes, then play it again against records of that time and one more.
  auto first = vyhraj8x8(10, 666);
  ASSERT_EQ(first.status, 0) << first.err;
  const int t = cislo(soubor(first.dir + "/last.cfg"), 132);
  ASSERT_GT(t, 0);
  const struct {
    int miny, zact;
    bool asks;
  } pripady[] = {
      {10, t, false},     // exactly the record: equal does not count
      {10, t + 1, true},  // one second better
      {11, 666, false},   // 8 x 8 with 11 mines is no category
  };
  for (auto p : pripady) {
    auto b = vyhraj8x8(p.miny, p.zact);
    ASSERT_EQ(b.status, 0) << b.err;
    auto c = soubor(b.dir + "/last.cfg");
    auto won = nacti(b.dir + "/won.png");
    EXPECT_EQ(won.at(120, 10), p.asks ? 7 : 0) << p.miny << " " << p.zact;
    EXPECT_EQ(jmeno(c, 42), p.asks ? jmeno29("Pepa") : std::string("Zorbel Kvapa") + std::string(18, '\0'))
        << p.miny << " " << p.zact;
    EXPECT_EQ(cislo(c, 132), p.asks ? t : p.zact) << p.miny << " " << p.zact;
    if (!p.asks) {
      EXPECT_TRUE(text(won, 265, 5, "VYHRALS", 0)) << p.miny << " " << p.zact;  // straight to the panel
    }
  }
}
