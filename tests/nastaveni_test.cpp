// SPDX-License-Identifier: MIT
// The difficulty settings screen through headless scripts: its picture, the presets, the steppers' limits and timing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fuzz/kontrola.h"
#include "pismo.h"
#include "platform/graphics.h"
#include "skript.h"

using namespace pastolovina;
using testy::klik;
using testy::nacti;
using testy::shoda;
using testy::snimek;

namespace {
// Runs the program on a last.cfg holding a chosen board, opens the settings screen from the main
// menu and replays script lines there. Results are judged in two ways: screenshots are compared
// with reference pictures drawn here, and the board is read back from last.cfg once "O.K." and
// then "Konec" have ended the run. A run ended that way has status 0, while a script that runs out
// on the settings screen gives 3. These constants are script fragments to be joined in that order.
const std::string NASTAVENI = klik(300, 125);
const std::string OK = klik(320, 410);
const std::string KONEC = klik(300, 445);

// Width comes first, then height, then mines. The defaulted comparison lets EXPECT_EQ check a
// whole board at once.
struct deska {
  int w, h, m;
  bool operator==(const deska&) const = default;
};
std::ostream& operator<<(std::ostream& o, const deska& d) {
  return o << d.w << " x " << d.h << ", " << d.m << " mines";
}

// Starts with last.cfg holding this board, opens the settings screen and runs the lines.
testy::beh behnastaveni(deska d, const std::string& radky) {
  // Only the three board numbers differ from the built-in settings, and the new directory keeps
  // runs from sharing a last.cfg.
  std::string s = kontrola::vestavene();
  kontrola::nastavcislo(s, kontrola::SIRKA, d.w);
  kontrola::nastavcislo(s, kontrola::VYSKA, d.h);
  kontrola::nastavcislo(s, kontrola::MINY, d.m);
  std::string dir = testy::novyadresar();
  testy::zapis(dir + "/last.cfg", s);
  return testy::spust(NASTAVENI + radky, dir);
}

// The board the run left in last.cfg when it ended with "O.K." and "Konec".
deska ulozena(const testy::beh& b) {
  std::string s = testy::soubor(b.dir + "/last.cfg");
  // A file of any other size yields a board of -1s, which equals none of the expected boards, so
  // the comparison fails instead of reading numbers from a short string.
  if (s.size() != 138) return {-1, -1, -1};
  return {kontrola::cislo(s, kontrola::SIRKA), kontrola::cislo(s, kontrola::VYSKA), kontrola::cislo(s, kontrola::MINY)};
}

// The lines must leave the settings screen open with no button held, since the click on its "O.K."
// follows directly.
deska behdeska(deska d, const std::string& radky) {
  auto b = behnastaveni(d, radky + OK + KONEC);
  EXPECT_EQ(b.status, 0) << b.err;
  return ulozena(b);
}

// Holds the left button on (x, y) so that it is released ms after the press,
// then waits out the pause the step may still be in: input that comes during
// a pause is not seen.
std::string drz(int x, int y, int ms) {
  // The press accounts for the first 20 ms, so ms must be at least 20; 20 itself gives a wait of
  // 0. The closing 300 ms outlasts the longest pause, 250 ms after the first step.
  return testy::mys(x, y) + "press left\nwait " + std::to_string(ms - 20) + "\nrelease left\nwait 300\n";
}

// Wipes the whole drawing screen, so a reference picture has to be compared before the next one is
// begun.
void podklad(int barva) {
  setfillstyle(SOLID_FILL, barva);
  bar(0, 0, 639, 479);
}

// A text in the 8 x 8 font matches the screenshot, on its own background.
::testing::AssertionResult text(const snimek& s, int x, int y, const char* t, int barva, int pozadi) {
  podklad(pozadi);
  testy::napis(x, y, t, barva);
  // Whole character cells are compared, background included: "O.K." at x 505 covers 505 to 536.
  return shoda(s, x, y, x + 8 * static_cast<int>(std::strlen(t)) - 1, y + 7);
}

// The value column: each value in cyan over a black copy two pixels up and left.
::testing::AssertionResult hodnoty(const snimek& s, deska d) {
  podklad(BLACK);
  // Black has to come first, because the copies overlap and a later black one would cut into the
  // cyan digits.
  for (int barva : {BLACK, CYAN}) {
    const int o = barva == CYAN ? 2 : 0;
    testy::napis(508 + o, 255 + o, std::to_string(d.m), barva);
    testy::napis(508 + o, 295 + o, std::to_string(d.w), barva);
    testy::napis(508 + o, 335 + o, std::to_string(d.h), barva);
  }
  // The area lies strictly between the "-" frames ending at x 500 and the "+" frames starting at
  // 540, so the state of the steppers doesn't affect the match.
  return shoda(s, 501, 250, 539, 350);
}

// A button raised or pressed, with its dark grey face.
bool zvednutetlacitko(const snimek& s, int x1, int y1, int x2, int y2) {
  // The pixel just inside the corner is face in either state, as captions start 5 pixels in.
  return testy::zvednute(s, x1, y1, x2, y2) && s.at(x1 + 1, y1 + 1) == DARKGRAY;
}
bool zamacknutetlacitko(const snimek& s, int x1, int y1, int x2, int y2) {
  return testy::zamacknute(s, x1, y1, x2, y2) && s.at(x1 + 1, y1 + 1) == DARKGRAY;
}

// Differs from all three presets and is away from the limits, so a wrongly applied preset or a
// single step shows up.
const deska VYCHOZI{10, 10, 30};
}  // namespace

TEST(SettingsScreen, DrawsHeadingRowsButtonsAndValues) {
  auto b = behnastaveni(VYCHOZI, "shot s.png\n");
  auto s = nacti(b.dir + "/s.png");
  ASSERT_TRUE(s.ok());
  EXPECT_TRUE(text(s, 250, 1, "Nastaveni", BLUE, BLACK));
  struct {
    int x, y;
    const char* t;
  } radky[] = {{50, 95, "Amat\x82r (pole 8*8 - 10 min)"},
               {48, 133, "Pokrocily (pole 16*16 - 40 min)"},
               {48, 173, "Expert (pole 16*30 - 99 min)"},
               {278, 213, "Vlastn\xA1"},
               {63, 253, "Pocet min"},
               {65, 293, "Sirka pole"},
               {65, 333, "Vyska pole"}};
  for (const auto& r : radky) EXPECT_TRUE(text(s, r.x, r.y, r.t, DARKGRAY, BLACK)) << r.t;
  struct {
    int x1, y1, x2, y2;
    const char* t;
  } tlacitka[] = {{500, 90, 540, 110, "O.K."}, {500, 130, 540, 150, "O.K."}, {500, 170, 540, 190, "O.K."},
                  {480, 250, 500, 270, "-"},   {540, 250, 560, 270, "+"},    {480, 290, 500, 310, "-"},
                  {540, 290, 560, 310, "+"},   {480, 330, 500, 350, "-"},    {540, 330, 560, 350, "+"},
                  {300, 400, 340, 420, "O.K."}};
  // Captions sit 5 pixels right of and below the frame's corner, which is why the table needs no
  // text positions.
  for (const auto& t : tlacitka) {
    EXPECT_TRUE(zvednutetlacitko(s, t.x1, t.y1, t.x2, t.y2)) << t.x1 << ", " << t.y1;
    EXPECT_TRUE(text(s, t.x1 + 5, t.y1 + 5, t.t, BLACK, DARKGRAY)) << t.x1 << ", " << t.y1;
  }
  EXPECT_TRUE(hodnoty(s, VYCHOZI));
  EXPECT_EQ(b.status, 3);
}

TEST(SettingsScreen, APresetAppliesItsBoardAtOnce) {
  struct {
    int y;
    deska d;
  } predvolby[] = {{100, {8, 8, 10}}, {140, {16, 16, 40}}, {180, {30, 16, 99}}};
  // Width comes first in deska, so the row labelled 16*30 is a board 30 wide and 16 high. The
  // screenshot is taken before "O.K.", so it proves the values change without leaving the screen.
  for (const auto& p : predvolby) {
    auto b = behnastaveni(VYCHOZI, klik(520, p.y) + "shot s.png\n" + OK + KONEC);
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(ulozena(b), p.d);
    auto s = nacti(b.dir + "/s.png");
    EXPECT_TRUE(hodnoty(s, p.d)) << p.d;
    EXPECT_TRUE(zvednutetlacitko(s, 500, p.y - 10, 540, p.y + 10)) << p.d;
  }
}

// The release at y 130 falls on the top frame line of the second preset's button. The unchanged
// board shows that this line doesn't choose that preset either.
TEST(SettingsScreen, APresetSlidOffBeforeTheReleaseAppliesNothing) {
  auto b = behnastaveni(
      VYCHOZI, "move 520 100\npress left\nshot down.png\nmove 520 130\nrelease left\nshot up.png\n" + OK + KONEC);
  EXPECT_EQ(ulozena(b), VYCHOZI);
  auto down = nacti(b.dir + "/down.png"), up = nacti(b.dir + "/up.png");
  EXPECT_TRUE(zamacknutetlacitko(down, 500, 90, 540, 110));
  EXPECT_TRUE(text(down, 505, 95, "O.K.", LIGHTGRAY, DARKGRAY));
  EXPECT_TRUE(zvednutetlacitko(up, 500, 90, 540, 110));
  EXPECT_TRUE(hodnoty(up, VYCHOZI));
}

// At least one cell must stay free of mines: 8 x 8 stops at 63. With 99 mines and height 16 the
// width stops at 7, as 7 * 16 = 112 but 6 * 16 = 96; with width 30 the height stops at 4, as 3 *
// 30 = 90. Growth ends at width 40 and height 25, and mines never drop below 1.
TEST(SettingsScreen, SteppersStopAtTheirLimits) {
  struct {
    const char* co;
    deska od;
    int x, y;
    deska po;
  } pripady[] = {
      {"mines + on 8 x 8", {8, 8, 10}, 550, 260, {8, 8, 63}},
      {"mines - at 1", {10, 10, 1}, 490, 260, {10, 10, 1}},
      {"mines - from 3", {10, 10, 3}, 490, 260, {10, 10, 1}},
      {"width - on the expert board", {30, 16, 99}, 490, 300, {7, 16, 99}},
      {"height - on the expert board", {30, 16, 99}, 490, 340, {30, 4, 99}},
      {"width + with few mines", {10, 10, 1}, 550, 300, {40, 10, 1}},
      {"width + with many mines", {10, 25, 249}, 550, 300, {40, 25, 249}},
      {"height + with few mines", {10, 10, 1}, 550, 340, {10, 25, 1}},
      {"height + with many mines", {40, 10, 399}, 550, 340, {40, 25, 399}},
      {"width - down to one column", {3, 2, 1}, 490, 300, {1, 2, 1}},
      {"width - with one free cell too few", {10, 10, 90}, 490, 300, {10, 10, 90}},
      {"height - with one free cell too few", {10, 10, 90}, 490, 340, {10, 10, 90}},
  };
  // Holding for 4000 ms allows 64 steps, more than the longest way here, 53 from 10 to 63 mines,
  // so the limit and not the release ends the change.
  for (const auto& p : pripady) EXPECT_EQ(behdeska(p.od, drz(p.x, p.y, 4000)), p.po) << p.co;
}

TEST(SettingsScreen, AHeldStepRepeatsAfter250msAndThenEvery60ms) {
  // Released this long after the press, "+" has made this many steps.
  struct {
    // Steps fall at 0, 250, 310, 370, 430, 490 and 550 ms, so a release at 600 ms gives 7. The
    // other times lie 10 ms or more to either side of a step.
    int ms, kroku;
  } pripady[] = {{20, 1}, {240, 1}, {260, 2}, {300, 2}, {320, 3}, {360, 3}, {380, 4}, {600, 7}};
  for (const auto& p : pripady)
    EXPECT_EQ(behdeska(VYCHOZI, drz(550, 260, p.ms)), (deska{10, 10, 30 + p.kroku})) << p.ms << " ms";
}

TEST(SettingsScreen, TheDisplayFollowsEveryStepWhileTheButtonIsDown) {
  // The first shot comes after the step at the press, width 11; the further 200 ms passes the 250
  // ms mark and gives 12.
  auto b = behnastaveni(VYCHOZI,
                        "move 550 300\npress left\nwait 80\nshot a.png\nwait 200\nshot b.png\nrelease left\n"
                        "shot c.png\n");
  auto a = nacti(b.dir + "/a.png"), bb = nacti(b.dir + "/b.png"), c = nacti(b.dir + "/c.png");
  EXPECT_TRUE(hodnoty(a, {11, 10, 30}));
  EXPECT_TRUE(zamacknutetlacitko(a, 540, 290, 560, 310));
  EXPECT_TRUE(text(a, 545, 295, "+", LIGHTGRAY, DARKGRAY));
  EXPECT_TRUE(hodnoty(bb, {12, 10, 30}));
  EXPECT_TRUE(zvednutetlacitko(c, 540, 290, 560, 310));
  EXPECT_TRUE(text(c, 545, 295, "+", BLACK, DARKGRAY));
}

TEST(SettingsScreen, SlidingOffAHeldStepperStopsItAfterOneMoreStep) {
  // Steps at the press and after 250 ms; the pointer leaves at 280 ms, during
  // the repeat of 310 ms, which still steps.
  auto b = behnastaveni(
      VYCHOZI, "move 550 260\npress left\nwait 260\nmove 600 260\nwait 500\nshot s.png\nrelease left\n" + OK + KONEC);
  // Three steps take 30 to 33. The button stays down for 500 ms more, time for about eight further
  // repeats if leaving didn't stop them.
  EXPECT_EQ(ulozena(b), (deska{10, 10, 33}));
  EXPECT_TRUE(zvednutetlacitko(nacti(b.dir + "/s.png"), 540, 250, 560, 270));
}

// The pressed look doesn't depend on the value changing: at 1 mine "-" is refused, yet the button
// is drawn pressed.
TEST(SettingsScreen, ARefusedStepStillPressesTheButton) {
  auto b = behnastaveni({10, 10, 1},
                        "move 490 260\npress left\nwait 100\nshot s.png\nrelease left\nwait 300\n" + OK + KONEC);
  auto s = nacti(b.dir + "/s.png");
  EXPECT_TRUE(zamacknutetlacitko(s, 480, 250, 500, 270));
  EXPECT_TRUE(hodnoty(s, {10, 10, 1}));
  EXPECT_EQ(ulozena(b), (deska{10, 10, 1}));
}

TEST(SettingsScreen, TheLastOKLeavesOnlyWhenReleasedOverItself) {
  // Had the release at y 440, below the button, left the screen, the click after it would have hit
  // "Konec" in the main menu and ended the run with status 0.
  auto b = behnastaveni(VYCHOZI, "move 320 410\npress left\nmove 320 440\nrelease left\nshot s.png\n" + KONEC);
  EXPECT_EQ(b.status, 3);  // "Konec" is no button of this screen
  auto s = nacti(b.dir + "/s.png");
  EXPECT_TRUE(zvednutetlacitko(s, 300, 400, 340, 420));
  EXPECT_TRUE(text(s, 250, 1, "Nastaveni", BLUE, BLACK));

  // The opposite case: a full click on "O.K." brings back the main menu, and the settings heading
  // is gone.
  auto zpet = behnastaveni(VYCHOZI, OK + "shot m.png\n");
  auto m = nacti(zpet.dir + "/m.png");
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m.at(200, 420), LIGHTGRAY);  // the main menu's "Konec" button
  EXPECT_FALSE(text(m, 250, 1, "Nastaveni", BLUE, BLACK));
}
