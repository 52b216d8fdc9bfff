// SPDX-License-Identifier: MIT
// Replay files and their statistics in-process: the 3BV of boards counted by hand, the text
// form read back as written, and the replays' folder keeping the newest and the best times.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/replay.h"
#include "platform/replay_stats.h"
#include "platform/replay_store.h"
#include "skript.h"

using namespace pastolovina::platform;

namespace {

struct board_case {
  const char* name;
  int width, height;
  const char* layout;  // row by row
  int bbbv;            // counted by hand
};

// Counted by hand: an opening (zero cells joined through any neighbour, with
// their rim) is one click, and a number on no opening's rim is one.
const board_case BOARDS[] = {
    // Eight 1s round the mine, no zero anywhere.
    {"mine_in_the_middle_of_3x3", 3, 3, "....*....", 8},
    // The five zeros make one opening whose rim is all three 1s.
    {"mine_in_a_corner_of_3x3", 3, 3, "*........", 1},
    // 2 at column 1 touches no zero; the zero at 4 has 1 at 3 for its rim.
    {"row_with_an_island", 5, 1, "*.*..", 2},
    // Two 1s between two mines, no zero.
    {"row_between_two_mines", 4, 1, "*..*", 2},
    // A zero in the middle (rim 2 and 4) and a lone 1 at each end.
    {"row_with_two_islands", 7, 1, ".*...*.", 3},
    // The zeros all round the ring of 1s are one opening; every 1 is on its rim.
    {"mine_in_the_middle_of_5x5", 5, 5, "............*............", 1},
    // Mines on the anti-diagonal: every free cell touches one.
    {"anti_diagonal_of_3x3", 3, 3, "..*.*.*..", 6},
    // Two openings apart, left and right of a wall of mines, and no lone number.
    {"wall_between_two_openings", 7, 3, "...*......*......*...", 2},
    // Zeros at the top left and the bottom right, apart: two openings, and
    // the 2s at the top right on neither rim.
    {"two_openings_and_two_lone_numbers", 4, 4, "..*...*.*...*...", 4},
};

class Bbbv : public ::testing::TestWithParam<board_case> {};

TEST_P(Bbbv, CountsTheBoardAsByHand) {
  const board_case& c = GetParam();
  EXPECT_EQ(bbbv(c.width, c.height, c.layout), c.bbbv);
}

INSTANTIATE_TEST_SUITE_P(Boards, Bbbv, ::testing::ValuesIn(BOARDS),
                         [](const auto& info) { return std::string(info.param.name); });

replay sample(std::int32_t seed, bool best) {
  replay r;
  r.version = "1.0.0";
  for (int i = 0; i < REPLAY_SETTINGS_BYTES; ++i) r.settings[i] = static_cast<unsigned char>(i * 7);
  r.seed = seed;
  r.setup_ticks = -5;
  r.width = 8, r.height = 8, r.mines = 10;
  r.layout = std::string(10, '*') + std::string(54, '.');
  r.result = best ? game_result::won : game_result::lost;
  r.time = 12;
  r.holder_set = best;
  r.holder = best ? "Pe pa\\\x82" : "";
  r.choice = 1;
  r.observations = 40;
  r.duration_ms = 900;
  r.events = {{observed::clock, 0, 1, 0}, {observed::calendar, 0, 2, seed},
              {observed::mouse, 10, 3, 1, -3, 479}, {observed::key, 800, 39, 13}};
  return r;
}

TEST(ReplayFile, ReadsBackWhatItWrote) {
  const replay r = sample(-2, true);
  const std::string text = write_replay(r);
  replay back;
  std::string error;
  ASSERT_TRUE(read_replay(text.data(), text.size(), back, error)) << error << "\n" << text;
  EXPECT_EQ(write_replay(back), text);
  EXPECT_EQ(back.holder, r.holder);
  EXPECT_EQ(back.events.size(), 4u);
  EXPECT_EQ(back.events[2].c, 479);
  EXPECT_EQ(back.events[3].at, 39);
}

// A folder of its own as the current folder while the test runs.
struct in_folder {
  std::string old = std::filesystem::current_path();
  std::string dir = testy::novyadresar();
  in_folder() { std::filesystem::current_path(dir); }
  ~in_folder() { std::filesystem::current_path(old); }
};

std::vector<std::string> kept() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(REPLAY_FOLDER)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplayFolder, KeepsTheNewest200AndTheLatestBestTime) {
  in_folder f;
  std::string error;
  // An old best time, an older one it beat, then 210 games without a record.
  ASSERT_TRUE(keep_replay(sample(1000000000, true), error)) << error;
  ASSERT_TRUE(keep_replay(sample(1000000100, true), error)) << error;
  for (int i = 0; i < 210; ++i) ASSERT_TRUE(keep_replay(sample(1000001000 + 60 * i, false), error)) << error;
  const std::vector<std::string> names = kept();
  ASSERT_EQ(names.size(), 201u);
  EXPECT_EQ(names[0], replay_file_name(sample(1000000100, true), 1));
  EXPECT_EQ(names[1], replay_file_name(sample(1000001000 + 60 * 10, false), 1));
  EXPECT_EQ(names.back(), replay_file_name(sample(1000001000 + 60 * 209, false), 1));
}

TEST(ReplayFolder, GamesOfOneSecondGetNamesOfTheirOwn) {
  in_folder f;
  std::string error;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(keep_replay(sample(1000000000, false), error)) << error;
  EXPECT_EQ(kept().size(), 3u);
}

TEST(ReplayFolder, AFolderThatCannotBeMadeIsReported) {
  in_folder f;
  testy::zapis(REPLAY_FOLDER, "a file where the folder would be");
  std::string error;
  EXPECT_FALSE(keep_replay(sample(1000000000, false), error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
}

}  // namespace
