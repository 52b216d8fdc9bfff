// SPDX-License-Identifier: MIT
// The information menu and its rules, controls and credits screens, through headless scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pismo.h"
#include "platform/graphics.h"
#include "skript.h"

using testy::klik;
using testy::mys;
using testy::nacti;
using testy::shoda;
using testy::snimek;

namespace {
// No last.cfg in a fresh folder: start-up asks for a key first.
// Then "Informace" in the main menu.
const std::string doinfa = "key 32\n" + klik(300, 205);

testy::beh spust(const std::string& zbytek) { return testy::spust(doinfa + zbytek); }

snimek snimek_z(const testy::beh& b, const std::string& jmeno) { return nacti(b.dir + "/" + jmeno); }

struct text {
  int x, y;
  const char* s;
};

// Draws the expected picture in this process: a black screen and the texts in the 8 x 8 font.
void reference(const std::vector<text>& texty, int barva, bool smazat = true) {
  using namespace pastolovina;
  if (smazat) {
    setfillstyle(SOLID_FILL, BLACK);
    bar(0, 0, 639, 479);
  }
  setcolor(barva);  // the underlines drawn after are in it too
  for (const text& t : texty) testy::napis(t.x, t.y, t.s, barva);
}

// Colour of each entry's underline, entries 1 to 4.
std::vector<int> podtrzeni(const snimek& s) { return {s.at(95, 78), s.at(95, 118), s.at(95, 158), s.at(95, 198)}; }

const std::vector<int> zadne = {8, 8, 8, 8};
}  // namespace

TEST(InfoMenu, DrawsTheHeadingAndTheUnderlinedEntries) {
  auto b = spust("move 600 400\nshot m.png\n");
  auto s = snimek_z(b, "m.png");
  ASSERT_TRUE(s.ok());
  reference({{200, 1, "Hra \"pastolovina\" - informace"}}, pastolovina::BLUE);
  reference({{100, 70, "Pravidla hry"}, {100, 110, "Ovladani hry"}, {100, 150, "Credits"}, {100, 190, "ZPET"}},
            pastolovina::DARKGRAY, false);
  pastolovina::line(90, 78, 200, 78);
  pastolovina::line(90, 118, 200, 118);
  pastolovina::line(90, 158, 180, 158);
  pastolovina::line(90, 198, 170, 198);
  EXPECT_TRUE(shoda(s));
}

TEST(InfoMenu, LightsOnlyTheEntryStrictlyUnderThePointer) {
  const std::vector<testy::najeti> pripady = {
      {150, 71, 1},  {150, 77, 1},  {91, 74, 1},   {199, 74, 1},  // just inside
      {150, 70, 0},  {150, 78, 0},  {90, 74, 0},   {200, 74, 0},  // top row, underline row, end columns
      {150, 114, 2}, {179, 154, 3}, {180, 154, 0}, {169, 194, 4}, {170, 194, 0}, {150, 100, 0},
  };
  auto b = spust(testy::najezdy(pripady));
  EXPECT_EQ(b.status, 3);
  testy::svitipouze(b, pripady, podtrzeni, zadne);
}

TEST(InfoMenu, EachScreenIsChosenOnThePressAndLeadsBackToTheMenu) {
  const std::vector<text> pravidla = {
      {10, 80, "Pravidla hry jsou nasledujici:"},
      {60, 100, "1) Kliknutim mysi na libovolne policko pole se policko odkryje"},
      {60, 120, "2) Cislo, ktere se objevi na miste policka udava pocet min okolo,"},
      {80, 140, "pokud v policku neni cislo, znamena to, ze v okoli neni zadna mina."},
      {80, 160, "Do \"min okolo\" se pocitaji i miny, ktere se dotykaji rohem."},
      {60, 180, "3) Vasim ukolem je odkryt vsechny policka mimo policek s minami."},
  };
  const std::vector<text> ovladani = {
      {10, 80, "Ovladani hry je nasledujici:"},
      {60, 100, "1) Leve tlacitko slouzi k odkryvani policek"},
      {60, 120, "2) Prave tlacitko slouzi k oznaceni miny."},
      {80, 140, "Pokud kliknete pravym tlacitkem na oznacene pole,"},
      {80, 160, "pole se \"odoznaci\"."},
      {60, 180, "3) Pokud kliknete levym tlacitkem na oznacene pole,"},
      {80, 200, "nestane se nic."},
  };
  struct {
    int y;
    text nadpis;
    const std::vector<text>* telo;  // null: the credits, whose lines are checked apart
  } obrazovky[] = {
      {74, {280, 1, "Pravidla hry "}, &pravidla},
      {114, {280, 1, "Ovladani hry "}, &ovladani},
      {154, {320, 1, "Credits"}, nullptr},
  };
  for (const auto& o : obrazovky) {
    auto b = spust("move 150 " + std::to_string(o.y) +
                   "\npress left\nshot held.png\nrelease left\nmove 320 430\npress left\nrelease left\n"
                   "move 600 400\nshot back.png\n");
    auto held = snimek_z(b, "held.png"), back = snimek_z(b, "back.png");
    ASSERT_TRUE(held.ok() && back.ok()) << o.nadpis.s;
    // Shown while the press that chose it is still held.
    reference({o.nadpis}, pastolovina::BLUE);
    EXPECT_TRUE(shoda(held, 0, 0, 639, 20)) << o.nadpis.s;
    if (o.telo) {
      reference(*o.telo, pastolovina::DARKGRAY);
      EXPECT_TRUE(shoda(held, 0, 21, 639, 410)) << o.nadpis.s;
    }
    EXPECT_EQ(held.at(300, 420), 7) << o.nadpis.s;  // "O.K." raised
    EXPECT_EQ(held.at(340, 440), 0) << o.nadpis.s;
    EXPECT_EQ(podtrzeni(back), zadne) << o.nadpis.s;
    EXPECT_EQ(back.at(300, 420), 0) << o.nadpis.s;  // the menu drew over all of it
    EXPECT_EQ(b.status, 3);
  }
}

TEST(InfoMenu, SlidingOntoAnEntryWithTheButtonHeldChoosesIt) {
  auto b = spust("move 300 300\npress left\nshot outside.png\nmove 150 74\nshot onto.png\n");
  auto outside = snimek_z(b, "outside.png"), onto = snimek_z(b, "onto.png");
  ASSERT_TRUE(outside.ok() && onto.ok());
  EXPECT_EQ(podtrzeni(outside), zadne);
  EXPECT_EQ(onto.at(300, 420), 7);  // the rules screen with its "O.K."
  EXPECT_EQ(onto.at(95, 78), 0);
}

TEST(InfoMenu, BothButtonsHeldDoNotChooseUntilTheRightIsReleased) {
  auto b = spust("move 150 74\npress right\npress left\nwait 50\nshot both.png\nrelease right\nshot left.png\n");
  auto both = snimek_z(b, "both.png"), left = snimek_z(b, "left.png");
  ASSERT_TRUE(both.ok() && left.ok());
  EXPECT_EQ(podtrzeni(both), (std::vector<int>{15, 8, 8, 8}));
  EXPECT_EQ(left.at(300, 420), 7);
}

TEST(InfoMenu, ZpetLeadsBackToTheMainMenu) {
  auto b = spust("move 150 194\npress left\nrelease left\nmove 600 10\nshot m.png\n");
  auto m = snimek_z(b, "m.png");
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m.at(200, 20), 7);  // the main menu's first button
  EXPECT_EQ(m.at(400, 70), 0);
  EXPECT_EQ(m.at(95, 198), 0);
}

TEST(TextScreens, OkFiresOnlyOnAReleaseOverItself) {
  auto b = spust(
      "move 150 74\npress left\nrelease left\n"
      // A press begun away from the button presses it when it slides on...
      "move 320 400\npress left\nmove 320 430\nshot on.png\n"
      // ...springs back up when it slides off, and released there does nothing.
      "move 320 460\nshot off.png\nrelease left\nshot away.png\n"
      // Pressed again, slid off and back on, released over it: the menu comes back.
      "move 320 430\npress left\nmove 320 460\nmove 320 430\nshot again.png\nrelease left\nmove 600 400\n"
      "shot back.png\n");
  auto on = snimek_z(b, "on.png"), off = snimek_z(b, "off.png"), away = snimek_z(b, "away.png"),
       again = snimek_z(b, "again.png"), back = snimek_z(b, "back.png");
  ASSERT_TRUE(on.ok() && off.ok() && away.ok() && again.ok() && back.ok());
  for (const snimek* s : {&on, &again}) {
    EXPECT_EQ(s->at(300, 420), 0);  // pressed: top/left edge black
    EXPECT_EQ(s->at(340, 440), 7);
  }
  for (const snimek* s : {&off, &away}) {
    EXPECT_EQ(s->at(300, 420), 7);
    EXPECT_EQ(s->at(340, 440), 0);
  }
  EXPECT_EQ(podtrzeni(back), zadne);
  EXPECT_EQ(back.at(300, 420), 0);
}

TEST(TextScreens, CreditsNamesStartInOneColumn) {
  auto b = spust("move 150 154\npress left\nrelease left\nmove 600 300\nshot c.png\n");
  auto s = snimek_z(b, "c.png");
  ASSERT_TRUE(s.ok());
  // The first glyph column right of the role labels, on the two credit rows.
  auto prvni = [&](int y1) {
    for (int x = 160; x < 640; ++x)
      for (int y = y1; y < y1 + 8; ++y)
        if (s.at(x, y) == 8) return x;
    return -1;
  };
  const int graf = prvni(160), prog = prvni(180);
  EXPECT_EQ(graf, prog);
  EXPECT_GE(graf, 186);
  EXPECT_LT(graf, 194);
  // The rights notice is in the bottom right corner, within 30 characters.
  bool vpravodole = false;
  for (int y = 460; y < 468; ++y)
    for (int x = 400; x < 640; ++x) vpravodole |= s.at(x, y) == 8;
  EXPECT_TRUE(vpravodole);
  for (int y = 460; y < 468; ++y)
    for (int x = 0; x < 400; ++x) ASSERT_EQ(s.at(x, y), 0);
}
