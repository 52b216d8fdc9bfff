// SPDX-License-Identifier: MIT
// Graphics primitives, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics.h"

using namespace pastolovina;
using platform::pixel;

namespace {
// The screen and the drawing state are global and outlive a test. SetUp() resets the picture, fill
// and text style but not the drawing colour, so tests that draw lines or text set their own. Some
// call it again halfway to wipe the screen.
class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    setfillstyle(SOLID_FILL, BLACK);
    bar(0, 0, 639, 479);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  }
  // A white screen to draw black outlines on, for the fills.
  void bilaplocha() {
    // Leaves black as the drawing colour and white as the fill, so a test must choose its own fill
    // before floodfill().
    setcolor(BLACK);
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
  }
  // Counts over the whole screen, so an exact number also shows that nothing was painted
  // elsewhere.
  int count(int colour) {
    int n = 0;
    for (int y = 0; y < SCREEN_H; ++y)
      for (int x = 0; x < SCREEN_W; ++x) n += pixel(x, y) == colour;
    return n;
  }
};
}  // namespace

TEST_F(Graphics, BarFillsBothCornersAndNothingOutside) {
  setfillstyle(SOLID_FILL, RED);
  bar(10, 20, 12, 23);
  EXPECT_EQ(pixel(10, 20), RED);
  EXPECT_EQ(pixel(12, 23), RED);
  EXPECT_EQ(pixel(9, 20), BLACK);
  EXPECT_EQ(pixel(13, 23), BLACK);
  EXPECT_EQ(pixel(10, 24), BLACK);
  EXPECT_EQ(count(RED), 3 * 4);
}

TEST_F(Graphics, LineDrawsBothEndPoints) {
  setcolor(YELLOW);
  line(5, 5, 15, 9);
  EXPECT_EQ(pixel(5, 5), YELLOW);
  EXPECT_EQ(pixel(15, 9), YELLOW);
  // x runs 10 steps and y only 4, so there is one pixel for each column from 5 to 15.
  EXPECT_EQ(count(YELLOW), 11);
  line(30, 30, 30, 30);
  EXPECT_EQ(pixel(30, 30), YELLOW);
}

// Rows and columns, in either order and reaching past the screen's edges:
// exactly the pixels from one end to the other that lie on the screen.
TEST_F(Graphics, RowsAndColumnsCoverTheirPixelsOnScreenOnly) {
  struct run {
    int x1, y1, x2, y2;
  };
  const run runs[] = {
      {3, 7, 20, 7},     {20, 7, 3, 7},        {-50, 0, 5, 0},      {630, 479, 700, 479},
      {4, -9, 4, 12},    {4, 12, 4, -9},       {639, 470, 639, 999}, {-5, -5, 700, -5},
      {-1, 0, -1, 479},  {100, 480, 100, 600}, {0, 200, 639, 200},  {320, 0, 320, 479},
  };
  for (const run& r : runs) {
    // Wipes the previous run, whose green pixels would otherwise be counted again.
    SetUp();
    setcolor(GREEN);
    line(r.x1, r.y1, r.x2, r.y2);
    int expected = 0;
    for (int y = 0; y < SCREEN_H; ++y)
      for (int x = 0; x < SCREEN_W; ++x) {
        // The runs are all horizontal or vertical, so the box between the end points is the line
        // itself. Only screen pixels are visited: -50..5 in row 0 expects 6, and the column
        // starting at y = 480 expects none.
        const bool on = x >= std::min(r.x1, r.x2) && x <= std::max(r.x1, r.x2) && y >= std::min(r.y1, r.y2) &&
                        y <= std::max(r.y1, r.y2);
        expected += on;
        if (on != (pixel(x, y) == GREEN))
          ADD_FAILURE() << "line " << r.x1 << "," << r.y1 << " to " << r.x2 << "," << r.y2 << ": pixel " << x << "," << y;
      }
    EXPECT_EQ(count(GREEN), expected);
  }
}

TEST_F(Graphics, ColourNumbersDrawAsTheirLowFourBits) {
  // The low four bits of -1 are 15, white; below, 20 leaves 4, red.
  setcolor(-1);
  line(0, 0, 0, 0);
  EXPECT_EQ(pixel(0, 0), WHITE);
  setfillstyle(SOLID_FILL, 16 + 4);
  bar(1, 1, 1, 1);
  EXPECT_EQ(pixel(1, 1), RED);
}

TEST_F(Graphics, RectangleIsAOnePixelOutline) {
  setcolor(GREEN);
  rectangle(100, 100, 110, 105);
  // Rows 100 and 105 have 11 pixels each; the sides add only rows 101 to 104, since the corners
  // are already counted.
  EXPECT_EQ(count(GREEN), 2 * 11 + 2 * 4);
  EXPECT_EQ(pixel(105, 102), BLACK);
}

TEST_F(Graphics, CircleIsSymmetricOutlineOfItsRadius) {
  setcolor(WHITE);
  circle(50, 50, 4);
  for (auto [x, y] : {std::pair{54, 50}, {46, 50}, {50, 54}, {50, 46}}) EXPECT_EQ(pixel(x, y), WHITE) << x << "," << y;
  EXPECT_EQ(pixel(50, 50), BLACK);
  EXPECT_EQ(pixel(55, 50), BLACK);
  // Mirrors left against right about column 50; the four points above fix the radius in both
  // directions.
  for (int dy = -5; dy <= 5; ++dy)
    for (int dx = -5; dx <= 5; ++dx) EXPECT_EQ(pixel(50 + dx, 50 + dy), pixel(50 - dx, 50 + dy));
}

TEST_F(Graphics, FloodfillStaysInsideAClosedOutline) {
  bilaplocha();
  rectangle(10, 10, 20, 20);
  setfillstyle(SOLID_FILL, RED);
  floodfill(15, 15, BLACK);
  // The outline itself keeps its colour, so the fill covers 11..19 both ways.
  EXPECT_EQ(count(RED), 9 * 9);
  EXPECT_EQ(pixel(9, 15), WHITE);
  EXPECT_EQ(pixel(21, 15), WHITE);
}

TEST_F(Graphics, FloodfillCoversAWholeScreenWithoutOverflow) {
  setfillstyle(SOLID_FILL, BLUE);
  // No pixel is white, so the fill never meets its border colour and only the screen's edges stop
  // it.
  floodfill(320, 240, WHITE);
  EXPECT_EQ(count(BLUE), SCREEN_W * SCREEN_H);
  // Filling again with the same colour must terminate too.
  floodfill(0, 0, WHITE);
  EXPECT_EQ(count(BLUE), SCREEN_W * SCREEN_H);
}

TEST_F(Graphics, FloodfillLeaksThroughADiagonalGapOnlyNot) {
  // A diagonal line seals a 4-connected fill.
  bilaplocha();
  // Neighbouring pixels of this line touch only at their corners. A fill that also stepped
  // diagonally would slip through to (9, 9).
  line(0, 10, 10, 0);
  setfillstyle(SOLID_FILL, GREEN);
  floodfill(1, 1, BLACK);
  EXPECT_EQ(pixel(9, 9), WHITE);
  EXPECT_EQ(pixel(2, 2), GREEN);
}

TEST_F(Graphics, TextPaintsGlyphPixelsOnly) {
  setfillstyle(SOLID_FILL, BLUE);
  bar(0, 0, 20, 20);
  setcolor(WHITE);
  outtextxy(2, 2, "A");
  int white = 0, blue = 0;
  for (int y = 2; y < 10; ++y)
    for (int x = 2; x < 10; ++x) (pixel(x, y) == WHITE ? white : blue) += (pixel(x, y) == WHITE || pixel(x, y) == BLUE);
  EXPECT_GT(white, 10);
  // The 8 x 8 cell holds only white and the old blue: a background painted behind the letter would
  // bring in a third colour and lower the sum.
  EXPECT_EQ(white + blue, 64);
  EXPECT_EQ(count(WHITE), white);
}

TEST_F(Graphics, AccentedLettersOfTheCodePageHaveGlyphs) {
  setcolor(WHITE);
  outtextxy(0, 0, "\x82\xA1");
  EXPECT_GT(count(WHITE), 8);
  EXPECT_EQ(platform::text_width("\x82\xA1"), 16);
}

TEST_F(Graphics, UnknownFontFallsBackToTheEightByEightFontAtSizeOne) {
  settextstyle(11, HORIZ_DIR, 4);
  // 5 letters of 8 pixels: the size of 4 asked for is ignored along with the unknown font.
  EXPECT_EQ(platform::text_width("Konec"), 40);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  setcolor(WHITE);
  outtextxy(0, 0, "Konec");
  // The top eight rows hold the whole text at size one. They are copied because SetUp() wipes the
  // screen before the second drawing.
  std::vector<std::uint8_t> small(platform::framebuffer(), platform::framebuffer() + SCREEN_W * 8);
  SetUp();
  settextstyle(11, HORIZ_DIR, 4);
  setcolor(WHITE);
  outtextxy(0, 0, "Konec");
  EXPECT_TRUE(std::equal(small.begin(), small.end(), platform::framebuffer()));
}

TEST_F(Graphics, StrokedFontAtSizeFourFitsTheMenuButtons) {
  settextstyle(COMPLEX_FONT, HORIZ_DIR, 4);
  for (const char* label : {"Nova hra", "Nastaveni", "Informace", "Barvy", "Best times", "Konec"}) {
    // Text starting at x = 210 and at most 185 wide ends by 395, inside the 200 to 400 checked
    // below.
    EXPECT_LE(platform::text_width(label), 185) << label;
    SetUp();
    // SetUp() has just put the default font back, so the style must be chosen again before
    // drawing.
    settextstyle(COMPLEX_FONT, HORIZ_DIR, 4);
    setcolor(WHITE);
    outtextxy(210, 20, label);
    for (int y = 0; y < SCREEN_H; ++y)
      for (int x = 0; x < SCREEN_W; ++x)
        if (pixel(x, y) == WHITE) {
          ASSERT_TRUE(200 < x && x < 400 && 20 < y && y < 70) << label << " at " << x << "," << y;
        }
  }
}
