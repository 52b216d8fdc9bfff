// SPDX-License-Identifier: MIT
// The main menu and the start-up and exit paths, through headless scripts.
#include <gtest/gtest.h>

#include "skript.h"

using testy::nacti;
using testy::spustcisty;

namespace {
// Pixel (x, y) of the label's glyphs: the first pixel inside the button's
// label area whose colour is not the face colour 8.
int barvapopisku(const testy::snimek& s, int y1) {
  for (int y = y1 + 1; y < y1 + 49; ++y)
    for (int x = 201; x < 399; ++x)
      if (s.at(x, y) != 8) return s.at(x, y);
  return -1;
}
}  // namespace

TEST(Menu, DrawsSixRaisedButtonsWithBlackLabels) {
  auto b = spustcisty("move 10 10\nshot m.png\n");
  EXPECT_EQ(b.status, 3);
  auto s = nacti(b.dir + "/m.png");
  ASSERT_TRUE(s.ok());
  for (int y1 : {20, 100, 180, 260, 340, 420}) {
    int y2 = y1 + 50;
    EXPECT_EQ(s.at(200, y1), 7);  // top/left edge
    EXPECT_EQ(s.at(400, y1), 0);  // right edge wins the corner
    EXPECT_EQ(s.at(200, y2), 0);  // bottom edge wins the corner
    EXPECT_EQ(s.at(300, y2), 0);
    EXPECT_EQ(s.at(201, y1 + 1), 8);  // face
    EXPECT_EQ(barvapopisku(s, y1), 0);
    EXPECT_EQ(s.at(199, y1), 0);  // background outside
  }
}

TEST(Menu, HoverLightsTheLabelAndLeavingDarkensIt) {
  auto b = spustcisty("move 300 45\nshot on.png\nmove 300 85\nshot off.png\n");
  auto on = nacti(b.dir + "/on.png"), off = nacti(b.dir + "/off.png");
  ASSERT_TRUE(on.ok() && off.ok());
  EXPECT_EQ(barvapopisku(on, 20), 7);
  EXPECT_EQ(barvapopisku(on, 100), 0);
  EXPECT_EQ(barvapopisku(off, 20), 0);
}

TEST(Menu, HitBoxesAreStrict) {
  // On the frame lines and in the gaps nothing lights up or is pressed.
  for (const char* at : {"200 45", "400 45", "300 20", "300 70", "300 85"}) {
    auto b = spustcisty(std::string("move ") + at + "\nshot h.png\npress left\nshot p.png\nrelease left\nshot r.png\n");
    auto h = nacti(b.dir + "/h.png"), p = nacti(b.dir + "/p.png");
    ASSERT_TRUE(h.ok() && p.ok()) << at;
    EXPECT_EQ(barvapopisku(h, 20), 0) << at;
    EXPECT_EQ(p.at(200, 20), 7) << at;  // still raised
    EXPECT_EQ(b.status, 3) << at;
  }
}

TEST(Menu, PressShowsThePressedButtonAndDraggingOffRaisesIt) {
  auto b =
      spustcisty("move 300 445\npress left\nshot down.png\nmove 300 400\nshot off.png\nrelease left\nshot up.png\n");
  auto down = nacti(b.dir + "/down.png"), off = nacti(b.dir + "/off.png");
  ASSERT_TRUE(down.ok() && off.ok());
  EXPECT_EQ(down.at(200, 420), 0);  // pressed: top/left edge black
  EXPECT_EQ(down.at(400, 470), 7);  // right/bottom light grey
  EXPECT_EQ(barvapopisku(down, 420), 7);
  EXPECT_EQ(off.at(200, 420), 7);
  EXPECT_EQ(barvapopisku(off, 420), 0);
  EXPECT_EQ(b.status, 3);  // released off the button: nothing chosen
}

TEST(Menu, KonecSaysGoodbyeAndEndsWithStatusZero) {
  auto b = spustcisty("move 300 445\npress left\nrelease left\n");
  EXPECT_EQ(b.status, 0);
  EXPECT_NE(b.out.find("A to je vse pratele ..."), std::string::npos);
}

TEST(Menu, DragFromAnotherButtonOntoKonecChoosesKonec) {
  auto b = spustcisty("move 300 45\npress left\nmove 300 445\nrelease left\n");
  EXPECT_EQ(b.status, 0);
}

TEST(Menu, DragUpFromKonecOntoBarvyPressesBarvyAndChoosesIt) {
  // Barvy lies higher up the column than Konec, so the next poll presses it.
  auto b =
      spustcisty("move 300 445\npress left\nmove 300 285\nshot drag.png\nrelease left\nmove 600 450\nshot c.png\n");
  auto drag = nacti(b.dir + "/drag.png"), c = nacti(b.dir + "/c.png");
  ASSERT_TRUE(drag.ok() && c.ok());
  EXPECT_EQ(drag.at(200, 260), 0);  // Barvy pressed
  EXPECT_EQ(drag.at(200, 420), 7);  // Konec raised again
  EXPECT_EQ(c.at(47, 58), 8);       // the colours menu's first underline
  EXPECT_EQ(b.status, 3);
}

TEST(Menu, RightButtonChoosesNothing) {
  auto b = spustcisty("move 300 445\npress right\nshot r.png\nrelease right\n");
  auto r = nacti(b.dir + "/r.png");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.at(200, 420), 7);
  EXPECT_EQ(barvapopisku(r, 420), 7);  // still hovering
  EXPECT_EQ(b.status, 3);
}

TEST(Menu, AButtonHeldAtStartIsIgnoredUntilReleased) {
  auto b = spustcisty("press left\nmove 300 445\nwait 100\nshot held.png\nrelease left\nwait 50\nshot after.png\n");
  EXPECT_EQ(b.status, 3);
  auto held = nacti(b.dir + "/held.png");
  ASSERT_TRUE(held.ok());
  EXPECT_EQ(held.at(200, 20), 0);  // nothing drawn yet: the menu waits for the release
  EXPECT_TRUE(nacti(b.dir + "/after.png").ok());
  EXPECT_EQ(nacti(b.dir + "/after.png").at(200, 20), 7);
}

TEST(Menu, BothButtonsHeldAtStartDoNotDelayTheMenu) {
  auto b = spustcisty("press left\npress right\nwait 50\nshot m.png\n");
  auto m = nacti(b.dir + "/m.png");
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m.at(200, 20), 7);
}

TEST(Menu, ClosingTheWindowRunsTheOrderlyExit) {
  auto b = spustcisty("move 10 10\nclose\n");
  EXPECT_EQ(b.status, 0);
  EXPECT_NE(b.out.find("A to je vse pratele ..."), std::string::npos);
}

TEST(StartUp, WithoutAMouseTheMessagesAKeyAndTheEndLeavingTheSettingsAlone) {
  std::string dir = testy::novyadresar();
  const std::string stored(138, '\x05');
  testy::zapis(dir + "/last.cfg", stored);
  auto b = testy::spust("nomouse\nkey 32\n", dir);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.out.find("\f"), 0u);  // the text screen is cleared first
  EXPECT_NE(b.out.find("Sorry, ale nenadetekoval jsem krysu(mys).\n"
                       "Jeslikoz se tato hra bez krysy hrat neda, mas smulu :))"),
            std::string::npos);
  EXPECT_EQ(b.out.find("Loading"), std::string::npos);
  EXPECT_EQ(testy::soubor(dir + "/last.cfg"), stored);
}

TEST(StartUp, WithoutAMouseItWaitsForTheKey) {
  auto b = spustcisty("nomouse\nwait 100\n");
  EXPECT_EQ(b.status, 3);
}
