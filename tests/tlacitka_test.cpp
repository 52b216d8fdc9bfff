// SPDX-License-Identifier: MIT
// Bevelled buttons pixel by pixel, the graphics state they leave, and the board centring.
#include <gtest/gtest.h>

#include "colours/schema.h"
#include "game/pole.h"
#include "platform/graphics.h"
#include "ui/tlacitka.h"

using namespace pastolovina;
using platform::pixel;

namespace {
// Checks drawn buttons by reading single pixels back, and the board's position from the variables
// vycentruj sets. The fixture restores the default colours and paints the screen blue before each
// test, so any pixel drawn outside a button stands out. Tests set the colour variables first,
// since the drawing calls take their colours from them.
class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    vychozibarvy();
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 639, 479);
  }
  void TearDown() override { vychozibarvy(); }
  void expect_button(int face, int ok1, int ok2) {
    EXPECT_EQ(pixel(10, 20), ok1);  // top-left corner
    EXPECT_EQ(pixel(30, 20), ok2);  // top-right corner: right edge drawn last
    EXPECT_EQ(pixel(10, 40), ok2);  // bottom-left corner: bottom edge drawn last
    EXPECT_EQ(pixel(30, 40), ok2);
    EXPECT_EQ(pixel(20, 20), ok1);
    EXPECT_EQ(pixel(10, 30), ok1);
    EXPECT_EQ(pixel(30, 30), ok2);
    EXPECT_EQ(pixel(20, 40), ok2);
    // The face is the 19 by 19 pixels inside the frame. ASSERT leaves this helper at the first
    // wrong one instead of reporting up to 361.
    for (int y = 21; y < 40; ++y)
      for (int x = 11; x < 30; ++x) ASSERT_EQ(pixel(x, y), face);
    // The ring one pixel outside the frame must still be the background blue.
    for (int x = 9; x <= 31; ++x) {
      EXPECT_EQ(pixel(x, 19), BLUE);
      EXPECT_EQ(pixel(x, 41), BLUE);
    }
    for (int y = 19; y <= 41; ++y) {
      EXPECT_EQ(pixel(9, y), BLUE);
      EXPECT_EQ(pixel(31, y), BLUE);
    }
  }
};
}  // namespace

TEST_F(Buttons, RaisedAndPressedPaintFrameAndFaceInTheirColours) {
  // The six colours differ from one another and from the blue, so no swapped edge can pass
  // unnoticed.
  bfilltlacven = 2, btlacok1ven = 14, btlacok2ven = 4;
  bfilltlacdov = 5, btlacok1dov = 12, btlacok2dov = 11;
  tlacven(10, 20, 30, 40);
  expect_button(2, 14, 4);
  tlacdov(10, 20, 30, 40);  // repaints every pixel of the raised one
  expect_button(5, 12, 11);
  tlacven(10, 20, 30, 40);
  expect_button(2, 14, 4);
}

TEST_F(Buttons, LeaveTheEdgeColourForTheLabelAndTheFaceAsFill) {
  btlacok2ven = 13;
  tlacven(10, 20, 30, 40);
  // A line of one pixel reveals the current drawing colour, and the bar of one pixel below reveals
  // the current fill.
  line(100, 100, 100, 100);
  EXPECT_EQ(pixel(100, 100), 13);
  bar(200, 200, 200, 200);
  EXPECT_EQ(pixel(200, 200), bfilltlacven);
  tlacdov(10, 20, 30, 40);
  line(101, 100, 101, 100);
  EXPECT_EQ(pixel(101, 100), btlacok2dov);
}

TEST(Centring, PutsTheBoardInTheMiddleWithTheOddPixelRightAndBelow) {
  // The figures follow from squares of 15 pixels on a 640x480 screen: a width of 1 gives (640 -
  // 15) / 2 = 312.5, cut to 312, and a height of 25 gives (480 - 375) / 2 = 52.5, cut to 52.
  struct {
    int w, h, xok, yok;
  } cases[] = {{1, 1, 312, 232}, {40, 25, 20, 52}, {8, 8, 260, 180}, {30, 16, 95, 120}};
  // This test has no fixture, so it saves the global board size and puts it back itself.
  std::int16_t sw = vsirkapole, sh = vvyskapole;
  for (auto c : cases) {
    vsirkapole = static_cast<std::int16_t>(c.w), vvyskapole = static_cast<std::int16_t>(c.h);
    vycentruj();
    EXPECT_EQ(xok, c.xok) << c.w << "x" << c.h;
    EXPECT_EQ(yok, c.yok) << c.w << "x" << c.h;
  }
  vsirkapole = sw, vvyskapole = sh;
}
