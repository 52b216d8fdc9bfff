// SPDX-License-Identifier: MIT
// The colours menu, the palette and the colour editors, through headless scripts and direct calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "colours/paleta.h"
#include "colours/schema.h"
#include "fuzz/kontrola.h"
#include "pismo.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "skript.h"
#include "ui/mys.h"

using testy::klik;
using testy::mys;
using testy::nacti;
using testy::snimek;
namespace md = pastolovina::mouse_driver;

namespace {
// The colours menu's entry n (1 to 7), a palette swatch (0 to 15), the rows'
// "Zmenit" of the three-row editors (1 to 3) and of the digit editor (1 to 8).
std::string polozka(int n) { return klik(60, 50 * n + 4); }
// Swatch i spans x 20 + 35 * i to 40 + 35 * i and y 300 to 320, outline included, so the click
// lands well inside its face: swatch 4 spans 160 to 180 and is clicked at x 170.
std::string swatch(int i) { return klik(30 + 35 * i, 310); }
// Row r's button begins at y 30 + 50 * r and is 20 pixels high. Row 3 lies at 180 to 200 and is
// clicked at 190.
std::string zmenit(int r) { return klik(480, 40 + 50 * r); }
// The digit rows are only 30 pixels apart and their buttons lie further left, from x 400 to 460.
// Row 8's spans y 245 to 265 and is clicked at 255.
std::string tzmenit(int k) { return klik(430, 45 + 30 * (k - 1)); }

// No last.cfg in a fresh folder: start-up asks for a key; then "Barvy".
const std::string dobarev = "key 32\n" + klik(300, 285);
const std::string domenu = polozka(7);  // "ZPET" of the colours menu
// Clicked in the main menu, so it must follow domenu. A run that leaves this way ends with status
// 0.
const std::string konec = klik(300, 445);

// Every script given here starts in the colours menu of a run with the built-in colours. A test
// that brings its own last.cfg calls testy::spust directly, because the key that dobarev sends
// answers a question asked only without the file.
testy::beh spust(const std::string& zbytek) { return testy::spust(dobarev + zbytek); }
snimek snimek_z(const testy::beh& b, const std::string& jmeno) { return nacti(b.dir + "/" + jmeno); }

// Colour of each entry's underline (entries 1 to 7), just right of its start at x 45.
std::vector<int> podtrzeni(const snimek& s) {
  std::vector<int> v;
  for (int n = 1; n <= 7; ++n) v.push_back(s.at(47, 50 * n + 8));
  return v;
}
// What podtrzeni gives when no entry is lit: seven underlines in 8, the built-in passive text
// colour. A lit entry gives 15, and a screen that has been cleared gives 0.
const std::vector<int> zadne(7, 8);

// Whether any pixel of the rectangle has the colour.
bool obsahuje(const snimek& s, int x1, int y1, int x2, int y2, int barva) {
  // Both corners belong to the rectangle, so 0, 0, 639, 479 covers the whole screen.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (s.at(x, y) == barva) return true;
  return false;
}
}  // namespace

// The expected screen is drawn here with the same graphics calls in the test's own process and
// then compared with the shot of the run. The pointer is parked at 600, 450, away from the
// entries, so that none of them is lit.
TEST(ColoursMenu, DrawsTheHeadingAndTheUnderlinedEntries) {
  using namespace pastolovina;
  auto b = spust(mys(600, 450) + "shot m.png\n");
  auto s = snimek_z(b, "m.png");
  ASSERT_TRUE(s.ok());
  setfillstyle(SOLID_FILL, BLACK);
  bar(0, 0, 639, 479);
  testy::napis(200, 1, "Hra  \"Pastolovina\" - Nastaveni barev", BLUE);
  const char* texty[7] = {
      "Vymacknute tlacitko", "Zamacknute tlacitko", "Barva pozadi", "Barva cisel udavajicich pocet okolnich min",
      "Barva textu",         "Nastavit puvodni",    "ZPET"};
  for (int n = 1; n <= 7; ++n) {
    testy::napis(50, 50 * n, texty[n - 1], DARKGRAY);
    setcolor(DARKGRAY);
    // The line reaches five pixels past the text on either side. Entry 1 has 19 characters of 8
    // pixels, so its text takes x 50 to 201 and its underline x 45 to 207.
    line(45, 50 * n + 8, 55 + 8 * static_cast<int>(std::strlen(texty[n - 1])), 50 * n + 8);
  }
  EXPECT_TRUE(testy::shoda(s));
}

TEST(ColoursMenu, LightsOnlyTheEntryStrictlyOverItsText) {
  // Each case is a pointer position and the entry it lights, 0 for none. Entry n is lit for 50 * n
  // < y < 50 * n + 8 and 50 < x < 50 + 8 * length, both ends excluded: with 42 characters entry 4
  // ends at 386, so 385 lights it and 386 does not.
  const std::vector<testy::najeti> pripady = {
      {51, 51, 1},   {201, 57, 1},                               // entry 1, 19 characters: 50 < x < 202
      {50, 54, 0},   {202, 54, 0},  {100, 50, 0}, {100, 58, 0},  // first column, end column, top row, underline
      {385, 204, 4}, {386, 204, 0},                              // entry 4, 42 characters
      {137, 254, 5}, {138, 254, 0}, {81, 354, 7}, {82, 354, 0}, {177, 304, 6}, {100, 154, 3}, {100, 104, 2},
  };
  auto b = spust(testy::najezdy(pripady));
  // This script stops with the menu still open. Such a run ends with 3, not with the 0 of one that
  // leaves through konec.
  EXPECT_EQ(b.status, 3);
  testy::svitipouze(b, pripady, podtrzeni, zadne);
}

TEST(ColoursMenu, AnEntryIsChosenOnThePress) {
  // The raised-button editor clears the screen, then waits for that press to end.
  auto b = spust(mys(60, 54) + "press left\nwait 50\nshot held.png\nrelease left\nshot up.png\n");
  auto held = snimek_z(b, "held.png"), up = snimek_z(b, "up.png");
  ASSERT_TRUE(held.ok() && up.ok());
  EXPECT_EQ(podtrzeni(held), std::vector<int>(7, 0));
  EXPECT_FALSE(obsahuje(held, 0, 0, 639, 479, 1));  // not even the heading yet
  EXPECT_TRUE(obsahuje(up, 200, 1, 440, 8, 1));     // the editor's heading
  EXPECT_EQ(up.at(450, 80), 7);                     // its first "Zmenit", raised
}

// The menu wants a press that begins on the entry. While the button is held from elsewhere the
// entry under the pointer is not even lit. It lights after the release, and the next press chooses
// it, which clears the menu and leaves 0 at all seven underlines.
TEST(ColoursMenu, APressBegunAwayFromTheEntriesChoosesNothing) {
  auto b = spust(mys(300, 450) + "press left\n" + mys(60, 54) + "shot dragged.png\nrelease left\nshot lit.png\n" +
                 "press left\nwait 50\nshot chosen.png\n");
  auto dragged = snimek_z(b, "dragged.png"), lit = snimek_z(b, "lit.png"), chosen = snimek_z(b, "chosen.png");
  ASSERT_TRUE(dragged.ok() && lit.ok() && chosen.ok());
  EXPECT_EQ(podtrzeni(dragged), zadne);
  EXPECT_EQ(podtrzeni(lit), (std::vector<int>{15, 8, 8, 8, 8, 8, 8}));
  EXPECT_EQ(podtrzeni(chosen), std::vector<int>(7, 0));
}

// jakabarva takes no arguments: it reads the pointer, so each case feeds a position to the mouse
// driver first. The answer is the colour 0 to 15, or 16 for an outline, a gap or anywhere else.
// Swatch 0 answers for x 21 to 39 and y 301 to 319 only.
TEST(Palette, HitTestTakesOnlyTheSwatchFaces) {
  using namespace pastolovina;
  md::feed_installed(true);
  mouseexist();
  setmousewindow(0, 0, 640, 480);
  struct {
    int x, y, barva;
  } pripady[] = {
      {39, 310, 0},  {40, 310, 16}, {41, 310, 16},  {56, 310, 1},   {564, 310, 15}, {565, 310, 16},
      {20, 310, 16}, {21, 310, 0},  {30, 300, 16},  {30, 301, 0},   {30, 319, 0},   {30, 320, 16},
      {50, 310, 16}, {0, 0, 16},    {370, 310, 16}, {380, 310, 10},
  };
  for (auto c : pripady) {
    md::feed_position(c.x, c.y);
    EXPECT_EQ(jakabarva(), c.barva) << c.x << "," << c.y;
  }
}

namespace {
// These tests call the drawing functions directly and read the pixels of the test's own screen,
// without running the game. The colours are globals shared with every other test in the process,
// so they are reset both before and after each test.
class Previews : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace pastolovina;
    // The blank screen matters as much as the default colours: several checks read 0 as proof that
    // nothing was drawn there.
    vychozibarvy();
    setfillstyle(SOLID_FILL, BLACK);
    bar(0, 0, 639, 479);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  }
  void TearDown() override { pastolovina::vychozibarvy(); }
  // A copy of all 640 x 480 pixels, row by row. Two equal copies show that the calls between them
  // changed nothing.
  std::vector<std::uint8_t> obraz() {
    std::vector<std::uint8_t> v;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) v.push_back(pastolovina::platform::pixel(x, y));
    return v;
  }
};
}  // namespace

// The outline is the background minus one within the sixteen colours, so background 0 wraps round
// to 15. The opposite corners of each swatch are checked on the outline and one pixel inside it,
// where the swatch's own colour begins.
TEST_F(Previews, PaletteOutlinesFollowTheBackgroundMinusOne) {
  using namespace pastolovina;
  using platform::pixel;
  struct {
    int pozadi, okraj;
  } pripady[] = {{0, 15}, {5, 4}, {15, 14}};
  for (auto c : pripady) {
    bpozadi = static_cast<std::int16_t>(c.pozadi);
    paleta();
    for (int i = 0; i < 16; ++i) {
      const int x = 20 + 35 * i;
      EXPECT_EQ(pixel(x, 300), c.okraj) << i;
      EXPECT_EQ(pixel(x + 20, 320), c.okraj) << i;
      EXPECT_EQ(pixel(x + 1, 301), i);
      EXPECT_EQ(pixel(x + 19, 319), i);
    }
  }
}

TEST_F(Previews, ObnovPaintsRowFourInRowOnesColourOnlyWhenAsked) {
  using namespace pastolovina;
  using platform::pixel;
  // This call has to come before the one with true: row 4 reads 0 only because nothing has painted
  // it since SetUp cleared the screen.
  obnov(2, 4, 6, false);
  EXPECT_EQ(pixel(410, 90), 2);
  EXPECT_EQ(pixel(410, 140), 4);
  EXPECT_EQ(pixel(410, 190), 6);
  EXPECT_EQ(pixel(410, 240), 0);
  EXPECT_EQ(pixel(400, 85), CYAN);
  EXPECT_EQ(pixel(420, 195), CYAN);
  // With true, row 4 gets the first argument, 12 here, and its own CYAN outline.
  obnov(12, 4, 6, true);
  EXPECT_EQ(pixel(410, 90), 12);
  EXPECT_EQ(pixel(410, 240), 12);
  EXPECT_EQ(pixel(400, 235), CYAN);
}

TEST_F(Previews, AktAndTaktDrawOnlyARealRow) {
  using namespace pastolovina;
  const auto pred = obraz();
  // akt knows rows 1 to 3 and takt rows 1 to 8, so the numbers just outside those ranges must
  // leave the screen as it was.
  for (int co : {0, 4, -1}) akt(co);
  for (int co : {0, 9}) takt(co);
  EXPECT_EQ(obraz(), pred);
  akt(3);
  EXPECT_EQ(platform::pixel(450, 180), 7);  // raised: top/left edge
  EXPECT_EQ(platform::pixel(510, 200), 0);
  takt(8);
  EXPECT_EQ(platform::pixel(400, 245), 7);
  EXPECT_EQ(platform::pixel(460, 265), 0);
}

TEST_F(Previews, TobnovRepaintsTheEightFacesButNotTheOutlines) {
  using namespace pastolovina;
  using platform::pixel;
  // The outlines are drawn in the current colour. YELLOW is 14, which none of the faces below
  // takes, so a face painted over its outline would show.
  setcolor(YELLOW);
  for (int k = 1; k <= 8; ++k) tnahledokraj(k);
  tobnov(1, 2, 3, 4, 5, 6, 7, 9);
  for (int k = 1; k <= 8; ++k) {
    const int y = 40 + 30 * (k - 1);
    // Faces fill x 331 to 349 inside an outline at 330 and 350. Row k gets colour k, except row 8,
    // which gets 9.
    EXPECT_EQ(pixel(331, y + 1), k == 8 ? 9 : k);
    EXPECT_EQ(pixel(349, y + 9), k == 8 ? 9 : k);
    EXPECT_EQ(pixel(330, y), YELLOW);
    EXPECT_EQ(pixel(350, y + 10), YELLOW);
  }
}

TEST(ButtonEditor, OkCommitsTheWorkingCopiesAndZpetDiscardsThem) {
  // Holds a main menu button down for the shot, then moves off before the release so that the
  // click is not completed on it.
  const std::string stisknoutmenu = mys(300, 45) + "press left\nshot pressed.png\n" + mys(600, 10) + "release left\n";
  // A button of the editor counts where the press ends, not where it began: a press carried onto
  // "O.K." commits, and one that slides off "O.K." does nothing, so the "Zpet" after it still
  // discards. Entry 1 edits the raised button and entry 2 the pressed one, so just one of the two
  // faces turns 4.
  struct {
    const char* jak;
    int polozka;
    std::string konec;
    int vystoupla, zamacknuta;  // main menu button face, raised and pressed
  } pripady[] = {
      {"O.K.", 1, klik(175, 410), 4, 8},
      {"Zpet", 1, klik(475, 410), 8, 8},
      {"press carried onto O.K.", 1, mys(300, 380) + "press left\n" + mys(175, 410) + "release left\n", 4, 8},
      {"O.K. slid off, then Zpet", 1,
       mys(175, 410) + "press left\n" + mys(175, 440) + "release left\n" + klik(475, 410), 8, 8},
      {"pressed button, O.K.", 2, klik(175, 410), 8, 4},
  };
  for (const auto& c : pripady) {
    auto b = spust(polozka(c.polozka) + zmenit(3) + swatch(4) + mys(600, 450) + "shot preview.png\n" + c.konec +
                   domenu + stisknoutmenu);
    auto preview = snimek_z(b, "preview.png"), pressed = snimek_z(b, "pressed.png");
    ASSERT_TRUE(preview.ok() && pressed.ok()) << c.jak;
    EXPECT_EQ(preview.at(410, 190), 4) << c.jak;  // the face row shows the new colour...
    EXPECT_EQ(preview.at(151, 401), 8) << c.jak;  // ...while the editor's own buttons keep the old ones
    EXPECT_EQ(pressed.at(201, 22), c.zamacknuta) << c.jak;
    EXPECT_EQ(pressed.at(201, 101), c.vystoupla) << c.jak;  // "Nastaveni", raised
  }
}

// With no row active the palette changes nothing, so the first shot shows the defaults. Later the
// drag starts on swatch 3, crosses the gap at x 150, where row 2 keeps 3, and ends on swatch 9.
// After the slide off "Zmenit" no button is pressed, yet swatch 5 still goes to row 2.
TEST(ButtonEditor, ZmenitMarksTheActiveRowThatThePaletteChanges) {
  auto b = spust(polozka(1) + swatch(4) + "shot none.png\n" + zmenit(1) + swatch(14) + "shot row1.png\n" + zmenit(2) +
                 swatch(12) + "shot row2.png\n" +
                 // A press held on the palette previews each swatch it passes; gaps change nothing.
                 mys(135, 310) + "press left\n" + mys(150, 310) + "shot gap.png\n" + mys(345, 310) +
                 "shot drag.png\nrelease left\n" +
                 // The active row's "Zmenit" slid off comes back up, but its row stays active.
                 mys(480, 140) + "press left\n" + mys(480, 170) + "release left\nshot slid.png\n" + swatch(5) +
                 "shot after.png\n");
  auto none = snimek_z(b, "none.png"), row1 = snimek_z(b, "row1.png"), row2 = snimek_z(b, "row2.png"),
       gap = snimek_z(b, "gap.png"), drag = snimek_z(b, "drag.png"), slid = snimek_z(b, "slid.png"),
       after = snimek_z(b, "after.png");
  ASSERT_TRUE(none.ok() && row1.ok() && row2.ok() && gap.ok() && drag.ok() && slid.ok() && after.ok());
  // One pixel inside each of the four preview faces, from row 1 down.
  auto radky = [](const snimek& s) {
    return std::vector<int>{s.at(410, 90), s.at(410, 140), s.at(410, 190), s.at(410, 240)};
  };
  auto zmacknute = [](const snimek& s) {  // which "Zmenit" buttons are drawn pressed
    // The top left corner tells the two states apart: with the built-in colours a raised button
    // has 7 there and a pressed one 0.
    return std::vector<bool>{s.at(450, 80) == 0, s.at(450, 130) == 0, s.at(450, 180) == 0};
  };
  EXPECT_EQ(radky(none), (std::vector<int>{7, 0, 8, 7}));
  EXPECT_EQ(zmacknute(none), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(radky(row1), (std::vector<int>{14, 0, 8, 14}));  // row 4 follows row 1
  EXPECT_EQ(zmacknute(row1), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(radky(row2), (std::vector<int>{14, 12, 8, 14}));  // and never row 2
  EXPECT_EQ(zmacknute(row2), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(radky(gap), (std::vector<int>{14, 3, 8, 14}));
  EXPECT_EQ(radky(drag), (std::vector<int>{14, 9, 8, 14}));
  EXPECT_EQ(zmacknute(slid), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(radky(after), (std::vector<int>{14, 5, 8, 14}));
  EXPECT_EQ(row1.at(400, 85), 3);  // preview outlines in CYAN
}

TEST(BackgroundEditor, PreviewsAtOnceAndChangesTheBackgroundOnlyOnOk) {
  struct {
    const char* jak;
    std::string konec;
    int pozadi;
  } pripady[] = {{"O.K.", klik(125, 410), 5}, {"Zpet", klik(425, 410), 0}};
  for (const auto& c : pripady) {
    // The editor is opened a second time because its outlines follow the committed background,
    // which shows whether the choice was kept.
    auto b = spust(polozka(3) + swatch(5) + "shot preview.png\n" + c.konec + mys(600, 450) + "shot menu.png\n" +
                   polozka(3) + mys(600, 450) + "shot again.png\n");
    auto preview = snimek_z(b, "preview.png"), menu = snimek_z(b, "menu.png"), again = snimek_z(b, "again.png");
    ASSERT_TRUE(preview.ok() && menu.ok() && again.ok()) << c.jak;
    EXPECT_EQ(preview.at(320, 100), 5) << c.jak;
    EXPECT_EQ(preview.at(300, 95), 15) << c.jak;  // the old background minus one
    // Only the preview panel takes the new colour. The screen around it keeps the old background
    // until "O.K.".
    EXPECT_EQ(preview.at(5, 470), 0) << c.jak;
    EXPECT_EQ(menu.at(5, 470), c.pozadi) << c.jak;
    EXPECT_EQ(menu.at(47, 58), 8) << c.jak;
    // The mask does the wrap: a kept 5 gives 4, while a discarded change leaves 0, and -1 & 15 is
    // 15.
    const int okraj = (c.pozadi - 1) & 15;
    EXPECT_EQ(again.at(300, 95), okraj) << c.jak;
    EXPECT_EQ(again.at(20, 300), okraj) << c.jak;
    EXPECT_EQ(again.at(320, 100), c.pozadi) << c.jak;
  }
}

TEST(TextEditor, NewTextColoursShowInTheMenuAfterOk) {
  // The rows are passive text, selected text and heading, 8, 15 and 1 at the start. Rows 1 and 3
  // are changed because the menu shows both at once: its underlines turn 2 and its heading 14.
  auto b = spust(polozka(5) + mys(600, 450) + "shot start.png\n" + zmenit(1) + swatch(2) + zmenit(3) + swatch(14) +
                 "shot edited.png\n" + klik(175, 410) + mys(600, 450) + "shot menu.png\n");
  auto start = snimek_z(b, "start.png"), edited = snimek_z(b, "edited.png"), menu = snimek_z(b, "menu.png");
  ASSERT_TRUE(start.ok() && edited.ok() && menu.ok());
  EXPECT_EQ(start.at(410, 90), 8);
  EXPECT_EQ(start.at(410, 140), 15);
  EXPECT_EQ(start.at(410, 190), 1);
  EXPECT_FALSE(obsahuje(start, 220, 235, 420, 245, 8) || obsahuje(start, 400, 235, 420, 245, 3));  // no row 4
  EXPECT_EQ(edited.at(410, 90), 2);
  EXPECT_EQ(edited.at(410, 190), 14);
  EXPECT_TRUE(obsahuje(edited, 200, 1, 400, 8, 1));  // the editor's own heading keeps its colour
  EXPECT_FALSE(obsahuje(edited, 200, 1, 400, 8, 14));
  EXPECT_TRUE(obsahuje(menu, 200, 1, 500, 8, 14));
  EXPECT_EQ(podtrzeni(menu), std::vector<int>(7, 2));
}

TEST(DigitEditor, RowsSwitchAndZpetDiscards) {
  auto b = spust(polozka(4) + tzmenit(1) + swatch(13) + tzmenit(8) + swatch(11) + mys(600, 450) + "shot edited.png\n" +
                 klik(475, 410) + polozka(4) + mys(600, 450) + "shot again.png\n");
  auto edited = snimek_z(b, "edited.png"), again = snimek_z(b, "again.png");
  ASSERT_TRUE(edited.ok() && again.ok());
  const int vychozi[8] = {1, 2, 4, 5, 3, 10, 9, 6};
  for (int k = 1; k <= 8; ++k) {
    const int y = 40 + 30 * (k - 1);
    // Only rows 1 and 8 were edited, so the six between them must still show their defaults.
    const int cekane = k == 1 ? 13 : k == 8 ? 11 : vychozi[k - 1];
    EXPECT_EQ(edited.at(340, y + 5), cekane) << k;
    EXPECT_EQ(again.at(340, y + 5), vychozi[k - 1]) << k;
    EXPECT_EQ(edited.at(330, y), 15) << k;                  // outlines in the background minus one
    // A row's button begins five pixels above its swatch: row 8's swatch is at y 250 and its
    // button at 245.
    EXPECT_EQ(edited.at(400, y - 5), k == 8 ? 0 : 7) << k;  // only row 8's "Zmenit" is pressed
  }
}

namespace {
// The eighteen colours in the order of last.cfg: background, passive text,
// selected text, heading, the pressed button's face and edges, the raised
// button's face and edges, digits 1 to 8.
const std::vector<int> vychozi = {0, 8, 15, 1, 8, 0, 7, 8, 7, 0, 1, 2, 4, 5, 3, 10, 9, 6};

// Only the colours are replaced, the rest of the image stays built-in. Colour i is the 16-bit
// number at byte 2 * i, so the background is at 0 and digit 8 at 34.
std::string nastaveni(const std::vector<int>& barvy) {
  std::string s = kontrola::vestavene();
  for (size_t i = 0; i < barvy.size(); ++i) kontrola::nastavcislo(s, static_cast<int>(2 * i), barvy[i]);
  return s;
}

// A file that is missing or cut gives a shorter list, which then fails the comparison, and nothing
// is read past its end. Both bytes of a colour must be there: 35 bytes give 17 colours.
std::vector<int> barvyzesouboru(const std::string& s) {
  std::vector<int> v;
  for (int i = 0; i < 18 && 2 * i + 1 < static_cast<int>(s.size()); ++i) v.push_back(kontrola::cislo(s, 2 * i));
  return v;
}
}  // namespace

TEST(RestoreDialog, OkBringsBackAllEighteenDefaultsAndZpetChangesNothing) {
  std::vector<int> jine;
  // Adding 3 modulo 16 moves every colour, so one that was not restored cannot pass for its
  // default: 8 becomes 11, 7 becomes 10 and 15 becomes 2.
  for (int v : vychozi) jine.push_back((v + 3) % 16);  // every colour off its default; background 3
  struct {
    const char* jak;
    std::string odpoved;
    // The menu entry is chosen on the press, so the button can still be down when the dialog
    // opens. Carried onto "O.K." and released there, that same press answers the dialog.
    bool obnoveno;
  } pripady[] = {
      {"O.K.", polozka(6) + klik(250, 170), true},
      {"Zpet", polozka(6) + klik(390, 170), false},
      {"press held from the menu entry", mys(60, 304) + "press left\n" + mys(250, 170) + "release left\n", true},
      {"O.K. slid off, menu clicked, Zpet",
       polozka(6) + mys(250, 170) + "press left\n" + mys(250, 250) + "release left\n" + klik(60, 54) + mys(600, 450) +
           "shot still.png\n" + klik(390, 170),
       false},
  };
  for (const auto& c : pripady) {
    // Each case gets its own folder with a last.cfg already in it, so the script begins with
    // "Barvy" and sends no key first.
    const std::string dir = testy::novyadresar();
    testy::zapis(dir + "/last.cfg", nastaveni(jine));
    auto b = testy::spust(klik(300, 285) + c.odpoved + mys(600, 450) + "shot menu.png\n" + domenu + konec, dir);
    EXPECT_EQ(b.status, 0) << c.jak;
    // The file is read after the run has ended, so this checks what was stored as well as what the
    // menu showed.
    EXPECT_EQ(barvyzesouboru(testy::soubor(dir + "/last.cfg")), c.obnoveno ? vychozi : jine) << c.jak;
    // The colours menu comes back, drawn afresh, whatever the answer.
    auto menu = snimek_z(b, "menu.png");
    ASSERT_TRUE(menu.ok()) << c.jak;
    const int pozadi = c.obnoveno ? 0 : 3, text = c.obnoveno ? 8 : 11;
    EXPECT_EQ(menu.at(300, 120), pozadi) << c.jak;  // where the panel was
    EXPECT_EQ(podtrzeni(menu), std::vector<int>(7, text)) << c.jak;
    // Only the last case takes this shot, with the dialog still open after a click on the menu
    // behind it.
    auto still = snimek_z(b, "still.png");
    if (still.ok()) {
      EXPECT_EQ(still.at(180, 100), 10) << c.jak;  // the panel, in the raised edge colour
      EXPECT_EQ(still.at(220, 160), 10) << c.jak;  // " O.K." raised again
      EXPECT_EQ(still.at(47, 58), 11) << c.jak;    // the menu around it, unchanged
    }
  }
}
