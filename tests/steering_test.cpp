// SPDX-License-Identifier: MIT
// The keyboard's steering of the pointer: the places gathered from the bevels the screens draw,
// the next place in each direction, Shift's small steps, and the keys left to a key wait.
#include <gtest/gtest.h>

#include "colours/schema.h"
#include "platform/backend_input.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/driver/poll_policy.h"
#include "platform/input/screen_targets.h"
#include "platform/input/steering.h"
#include "ui/tlacitka.h"

using namespace pastolovina;
namespace steering = platform::steering;
using steering::control;
using steering::result;

namespace {

// The beginner board as the game draws it (origin 260, 180, cells of 15 pixels, each
// raised one pixel inside its square) and the game's "Konec" below it.
constexpr int XOK = 260, YOK = 180;
int stredx(int x) { return XOK + 15 * x + 8; }
int stredy(int y) { return YOK + 15 * y + 8; }

class Steering : public ::testing::Test {
 protected:
  void SetUp() override {
    vychozibarvy();
    initgraph(nullptr, nullptr, "");
    steering::release_all();
    steering::key_wait(false);
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 640, 480);
  }
  void TearDown() override { steering::release_all(); }
  void board() {
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y) tlacven(XOK + 15 * x + 1, YOK + 15 * y + 1, XOK + 15 * x + 15, YOK + 15 * y + 15);
    tlacven(570, 450, 630, 470);  // Konec
  }
  static void at(int x, int y) { mouse_driver::feed_position(x, y); }
  static void expect_at(int x, int y) {
    EXPECT_EQ(mouse_driver::pointer_x(), x);
    EXPECT_EQ(mouse_driver::pointer_y(), y);
  }
};

TEST_F(Steering, TheArrowsGoFromCellCentreToCellCentreAndOffTheBoardToItsButton) {
  board();
  struct pripad {
    int x, y;
    control c;
    int kx, ky;
  };
  const pripad pripady[] = {
      {stredx(0), stredy(0), control::right, stredx(1), stredy(0)},
      {stredx(3), stredy(4), control::left, stredx(2), stredy(4)},
      {stredx(3), stredy(4), control::down, stredx(3), stredy(5)},
      {stredx(3), stredy(4), control::up, stredx(3), stredy(3)},
      {stredx(3) + 5, stredy(4) - 6, control::right, stredx(4), stredy(4)},  // from anywhere in a cell
      {stredx(0), stredy(0), control::up, stredx(0), stredy(0)},             // nothing above: it stays
      {stredx(0), stredy(0), control::left, stredx(0), stredy(0)},
      {stredx(7), stredy(7), control::down, 600, 460},  // below the board, its "Konec"
      {600, 460, control::up, stredx(7), stredy(7)},    // and back to the nearest cell
  };
  for (const pripad& p : pripady) {
    at(p.x, p.y);
    EXPECT_EQ(steering::key(p.c, true, false, false), result::moved);
    expect_at(p.kx, p.ky);
  }
  EXPECT_TRUE(steering::steered()) << "a key moved the pointer: the back end draws the arrow there";
  steering::mouse_moved();
  EXPECT_FALSE(steering::steered()) << "the mouse takes over";
}

TEST_F(Steering, APressedCellKeepsItsCentreAndAPanelUnderButtonsIsNoPlace) {
  board();
  tlacdov(XOK + 16, YOK + 1, XOK + 29, YOK + 14);  // cell (1, 0) pressed: 14 pixels
  at(stredx(0), stredy(0));
  steering::key(control::right, true, false, false);
  expect_at(stredx(1), stredy(0));
  steering::key(control::right, true, false, false);
  expect_at(stredx(2), stredy(0));

  // An end dialog: its panel over the top of the screen, its two buttons on it.
  tlacven(200, 0, 420, 80);
  tlacven(205, 55, 255, 75);
  tlacven(335, 55, 415, 75);
  at(230, 65);
  steering::key(control::right, true, false, false);
  expect_at(375, 65);
  steering::key(control::left, true, false, false);
  expect_at(230, 65);  // the panel is not a place to go to
  EXPECT_EQ(platform::target_count(), 64 + 1 + 2);

  setfillstyle(SOLID_FILL, BLUE);
  bar(0, 0, 640, 480);
  EXPECT_EQ(platform::target_count(), 0) << "a screen cleared has no places";
  steering::key(control::right, true, false, false);
  expect_at(230, 65);
}

TEST_F(Steering, ShiftMovesEightPixelsWithinTheScreen) {
  at(4, 100);
  steering::key(control::left, true, true, false);
  expect_at(0, 100);
  steering::key(control::down, true, true, true);
  expect_at(0, 108);
  at(636, 476);
  steering::key(control::right, true, true, false);
  steering::key(control::down, true, true, false);
  expect_at(639, 479);
}

TEST_F(Steering, InAKeyWaitTheKeysAreTheProgramsButAHeldButtonIsStillLetGo) {
  board();
  at(stredx(2), stredy(2));
  EXPECT_EQ(steering::key(control::left_button, true, false, false), result::button);
  EXPECT_EQ(steering::key(control::left_button, true, false, true), result::moved) << "a repeat changes nothing";
  steering::key_wait(true);
  EXPECT_EQ(steering::key(control::right, true, false, false), result::not_taken);
  EXPECT_EQ(steering::key(control::right_button, true, false, false), result::not_taken);
  expect_at(stredx(2), stredy(2));
  EXPECT_EQ(steering::key(control::left_button, false, false, false), result::button);
  EXPECT_EQ(steering::key(control::left_button, false, false, false), result::not_taken) << "nothing held";
  // The pad's A ends a name entry as Enter; its other buttons do nothing there.
  EXPECT_EQ(steering::pad(control::left_button, true, 0), result::moved);
  EXPECT_EQ(steering::pad(control::down, true, 0), result::not_taken);
  int code = 0;
  EXPECT_TRUE(platform::pop_key(code));
  EXPECT_EQ(code, 13);
  EXPECT_FALSE(platform::key_waiting());
  steering::key_wait(false);
  closegraph();
  EXPECT_EQ(steering::key(control::right, true, false, false), result::not_taken) << "no steering in text mode";
}

}  // namespace

namespace {

constexpr platform::nanoseconds MS = 1'000'000;

// The stick held for a second in steps of the page's frames: where the pointer ends.
int stick_for_a_second(double tilt) {
  mouse_driver::feed_position(100, 240);
  steering::stick(tilt, 0, 0);
  for (platform::nanoseconds t = 16 * MS; t <= 1000 * MS; t += 16 * MS) steering::step(t);
  steering::stick(0, 0, 1000 * MS);
  return mouse_driver::pointer_x() - 100;
}

TEST_F(Steering, TheStickMovesFasterTheFurtherItIsTiltedAndRestsInItsDeadZone) {
  EXPECT_EQ(steering::due(), platform::NO_DEADLINE) << "nothing wakes while the stick rests";
  EXPECT_EQ(stick_for_a_second(0.15), 0) << "inside the dead zone";
  const int slight = stick_for_a_second(0.3), half = stick_for_a_second(0.6), full = stick_for_a_second(1.0);
  EXPECT_GT(slight, 0);
  EXPECT_LT(slight, 60) << "a slight tilt places the arrow pixel by pixel";
  EXPECT_GT(half, 2 * slight);
  EXPECT_GT(full, 2 * half);
  EXPECT_GE(full, 400) << "full tilt crosses most of the screen in a second";
  EXPECT_EQ(mouse_driver::pointer_x() - 100, full) << "and back at rest it stops";

  steering::stick(0, -1, 0);
  EXPECT_EQ(steering::due(), 1'000'000'000 / 60) << "while it is out the sleeps end at the next frame";
  for (platform::nanoseconds t = 16 * MS; t <= 2000 * MS; t += 16 * MS) steering::step(t);
  EXPECT_EQ(mouse_driver::pointer_y(), 0) << "the stick keeps the pointer on the screen";
  steering::release_all();
  EXPECT_EQ(steering::due(), platform::NO_DEADLINE);
}

TEST_F(Steering, AHeldDPadRepeatsAsAHeldKeyAndStopsWhenLetGo) {
  board();
  mouse_driver::feed_position(stredx(0), stredy(0));
  EXPECT_EQ(steering::pad(control::right, true, 0), result::moved);
  EXPECT_EQ(mouse_driver::pointer_x(), stredx(1));
  EXPECT_EQ(steering::due(), 400 * MS);
  steering::step(300 * MS);
  EXPECT_EQ(mouse_driver::pointer_x(), stredx(1)) << "no repeat before 0.4 s";
  steering::step(400 * MS);
  steering::step(525 * MS);
  EXPECT_EQ(mouse_driver::pointer_x(), stredx(3));
  steering::pad(control::right, false, 530 * MS);
  steering::step(2000 * MS);
  EXPECT_EQ(mouse_driver::pointer_x(), stredx(3));
  EXPECT_EQ(steering::due(), platform::NO_DEADLINE);
}

}  // namespace

namespace {

TEST_F(Steering, TheLargestBoardRedrawnCellByCellKeepsOnePlaceACell) {
  // 40 x 25 cells from (20, 52), as the program centres it; drawn raised, then pressed twice over.
  const auto cell = [](int x, int y, bool pressed) {
    const int bx = 20 + 15 * x, by = 52 + 15 * y;
    if (pressed)
      tlacdov(bx + 1, by + 1, bx + 14, by + 14);
    else
      tlacven(bx + 1, by + 1, bx + 15, by + 15);
  };
  for (int pass = 0; pass < 3; ++pass)
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 25; ++y) cell(x, y, pass > 0);
  EXPECT_EQ(platform::target_count(), 1000);
  mouse_driver::feed_position(20 + 15 * 38 + 8, 52 + 15 * 24 + 8);
  steering::key(control::right, true, false, false);
  steering::key(control::up, true, false, false);
  EXPECT_EQ(mouse_driver::pointer_x(), 20 + 15 * 39 + 8);
  EXPECT_EQ(mouse_driver::pointer_y(), 52 + 15 * 23 + 8);
  // A bar over one cell's square takes that cell alone.
  setfillstyle(SOLID_FILL, BLUE);
  bar(20 + 15 * 5, 52 + 15 * 5, 20 + 15 * 6, 52 + 15 * 6);
  EXPECT_EQ(platform::target_count(), 999);
}

}  // namespace
