// SPDX-License-Identifier: MIT
// Replay files and their statistics in-process: the 3BV of boards counted by hand, the text
// form read back as written, and the replays' folder keeping the newest and the best times.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/rawvf.h"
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

// ---- Figures as the community counts them, worked out by hand.

namespace figures {

// A step of the mouse: the buttons held after it and where the pointer is,
// as a cell (column, row) of the board, or a pixel of the screen.
struct step {
  int buttons;           // 1 left, 2 right
  int column, row;       // the cell's centre, unless pixel is set
  int px = -1, py = -1;  // a pixel off the board
};
constexpr int UP = 0, L = 1, R = 2, LR = 3;
step at(int buttons, int column, int row) { return {buttons, column, row}; }
step pixel(int buttons, int x, int y) { return {buttons, 0, 0, x, y}; }

struct click_case {
  const char* name;
  int width, height;
  const char* layout;
  std::vector<step> steps;  // 100 ms apart, from 100 ms
  // Worked out by hand:
  int left, right, both, beside;
  int bbbv, solved;
  bool over;            // the game ended within the steps
  int beyond;           // the board changes the community's model would not make
  std::int64_t end_ms;  // when the game ended (the steps' last time if not over)
};

replay played(const click_case& c) {
  replay r;
  r.width = c.width, r.height = c.height, r.layout = c.layout;
  r.mines = static_cast<int>(std::count(r.layout.begin(), r.layout.end(), '*'));
  const int ox = board_left(r), oy = board_top(r);
  std::int64_t ms = 0;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const step& s = c.steps[i];
    ms += 100;
    const int x = s.px >= 0 ? s.px : ox + CELL_PIXELS * s.column + 7;
    const int y = s.px >= 0 ? s.py : oy + CELL_PIXELS * s.row + 7;
    r.events.push_back({observed::mouse, ms, static_cast<std::int64_t>(i + 1), s.buttons, x, y});
  }
  r.duration_ms = ms;
  return r;
}

// The 3 x 3 board with its mine in the middle: eight 1s, 3BV 8. The one with
// its mine in the top left corner: one opening of all eight free cells, 3BV 1.
const char* const RING = "....*....";
const char* const CORNER = "*........";

const click_case CLICKS[] = {
    {"a_left_click_on_a_number", 3, 3, RING, {at(L, 0, 0), at(UP, 0, 0)}, 1, 0, 0, 0, 8, 1, false, 0, 200},
    // The press moves to another cell before it comes up: the cell of the release.
    {"a_left_press_moved_to_another_cell",
     3,
     3,
     RING,
     {at(L, 0, 0), at(L, 2, 2), at(UP, 2, 2)},
     1,
     0,
     0,
     0,
     8,
     1,
     false,
     0,
     300},
    // Pressed beside the board, released on it: a click on the cell.
    {"a_left_press_from_beside_the_board",
     3,
     3,
     RING,
     {pixel(L, 10, 10), at(L, 1, 0), at(UP, 1, 0)},
     1,
     0,
     0,
     0,
     8,
     1,
     false,
     0,
     300},
    // Dragged off the board: nothing uncovered, no click, one press beside.
    {"a_left_press_dragged_off_the_board",
     3,
     3,
     RING,
     {at(L, 0, 0), pixel(L, 10, 10), pixel(UP, 10, 10)},
     0,
     0,
     0,
     1,
     8,
     0,
     false,
     0,
     300},
    // "Konec" pressed and released: the game is abandoned; no board click.
    {"konec",
     3,
     3,
     RING,
     {pixel(L, 600, 460), pixel(UP, 600, 460), at(L, 0, 0), at(UP, 0, 0)},
     0,
     0,
     0,
     1,
     8,
     0,
     true,
     0,
     200},
    // Held from the board onto "Konec" and released there: abandoned too.
    {"held_from_the_board_onto_konec",
     3,
     3,
     RING,
     {at(L, 0, 0), pixel(L, 600, 460), pixel(UP, 600, 460)},
     0,
     0,
     0,
     1,
     8,
     0,
     true,
     0,
     300},
    // Left, right joins (the cell opens at once), right up, left up: one click of both.
    {"left_then_right_right_up_first",
     3,
     3,
     RING,
     {at(L, 0, 0), at(LR, 0, 0), at(L, 0, 0), at(UP, 0, 0)},
     0,
     0,
     1,
     0,
     8,
     1,
     false,
     1,
     400},
    {"left_then_right_left_up_first",
     3,
     3,
     RING,
     {at(L, 0, 0), at(LR, 0, 0), at(R, 0, 0), at(UP, 0, 0)},
     0,
     0,
     1,
     0,
     8,
     1,
     false,
     1,
     400},
    // Both at once: neither button is ever alone, so nothing opens.
    {"both_pressed_together", 3, 3, RING, {at(LR, 1, 1), at(UP, 1, 1)}, 0, 0, 1, 0, 8, 0, false, 0, 200},
    // After a press of both the left alone holds again and opens the cell it is
    // released on, a move the tools take for nothing.
    {"the_left_alone_after_both_opens_another_cell",
     3,
     3,
     RING,
     {at(L, 0, 0), at(LR, 0, 0), at(L, 0, 0), at(L, 2, 0), at(UP, 2, 0)},
     0,
     0,
     1,
     0,
     8,
     2,
     false,
     2,
     500},
    // Right, then left joins and comes up: the right alone again flags once more.
    {"right_then_left",
     3,
     3,
     RING,
     {at(R, 0, 0), at(LR, 0, 0), at(R, 0, 0), at(UP, 0, 0)},
     0,
     1,
     1,
     0,
     8,
     0,
     false,
     1,
     400},
    // Flag, "?", flag: three right clicks; the left on the flag opens nothing.
    {"flag_question_flag",
     3,
     3,
     RING,
     {at(R, 0, 0), at(UP, 0, 0), at(R, 0, 0), at(UP, 0, 0), at(R, 0, 0), at(UP, 0, 0), at(L, 0, 0), at(UP, 0, 0)},
     1,
     3,
     0,
     0,
     8,
     0,
     false,
     0,
     800},
    // A right click beside the board is no click.
    {"a_right_press_beside_the_board",
     3,
     3,
     RING,
     {pixel(R, 10, 10), pixel(UP, 10, 10)},
     0,
     0,
     0,
     0,
     8,
     0,
     false,
     0,
     200},
    // A flag on a free cell of the opening: the flood opens it all the same
    // and the game is won at once, with 1 of 1 solved.
    {"the_flood_opens_a_flag",
     3,
     3,
     CORNER,
     {at(R, 2, 2), at(UP, 2, 2), at(L, 2, 0), at(UP, 2, 0)},
     1,
     1,
     0,
     0,
     1,
     1,
     true,
     1,
     400},
    // The last free cell opened as the right joins: the game ends with both held.
    {"won_as_the_right_joins", 2, 1, "*.", {at(L, 1, 0), at(LR, 1, 0), at(R, 1, 0)}, 0, 0, 1, 0, 1, 1, true, 1, 200},
    // A mine ends the game; the flag and click after it are not the game's.
    {"a_mine",
     3,
     3,
     RING,
     {at(L, 0, 0), at(UP, 0, 0), at(L, 1, 1), at(UP, 1, 1), at(R, 2, 2), at(UP, 2, 2)},
     2,
     0,
     0,
     0,
     8,
     1,
     true,
     0,
     400},
};

class Clicks : public ::testing::TestWithParam<click_case> {};

TEST_P(Clicks, CountsAsByHand) {
  const click_case& c = GetParam();
  const game_summary s = summarize(played(c));
  EXPECT_EQ(s.left_clicks, c.left);
  EXPECT_EQ(s.right_clicks, c.right);
  EXPECT_EQ(s.both_clicks, c.both);
  EXPECT_EQ(s.presses_beside, c.beside);
  EXPECT_EQ(s.bbbv, c.bbbv);
  EXPECT_EQ(s.solved_bbbv, c.solved);
  EXPECT_EQ(s.end_event < c.steps.size(), c.over && c.end_ms < static_cast<std::int64_t>(100 * c.steps.size()));
  EXPECT_EQ(s.end_ms, c.end_ms);
  EXPECT_EQ(
      std::count_if(s.changes.begin(), s.changes.end(), [](const cell_change& ch) { return ch.beyond_the_rules; }),
      c.beyond);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Clicks, ::testing::ValuesIn(CLICKS),
                         [](const auto& info) { return std::string(info.param.name); });

// The export tells a reader what the board did, the flood's flag included.
TEST(RawvfBoardEvents, SayWhatTheBoardDid) {
  const std::string text = export_rawvf(played(CLICKS[13]));
  const std::string events = text.substr(text.find("Events:\n"));
  EXPECT_NE(events.find(" rc 3 3 (39 39)\nflag 3 3\n"), std::string::npos) << events;
  // The click on the zero at the top right opens its area; the flagged cell
  // comes after a "nonstandard" line, as no standard game would open it.
  EXPECT_NE(events.find(" lr 3 1 (39 7)\n"), std::string::npos) << events;
  EXPECT_NE(events.find("nonstandard\nnumber0 3 3\n"), std::string::npos) << events;
  for (const char* cell : {"number1 2 1", "number1 1 2", "number1 2 2", "number0 3 1", "number0 1 3"})
    EXPECT_NE(events.find(std::string("\n") + cell + "\n"), std::string::npos) << cell << "\n" << events;
  EXPECT_EQ(events.find("nonstandard"), events.rfind("nonstandard")) << events;
  const std::string mine = export_rawvf(played(CLICKS[15]));
  EXPECT_NE(mine.find(" lr 2 2 (23 23)\nblast 2 2\n"), std::string::npos) << mine;
  const std::string unflag = export_rawvf(played(CLICKS[11]));
  EXPECT_NE(unflag.find("questionmark 1 1\n"), std::string::npos) << unflag;
}

struct rate_case {
  int solved;
  std::int64_t ms;
  const char* rate;  // by hand, cut after three decimals
};
const rate_case RATES[] = {{2, 2154, "0.928"}, {1, 3000, "0.333"}, {2, 3000, "0.666"}, {8, 1000, "8.000"},
                           {0, 5000, "0.000"}, {3, 0, "0.000"},    {54, 7, "7714.285"}};

TEST(Rate, IsCutAfterThreeDecimals) {
  for (const rate_case& c : RATES) EXPECT_EQ(bbbv_per_second(c.solved, c.ms), c.rate) << c.solved << " in " << c.ms;
  EXPECT_EQ(seconds_text(2154), "2.154");
  EXPECT_EQ(seconds_text(7), "0.007");
}

TEST(Rate, InfoPrintsTheTimeToTheMillisecond) {
  replay r = played(CLICKS[0]);
  r.time = 0;
  const std::string info = replay_info(r);
  EXPECT_NE(info.find("time: 0\nexact time: 0.200\n"), std::string::npos) << info;
  EXPECT_NE(info.find("3BV/s: 5.000\nleft clicks: 1\nright clicks: 0\nboth-button clicks: 0\nclicks: 1\n"
                      "presses beside the board: 0\n"),
            std::string::npos)
      << info;
}

struct name_case {
  const char* stored;  // the PC code page's bytes
  const char* shown;   // UTF-8
};
const name_case NAMES[] = {
    {"Tom\xA0\xE7 Nov\xEC", "Tomáš Nový"},
    {"\xAC"
     "ap\xA9k \x9F\xE5\xA0k",
     "Čapęk čňák"},
    {"Pepa  ", "Pepa"},
    {"a\x01"
     "b\x7F",
     "ab"},
    {"", "Anonymous"},
    {"   ", "Anonymous"},
};

TEST(RawvfPlayer, IsUtf8NeverQuestionMarks) {
  for (const name_case& c : NAMES) EXPECT_EQ(rawvf_player(c.stored), c.shown) << c.stored;
}

}  // namespace figures
