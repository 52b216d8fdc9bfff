// SPDX-License-Identifier: MIT
// The changed-rectangle record: every pixel a drawing call changes lies in a taken box.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/graphics.h"

using namespace pastolovina;
using platform::box;

namespace {

// A copy, not a pointer: later calls draw into the same framebuffer, and the picture from before
// has to survive them.
std::vector<std::uint8_t> snimek() { return {platform::framebuffer(), platform::framebuffer() + SCREEN_W * SCREEN_H}; }

// Boxes include both corners, and a pixel needs to lie in just one of them.
bool uvnitr(const platform::changes& c, int x, int y) {
  for (int i = 0; i < c.count; ++i)
    if (c.boxes[i].x1 <= x && x <= c.boxes[i].x2 && c.boxes[i].y1 <= y && y <= c.boxes[i].y2) return true;
  return false;
}

// The pixels that differ between two pictures, and their bounding box.
struct rozdil {
  std::vector<std::pair<int, int>> body;
  // Starts inside out, so the first differing pixel sets all four sides through min and max.
  box obal{SCREEN_W, SCREEN_H, -1, -1};
};

rozdil porovnej(const std::vector<std::uint8_t>& pred, const std::vector<std::uint8_t>& po) {
  rozdil r;
  for (int y = 0; y < SCREEN_H; ++y)
    for (int x = 0; x < SCREEN_W; ++x)
      if (pred[y * SCREEN_W + x] != po[y * SCREEN_W + x]) {
        r.body.push_back({x, y});
        r.obal = {std::min(r.obal.x1, x), std::min(r.obal.y1, y), std::max(r.obal.x2, x), std::max(r.obal.y2, y)};
      }
  return r;
}

// The box around all recorded boxes together. A record of several boxes can therefore still count
// as exact, as long as their outer bounds fit.
box obal(const platform::changes& c) {
  box b{SCREEN_W, SCREEN_H, -1, -1};
  for (int i = 0; i < c.count; ++i)
    b = {std::min(b.x1, c.boxes[i].x1), std::min(b.y1, c.boxes[i].y1), std::max(b.x2, c.boxes[i].x2),
         std::max(b.y2, c.boxes[i].y2)};
  return b;
}

class Changes : public ::testing::Test {
 protected:
  // Taking the changes last drops the record of the blue bar, so each test starts with an empty
  // one. Colour and text style are reset because they outlive a test.
  void SetUp() override {
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 639, 479);
    setcolor(WHITE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    platform::take_changes();
  }
};

struct kresba {
  const char* jak;
  std::function<void()> kresli;
  bool presne;                            // the record is exactly the box of the changed pixels
  std::function<void()> predtim = [] {};  // drawn and taken before the call
};
// GoogleTest finds this by argument type and prints the case's name in messages instead of its raw
// bytes.
void PrintTo(const kresba& k, std::ostream* os) { *os << k.jak; }

class EveryCall : public Changes, public ::testing::WithParamInterface<kresba> {};

TEST_P(EveryCall, ChangedPixelsLieInTheTakenBoxes) {
  GetParam().predtim();
  // Whatever predtim drew is taken here, before the picture is copied, so the record and the
  // comparison both cover kresli alone.
  platform::take_changes();
  const std::vector<std::uint8_t> pred = snimek();
  GetParam().kresli();
  const platform::changes c = platform::take_changes();
  const rozdil r = porovnej(pred, snimek());
  // Without a changed pixel the checks below would pass without testing anything.
  ASSERT_FALSE(r.body.empty());
  ASSERT_GE(c.count, 1);
  ASSERT_LE(c.count, platform::MAX_CHANGES);
  for (auto [x, y] : r.body) ASSERT_TRUE(uvnitr(c, x, y)) << x << "," << y;
  for (int i = 0; i < c.count; ++i) {
    EXPECT_GE(c.boxes[i].x1, 0);
    EXPECT_GE(c.boxes[i].y1, 0);
    // x2 and y2 are the last column and row inside the box, so they must stay below the screen
    // size, not merely reach it.
    EXPECT_LT(c.boxes[i].x2, SCREEN_W);
    EXPECT_LT(c.boxes[i].y2, SCREEN_H);
  }
  if (GetParam().presne) {
    const box b = obal(c);
    EXPECT_EQ(b.x1, r.obal.x1);
    EXPECT_EQ(b.y1, r.obal.y1);
    EXPECT_EQ(b.x2, r.obal.x2);
    EXPECT_EQ(b.y2, r.obal.y2);
  }
  // Taking also empties the record: a second take finds nothing, and picture_changed() agrees.
  EXPECT_EQ(platform::take_changes().count, 0);
  EXPECT_FALSE(platform::picture_changed());
}

// The third value asks for exact outer bounds; where it is false the boxes only have to cover the
// changes. The first bar has its corners swapped, and the clipped cases reach past the screen,
// where the record must not follow. Both fills need the black frame drawn first as their border:
// from (70, 70) the paint stays in 51..89 by 61..79, from (5, 5) it goes round the frame to the
// screen's edges. The names become part of the test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Calls, EveryCall,
    ::testing::Values(
        kresba{"bar", [] { setfillstyle(SOLID_FILL, RED), bar(30, 40, 10, 20); }, true},
        kresba{"bar_clipped", [] { setfillstyle(SOLID_FILL, RED), bar(-20, 470, 5, 600); }, true},
        kresba{"line_steep", [] { line(100, 300, 97, 200); }, true},
        kresba{"line_off_screen", [] { line(630, -5, 650, 10); }, false},
        kresba{"rectangle", [] { rectangle(200, 100, 400, 300); }, true},
        kresba{"circle", [] { circle(320, 240, 30); }, true}, kresba{"circle_clipped", [] { circle(2, 477, 9); }, true},
        kresba{"floodfill", [] { setfillstyle(SOLID_FILL, YELLOW), floodfill(70, 70, BLACK); }, true,
               [] { setcolor(BLACK), rectangle(50, 60, 90, 80); }},
        kresba{"floodfill_outside_the_frame", [] { setfillstyle(SOLID_FILL, YELLOW), floodfill(5, 5, BLACK); }, true,
               [] { setcolor(BLACK), rectangle(50, 60, 90, 80); }},
        kresba{"text_8x8", [] { outtextxy(600, 470, "Konec"); }, false},
        kresba{"text_8x8_size_3", [] { settextstyle(DEFAULT_FONT, HORIZ_DIR, 3), outtextxy(10, 10, "Wy"); }, false},
        kresba{"text_stroked", [] { settextstyle(COMPLEX_FONT, HORIZ_DIR, 4), outtextxy(200, 200, "Best times"); },
               true},
        kresba{"outtext", [] { moveto(100, 100), outtext("ab"), outtext("cd"); }, false}),
    [](const auto& info) { return std::string(info.param.jak); });

TEST_F(Changes, ManyCallsStayWithinTheRecordAndFarChangesStayApart) {
  const std::vector<std::uint8_t> pred = snimek();
  // A board of cells, a frame and two dots in far corners.
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 25; ++j) {
      setfillstyle(SOLID_FILL, (i + j) % 2 ? LIGHTGRAY : DARKGRAY);
      // Cells are 14 pixels wide at a step of 15, so one blue column stays between neighbours:
      // 20..33, then 35..48.
      bar(20 + i * 15, 40 + j * 15, 33 + i * 15, 53 + j * 15);
      setcolor(WHITE), line(20 + i * 15, 40 + j * 15, 33 + i * 15, 40 + j * 15);
    }
  // With two calls for each of the 1000 cells this makes 2001 calls in one record, which must keep
  // to MAX_CHANGES and still cover every changed pixel.
  setcolor(YELLOW), rectangle(5, 5, 634, 474);
  const platform::changes c = platform::take_changes();
  const rozdil r = porovnej(pred, snimek());
  ASSERT_LE(c.count, platform::MAX_CHANGES);
  for (auto [x, y] : r.body) ASSERT_TRUE(uvnitr(c, x, y)) << x << "," << y;

  // One box around both dots would be the whole screen, so they have to come back as two.
  setcolor(RED), line(0, 0, 0, 0), line(639, 479, 639, 479);
  const platform::changes dve = platform::take_changes();
  ASSERT_EQ(dve.count, 2);
  EXPECT_EQ(dve.boxes[0].x1, dve.boxes[0].x2);
  EXPECT_EQ(dve.boxes[1].y1, dve.boxes[1].y2);
}

}  // namespace
