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

// A folder of another program's files, some with names like a replay's, that a link named
// replays leads to: the game writes nothing there and removes nothing.
TEST(ReplayFolder, ALinkNamedReplaysIsRefusedAndWhereItLeadsIsLeftAlone) {
  in_folder f;
  const std::string jinde = testy::novyadresar();
  for (int i = 0; i < 210; ++i)
    testy::zapis(jinde + "/" + replay_file_name(sample(1000001000 + 60 * i, false), 1), "someone else's");
  for (const char* cil : {jinde.c_str(), "/nonexistent/folder"}) {
    std::filesystem::remove(REPLAY_FOLDER);
    std::filesystem::create_directory_symlink(cil, REPLAY_FOLDER);
    std::string error;
    EXPECT_FALSE(keep_replay(sample(1000000000, true), error)) << cil;
    EXPECT_NE(error.find("replays is a symbolic link"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(REPLAY_FOLDER));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(jinde), std::filesystem::directory_iterator()), 210);
  EXPECT_FALSE(std::filesystem::exists("/nonexistent/folder"));
}

// Only the names the store gives are removed as too old; whatever else the player put into
// the folder stays, however like a replay's its name looks.
TEST(ReplayFolder, RemovesOnlyTheNamesItGives) {
  in_folder f;
  std::filesystem::create_directory(REPLAY_FOLDER);
  const std::string nase[] = {"19700101-000000-won-notes.replay", "20010909-014640-lost.replay.bak",
                              "20010909-014640-lost-1.replay",    "20010909-014640-lost-101.replay",
                              "20010909-014640-lost-02.replay",   "20010909-014640-kept.replay",
                              "20010909-014640-won-best-.replay", "2001090-0014640-lost.replay"};
  for (const std::string& n : nase) testy::zapis(std::string(REPLAY_FOLDER) + "/" + n, "the player's");
  std::string error;
  for (int i = 0; i < 205; ++i) ASSERT_TRUE(keep_replay(sample(1000001000 + 60 * i, false), error)) << error;
  const std::vector<std::string> names = kept();
  for (const std::string& n : nase) EXPECT_TRUE(std::count(names.begin(), names.end(), n)) << n;
  EXPECT_EQ(names.size(), 200u + std::size(nase));
}

TEST(ReplayFileName, IsKnownByTheFormTheStoreGives) {
  for (int attempt : {1, 2, 9, 10, 99, 100})
    for (bool best : {false, true}) {
      const std::string n = replay_file_name(sample(1000000000, best), attempt);
      EXPECT_TRUE(is_replay_file_name(n)) << n;
    }
  for (const char* n : {"20261225-061500-abandoned.replay", "20261225-061500-won-best-expert-3.replay",
                        "20261225-061500-won-best-custom.replay", "00000000-000000-lost.replay"})
    EXPECT_TRUE(is_replay_file_name(n)) << n;
  for (const char* n : {"../last.cfg", "20261225-061500-won.replay/../../last.cfg", "20261225-061500-won.replay/x",
                        "/20261225-061500-won.replay", "20261225-061500-won.replay ", "20261225-061500-won",
                        "20261225-061500-won-best-master.replay", "20261225-061500-won-0.replay",
                        "20261225-061500-won-1.replay", "20261225-061500-won-1000.replay", "2026122a-061500-won.replay",
                        "20261225_061500-won.replay", "20261225-061500-won.REPLAY", ""})
    EXPECT_FALSE(is_replay_file_name(n)) << n;
}

// A game makes at most so many events, and no more than ten a millisecond beyond the first
// thousand: a file that claims more is refused before anything is reserved for them.
TEST(ReplayFile, HoldsNoMoreEventsThanAGameCanMake) {
  struct pripad {
    std::int64_t events, duration_ms;
    bool possible;
  };
  const pripad pripady[] = {{0, 0, true},
                            {REPLAY_EVENTS_AT_ONCE, 0, true},
                            {REPLAY_EVENTS_AT_ONCE + 1, 0, false},
                            {REPLAY_EVENTS_AT_ONCE + REPLAY_EVENTS_PER_MS, 1, true},
                            {REPLAY_EVENTS_AT_ONCE + REPLAY_EVENTS_PER_MS + 1, 1, false},
                            {REPLAY_MAX_EVENTS, 200'000, true},
                            {REPLAY_MAX_EVENTS + 1, std::int64_t{1} << 60, false},
                            {20'000'000, std::int64_t{1} << 60, false},
                            {-1, 100, false}};
  for (const pripad& p : pripady)
    EXPECT_EQ(replay_events_possible(p.events, p.duration_ms), p.possible) << p.events << " in " << p.duration_ms;
  replay r = sample(1000000000, false);
  std::string text = write_replay(r);
  text.replace(text.find("events 4\n"), 9, "events 10001\n");  // the sample lasts 900 ms
  replay back;
  std::string error;
  EXPECT_FALSE(read_replay(text.data(), text.size(), back, error));
  EXPECT_EQ(error.substr(error.find(": ") + 2), "more events than a game of 900 ms can make") << error;
  EXPECT_EQ(back.events.capacity(), 0u);
}

// The version word is a plain version; anything else (a terminal's escape sequences above
// all) is refused, and so is an unknown event letter, named without its control bytes.
TEST(ReplayFile, RefusesAVersionThatIsNoVersionAndNamesNoControlByte) {
  const std::string good = write_replay(sample(1000000000, false));
  struct pripad {
    const char *od, *na, *duvod;
  };
  const std::string dlouha = "version " + std::string(33, '1') + "\n";
  const pripad pripady[] = {
      {"version 1.0.0\n", "version 1.0.0\x1b]0;PWNED\x1b\\\x1b[2J\x1b[31m\n", "bad version"},
      {"version 1.0.0\n", "version 1.0.0-rc1\n", "bad version"},
      {"version 1.0.0\n", "version 1..0\n", "bad version"},
      {"version 1.0.0\n", "version .1\n", "bad version"},
      {"version 1.0.0\n", "version 1.\n", "bad version"},
      {"version 1.0.0\n", dlouha.c_str(), "bad version"},
      {"\nm ", "\n\x1b ", "unknown event '\\x1B'"},
      {"\nm ", "\n\x9b ", "unknown event '\\x9B'"},
  };
  for (const pripad& p : pripady) {
    std::string text = good;
    text.replace(text.find(p.od), std::string(p.od).size(), p.na);
    replay back;
    std::string error;
    EXPECT_FALSE(read_replay(text.data(), text.size(), back, error)) << p.na;
    EXPECT_NE(error.find(p.duvod), std::string::npos) << error;
    for (unsigned char ch : error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << error;
  }
  for (const char* v : {"1.0.0", "2", "10.20.30.40"}) {
    std::string text = good;
    text.replace(text.find("version 1.0.0"), 13, std::string("version ") + v);
    replay back;
    std::string error;
    EXPECT_TRUE(read_replay(text.data(), text.size(), back, error)) << v << ": " << error;
  }
}

}  // namespace
