// SPDX-License-Identifier: MIT
// The mouse driver and the mouse services over it.
#include <gtest/gtest.h>

#include "platform/mouse_driver.h"
#include "ui/mys.h"

using namespace pastolovina;
namespace md = pastolovina::mouse_driver;

namespace {
// These tests feed raw driver state, such as presence, button word and position, and check what
// the mouse services make of it. The fixture begins each test with a driver present, a fresh reset
// and no button held. A failed reset in SetUp skips the test body.
class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    md::feed_installed(true);
    ASSERT_EQ(mouseexist(), -1);
    md::feed_buttons(0);
  }
};
}  // namespace

TEST_F(Mouse, ResetLeavesThePointerHidden) {
  EXPECT_FALSE(md::pointer_visible());
  showmouse();
  EXPECT_TRUE(md::pointer_visible());
}

// It acts like a counter capped at 0: -1 after the reset, then 0, -1, -2 and -1, still hidden,
// until the next show reaches 0.
TEST_F(Mouse, HidesNestAndShowsNeverRiseAboveVisible) {
  showmouse();
  hidemouse();
  hidemouse();
  showmouse();
  EXPECT_FALSE(md::pointer_visible());
  showmouse();
  EXPECT_TRUE(md::pointer_visible());
  showmouse();  // an extra show is lost, so one hide hides again
  hidemouse();
  EXPECT_FALSE(md::pointer_visible());
}

TEST_F(Mouse, WithoutADriverResetReturnsZero) {
  md::feed_installed(false);
  EXPECT_EQ(mouseexist(), 0);
  md::feed_installed(true);
}

TEST_F(Mouse, ButtonsCountOnlyWhenHeldAlone) {
  struct {
    std::int16_t word;
    int left, right;
  } cases[] = {
      {0, 0, 0},
      {md::LEFT, 1, 0},
      {md::RIGHT, 0, 1},
      {md::LEFT | md::RIGHT, 0, 0},
      {md::LEFT | md::MIDDLE, 0, 0},
      {md::MIDDLE, 0, 0},
  };
  for (auto c : cases) {
    md::feed_buttons(c.word);
    EXPECT_EQ(leftbutton(), c.left) << c.word;
    EXPECT_EQ(rightbutton(), c.right) << c.word;
    // The raw word is kept even when both services answer 0, as for LEFT with RIGHT.
    EXPECT_EQ(a.tlacitka, c.word);
  }
}

TEST_F(Mouse, PositionsAreClampedToTheWindowBothEndsIncluded) {
  setmousewindow(0, 0, 640, 480);
  struct {
    int x, y, cx, cy;
  } cases[] = {{700, 500, 640, 480}, {-5, -1, 0, 0}, {640, 480, 640, 480}, {12, 34, 12, 34}};
  for (auto c : cases) {
    md::feed_position(c.x, c.y);
    EXPECT_EQ(getmousex(), c.cx);
    EXPECT_EQ(getmousey(), c.cy);
  }
  // No new position is fed: the last one, (12, 34), is pulled to the new window's corner.
  setmousewindow(100, 50, 200, 60);
  EXPECT_EQ(getmousex(), 100);
  EXPECT_EQ(getmousey(), 50);
}
