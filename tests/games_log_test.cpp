// SPDX-License-Identifier: MIT
// The games log and the shared link: lines read leniently, statistics worked out by hand,
// games of recorded runs logged (two copies at once, damaged and odd files), --stats and
// --replay-link through the program, and the link's deflate read back by zlib.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include "game_skript.h"
#include "platform/files.h"
#include "platform/replay/games_log.h"
#include "platform/replay/replay.h"
#include "platform/replay/replay_link.h"

using namespace testy;
namespace p = pastolovina::platform;

namespace {

// The clock value the recorded scripts start from. As UTC it is also the stamp that opens their
// log lines, which the tests compare as text.
constexpr long S = 1000000005;  // 2001-09-09T01:46:45Z

// Changes into `dir` first, so relative names such as last.cfg, games.log and script.txt resolve
// there. `args` goes to the shell as it stands: callers quote their own paths and may use shell
// syntax. The two redirections come after `args` and overwrite the output of the previous run in
// the same folder. Status is -1 when the shell did not exit normally.
beh run(const std::string& dir, const std::string& binary, const std::string& args) {
  const std::string cmd = "cd '" + dir + "' && '" + binary + "' " + args + " > run.out 2> run.err";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, soubor(dir + "/run.out"), soubor(dir + "/run.err"), dir};
}

// ---- Reading the log.

struct read_case {
  const char* name;
  std::string text;
  // Expected counts of lines accepted and lines skipped as damaged; blank lines count in neither.
  int games, damaged;
};

// Fields in order: start in UTC, width x height, mines, result, milliseconds, 3BV, solved 3BV,
// then left, right and both-button clicks. The bad cases below mostly change one field of this
// line.
const std::string GOOD = "2027-01-04T14:13:27Z 8x8 10 won 12345 17 17 23 4 0\n";

// The final newline is what marks a line as complete: a line with all its fields but no newline
// counts as damaged, because a cut could also have shortened its last number. Extra fields at the
// end are accepted, missing ones are not.
TEST(GamesLog, ReadsLenientlySkippingAndCountingDamagedLines) {
  const std::vector<read_case> cases = {
      {"empty", "", 0, 0},
      {"one", GOOD, 1, 0},
      {"blank lines are no games", "\n\n" + GOOD + "  \n", 1, 0},
      {"a later format's extra fields", "2027-01-04T14:13:27Z 8x8 10 won 12345 17 17 23 4 9 extra\n", 1, 0},
      {"cut short without its newline", GOOD + "2027-01-04T14:13:27Z 8x8 10 won 123", 1, 1},
      {"a whole line cut short of its newline", GOOD + GOOD.substr(0, GOOD.size() - 1), 1, 1},
      {"too few fields", "2027-01-04T14:13:27Z 8x8 10 won 12345 17 17 23 4\n" + GOOD, 1, 1},
      {"no such result", "2027-01-04T14:13:27Z 8x8 10 draw 12345 17 17 23 4 0\n", 0, 1},
      {"a month 13", "2027-13-04T14:13:27Z 8x8 10 won 12345 17 17 23 4 0\n", 0, 1},
      {"a local time", "2027-01-04T14:13:27 8x8 10 won 12345 17 17 23 4 0\n", 0, 1},
      {"a board too wide", "2027-01-04T14:13:27Z 41x8 10 won 12345 17 17 23 4 0\n", 0, 1},
      {"more mines than cells", "2027-01-04T14:13:27Z 8x8 65 won 12345 17 17 23 4 0\n", 0, 1},
      {"more solved than 3BV", "2027-01-04T14:13:27Z 8x8 10 won 12345 17 18 23 4 0\n", 0, 1},
      {"a negative time", "2027-01-04T14:13:27Z 8x8 10 won -5 17 17 23 4 0\n", 0, 1},
      {"a number too long", "2027-01-04T14:13:27Z 8x8 10 won 99999999999999999999999 17 17 23 4 0\n", 0, 1},
      {"binary junk", std::string("\x01\xff\x00zz\n", 6) + GOOD, 1, 1},
      {"carriage returns", "2027-01-04T14:13:27Z 8x8 10 won 12345 17 17 23 4 0\r\n", 1, 0},
  };
  for (const read_case& c : cases) {
    // Starts at -1, a count no reading can give, so a reader that left it unset would fail the
    // comparison.
    int damaged = -1;
    const auto games = p::read_games_log(c.text, damaged);
    EXPECT_EQ(static_cast<int>(games.size()), c.games) << c.name;
    EXPECT_EQ(damaged, c.damaged) << c.name;
  }
}

TEST(GamesLog, ALineReadsBackAsWrittenPast2038) {
  p::logged_game g;
  g.when = 4294967295;  // the last second a 32-bit seed read as unsigned gives: 2106-02-07T06:28:15Z
  // Every number differs from the others, so two fields swapped in writing would show in the
  // expected text.
  g.width = 30, g.height = 16, g.mines = 99, g.result = p::game_result::lost;
  g.time_ms = 987654, g.bbbv = 180, g.solved_bbbv = 12, g.left_clicks = 40, g.right_clicks = 7, g.both_clicks = 3;
  const std::string line = p::games_log_line(g);
  EXPECT_EQ(line, "2106-02-07T06:28:15Z 30x16 99 lost 987654 180 12 40 7 3\n");
  int damaged = 0;
  const auto back = p::read_games_log(line, damaged);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].when, g.when);
  EXPECT_EQ(back[0].time_ms, g.time_ms);
  EXPECT_EQ(back[0].solved_bbbv, 12);
  EXPECT_EQ(back[0].both_clicks, 3);
}

// ---- The statistics, worked out by hand.

std::string day(int d, const char* rest) {
  // January 2027, day d at noon.
  char text[96];
  // The day is padded to two digits, as the log's date needs. The buffer leaves room for 73
  // characters of `rest`; a longer one would be cut, lose its newline and be read as damaged.
  std::snprintf(text, sizeof text, "2027-01-%02dT12:00:00Z %s\n", d, rest);
  return text;
}
// 2027-01-31T12:00:00Z: the last 30 days are those after 2027-01-01T12:00:00Z.
constexpr std::int64_t NOW = 1801396800;

// Rates are 3BV x 1000 / milliseconds, cut to three decimals: 13 in 6001 ms is 2.16630, kept as
// 2.166. Day 1 lies exactly 30 days before NOW and so falls outside the recent figures, which
// makes the two sets differ.
TEST(GamesLog, StatisticsOfEachCategoryAsWorkedOutByHand) {
  const std::string log = day(1, "8x8 10 won 10000 20 20 5 0 0") +     // old: 2.000 3BV/s; outside the last 30 days
                          day(2, "8x8 10 won 8000 12 12 5 0 0") +      // 1.500
                          day(3, "8x8 10 lost 3000 15 4 3 0 0") +      //
                          day(4, "8x8 10 won 7000 10 10 5 1 0") +      // 1.428 (1.42857 truncated)
                          day(5, "8x8 10 won 9000 27 27 5 0 0") +      // 3.000
                          day(6, "8x8 10 abandoned 500 15 0 0 0 0") +  //
                          day(7, "8x8 10 won 6001 13 13 5 0 0") +      // 2.166 (2.16630 truncated)
                          day(8, "30x16 99 lost 60000 150 30 20 5 0") + day(9, "20x10 30 won 30000 40 40 30 5 0") +
                          day(9, "10x20 30 lost 1000 40 1 1 0 0");
  int damaged = 0;
  const auto games = p::read_games_log(log, damaged);
  ASSERT_EQ(games.size(), 10u);
  const auto stats = p::games_stats(games, NOW);
  // Only boards that were played get an entry. The named levels come first, then the custom
  // boards: 10x20 stands before 20x10 although 20x10 comes first in the log, and the two are kept
  // apart although they have equal cells and mines.
  ASSERT_EQ(stats.size(), 4u);
  EXPECT_EQ(stats[0].name, "beginner");
  EXPECT_EQ(stats[1].name, "expert");
  EXPECT_EQ(stats[2].name, "custom 10x20 30");
  EXPECT_EQ(stats[3].name, "custom 20x10 30");

  const p::category_figures& all = stats[0].all;
  EXPECT_EQ(all.games, 7);
  EXPECT_EQ(all.wins, 5);
  EXPECT_EQ(all.best_ms, 6001);
  EXPECT_DOUBLE_EQ(all.best_rate, 3.0);
  EXPECT_DOUBLE_EQ(all.median_rate, 2.0);  // 1.428 1.500 2.000 2.166 3.000
  // The abandoned game of day 6 ends the streak as a loss does, so only day 7 counts. The longest
  // is 2, from days 1-2 and again from days 4-5.
  EXPECT_EQ(all.current_streak, 1);
  EXPECT_EQ(all.longest_streak, 2);
  const p::category_figures& recent = stats[0].recent;
  // Without day 1 there are 4 wins in 6 games, 66.7 %, against 5 in 7, 71.4 %, over all time. The
  // longest streak stays 2 because days 4-5 are both inside the period.
  EXPECT_EQ(recent.games, 6);
  EXPECT_EQ(recent.wins, 4);
  EXPECT_DOUBLE_EQ(recent.median_rate, 1.833);  // (1.500 + 2.166) / 2, truncated
  EXPECT_EQ(recent.longest_streak, 2);

  EXPECT_EQ(stats[1].all.wins, 0);
  // -1 stands for no win yet; the page's lines below show it as a dash.
  EXPECT_EQ(stats[1].all.best_ms, -1);
  EXPECT_EQ(stats[1].all.current_streak, 0);

  // The page's lines: the figures and each won game.
  const std::string tsv = p::stats_tsv(stats, games, damaged);
  // The recent figure comes before the all-time one. In the won-game line that follows, 1799064000
  // is day 4 at noon in seconds since 1970, then come its milliseconds and its rate.
  EXPECT_NE(tsv.find("row\tbeginner\twin %\t66.7\t71.4\n"), std::string::npos) << tsv;
  EXPECT_NE(tsv.find("win\tbeginner\t1799064000\t7000\t1.428\n"), std::string::npos) << tsv;
  EXPECT_NE(tsv.find("row\texpert\tbest time\t-\t-\n"), std::string::npos) << tsv;
}

// --stats through the window's binary, which needs no display for it.
TEST(GamesLog, StatsCommandPrintsTheTable) {
  const std::string dir = novyadresar();
  // The command takes the real current time, so the games are dated 2001: they stay outside the
  // last 30 days whenever the test runs. The rate is 10 / 12.345 = 0.81004, shown as 0.810. The
  // loss comes last, so the current streak is 0 while the longest is 1.
  zapis(dir + "/games.log",
        "2001-09-09T01:46:45Z 8x8 10 won 12345 10 10 5 0 0\nnot a game\n2001-09-09T01:50:00Z 8x8 10 lost 2000 9 3 2 1 "
        "0\n");
  beh b = run(dir, GAME_BINARY, "--stats");
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(b.out,
            "2 games in games.log, 1 damaged line skipped\n"
            "\n"
            "beginner (8 x 8, 10 mines)           last 30 days       all time\n"
            "  games                                         0              2\n"
            "  wins                                          0              1\n"
            "  win %                                         -           50.0\n"
            "  best time                                     -       12.345 s\n"
            "  best 3BV/s                                    -          0.810\n"
            "  median 3BV/s                                  -          0.810\n"
            "  current streak                                0              0\n"
            "  longest streak                                0              1\n");
  // No log yet is no games; a log that cannot be read is said.
  std::filesystem::remove(dir + "/games.log");
  b = run(dir, GAME_BINARY, "--stats");
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.out, "0 games in games.log\n");
  // A folder under the log's name cannot be read as a file even by root, whom file permissions
  // would not stop.
  std::filesystem::create_directory(dir + "/games.log");
  b = run(dir, GAME_BINARY, "--stats");
  EXPECT_EQ(b.status, 1);
  EXPECT_NE(b.err.find("cannot read games.log"), std::string::npos) << b.err;
}

// ---- Games of recorded runs.

nastaveni beginner() {
  nastaveni n;
  // With a beginner record of 1 second, a win that takes a second or more does not beat it. No
  // name is asked for, so the script's next click meets the end dialog.
  n.sirka = n.vyska = 8, n.miny = 10, n.zact = 1;
  return n;
}

// Two won games in a row with "Znovu" between, then the menu's Konec.
std::string two_games() {
  // The layout must be worked out for the same S that the script's `time` line sets, or the clicks
  // would hit mines. The line is written here because these scripts go through run() and not
  // hraj(), which puts it in itself.
  const deska d = rozlozeni(S, 8, 8, 10);
  // Only the first game has its cells clicked. The second is left through "Konec" after 1500 ms of
  // waiting and is logged as abandoned, so one run of this script gives two log lines.
  return "time " + std::to_string(S) + "\n" + dohry() + vyhraj(d) + klik(ZNOVUX, DIALOGY) + "wait 1500\n" +
         klik(KONECX, KONECY) + klik(DOMENUX, DIALOGY) + klik(MENUKONECX, MENUKONECY);
}

// Starts with neither a log nor replays, so whatever a test finds there came from its own runs.
std::string fresh_folder() {
  const std::string dir = novyadresar();
  zapis(dir + "/last.cfg", cfg(beginner()));
  zapis(dir + "/script.txt", two_games());
  return dir;
}

TEST(GamesLog, EachGameEndedIsOneLineAndAReplayAddsNone) {
  const std::string dir = fresh_folder();
  beh b = run(dir, HEADLESS_BINARY, "--record script.txt");
  ASSERT_EQ(b.status, 0) << b.err;
  int damaged = 0;
  const auto games = p::read_games_log(soubor(dir + "/games.log"), damaged);
  ASSERT_EQ(games.size(), 2u) << soubor(dir + "/games.log");
  EXPECT_EQ(damaged, 0);
  // 21 characters are the 20 of the time stamp and the space after it.
  EXPECT_EQ(soubor(dir + "/games.log").substr(0, 21), "2001-09-09T01:46:45Z ");
  EXPECT_EQ(games[0].result, p::game_result::won);
  EXPECT_EQ(games[0].solved_bbbv, games[0].bbbv);
  EXPECT_GT(games[0].bbbv, 0);
  EXPECT_EQ(games[1].result, p::game_result::abandoned);
  EXPECT_GE(games[1].time_ms, 1500);
  // Playing a replay again logs nothing.
  std::vector<std::string> files;
  // The order of a directory listing is unspecified; it does not matter here, as one replay is as
  // good as another.
  for (const auto& e : std::filesystem::directory_iterator(dir + "/replays")) files.push_back(e.path().string());
  ASSERT_FALSE(files.empty());
  const std::string before = soubor(dir + "/games.log");
  // Runs in the same folder, so a line logged by mistake would land in the very file compared
  // below.
  b = run(dir, HEADLESS_BINARY, "--replay '" + files[0] + "'");
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(soubor(dir + "/games.log"), before);
  // Without --record the runner keeps no log either.
  std::filesystem::remove(dir + "/games.log");
  b = run(dir, HEADLESS_BINARY, "script.txt");
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/games.log"));
}

TEST(GamesLog, TwoCopiesAtOnceLoseNoLine) {
  const std::string dir = fresh_folder();
  constexpr int COPIES = 2, RUNS = 4;
  std::vector<std::thread> copies;
  for (int c = 0; c < COPIES; ++c)
    copies.emplace_back([&] {
      // The text ends in `;:` so that the redirections run() appends belong to the empty command
      // `:`, while the runner's own output goes to /dev/null. The two threads therefore never mix
      // output in run.out. The status is that of `:`, so a failed run shows only as missing lines
      // in the count.
      for (int i = 0; i < RUNS; ++i) run(dir, HEADLESS_BINARY, "--record script.txt >/dev/null 2>&1;:");
    });
  for (auto& t : copies) t.join();
  int damaged = 0;
  const auto games = p::read_games_log(soubor(dir + "/games.log"), damaged);
  // Two lines a run: 2 x 2 copies x 4 runs = 16.
  EXPECT_EQ(games.size(), 2u * COPIES * RUNS);
  EXPECT_EQ(damaged, 0);
}

// A copy that holds the settings' lock keeps every line out of the log while
// it holds it; the line that found it busy is written with the next game's.
TEST(GamesLog, NoLineIsWrittenWhileAnotherCopyHoldsTheLock) {
  const std::string dir = fresh_folder();
  // The lock is taken on the folder that holds the settings. O_CLOEXEC matters: an flock lasts
  // until the last copy of its descriptor is closed, and the runner started below would otherwise
  // inherit one and keep the lock after close().
  const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  // From here to join() no ASSERT may leave the test, since destroying a thread that was not
  // joined ends the whole program.
  std::thread game([&] { run(dir, HEADLESS_BINARY, "--record script.txt"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(5500));
  // Looked at while the lock is still held; after close() the game may write at once. An empty
  // file counts as nothing written.
  const bool written_meanwhile = std::filesystem::exists(dir + "/games.log") && soubor(dir + "/games.log") != "";
  // Closing the only descriptor releases the lock, and this has to come before join() so that the
  // waiting lines can still be written.
  close(folder);
  game.join();
  EXPECT_FALSE(written_meanwhile);
  int damaged = 0;
  const auto games = p::read_games_log(soubor(dir + "/games.log"), damaged);
  EXPECT_EQ(games.size(), 2u) << soubor(dir + "/run.err");
  EXPECT_EQ(damaged, 0);
}

// A disk that refuses the write or its sync (full, failing) leaves the log as
// it was: the line is taken back whole, never left half written.
TEST(GamesLog, AnAppendThatFailsLeavesTheLogAsItWas) {
  const std::string dir = novyadresar();
  const std::string log = dir + "/games.log";
  const std::string settings = dir + "/last.cfg";
  zapis(log, GOOD);
  // The two calls fail at different points: when "fsync" fails the line is already in the file and
  // has to be removed again.
  for (const char* call : {"write", "fsync"}) {
    // Static, so the lambda can use it without a capture and stay convertible to a plain function
    // pointer. The hook returns the errno to fail with, or 0 to let the call through.
    static const char* failing = nullptr;
    failing = call;
    p::file_fault = [](const char* c) { return std::string(c) == failing ? ENOSPC : 0; };
    std::string error;
    // Set to the wrong value beforehand, to see that append_line clears it: a failing disk is not
    // the same as a held lock.
    bool busy = true;
    EXPECT_FALSE(p::append_line(log.c_str(), settings.c_str(), GOOD, error, busy)) << call;
    // The hook is global to the program, so it is removed before other file work. The check above
    // is an EXPECT, which does not return, so this line is reached even when it fails.
    p::file_fault = nullptr;
    EXPECT_FALSE(busy) << call;
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << call << ": " << error;
    EXPECT_EQ(soubor(log), GOOD) << call;
  }
  std::string error;
  bool busy = false;
  EXPECT_TRUE(p::append_line(log.c_str(), settings.c_str(), GOOD, error, busy)) << error;
  // Exactly one line more, so the two failed attempts left nothing behind that a later append
  // would uncover.
  EXPECT_EQ(soubor(log), GOOD + GOOD);
}

TEST(GamesLog, AnOddLogNeverStopsTheGame) {
  struct odd_case {
    const char* name;
    // Puts the odd games.log into a fresh folder before the game runs.
    std::function<void(const std::string&)> make;
    bool written;  // the games reach the file (or where its link leads)
    const char* said;
  };
  const std::vector<odd_case> cases = {
      {"a line cut short by a copy stopped in its append",
       [](const std::string& d) { zapis(d + "/games.log", "2001-09-09T01:46:45Z 8x8 10 wo"); }, true, ""},
      {"a link to a log elsewhere",
       [](const std::string& d) {
         std::filesystem::create_directory(d + "/elsewhere");
         std::filesystem::create_symlink("elsewhere/real.log", d + "/games.log");
       },
       true, ""},
      {"a folder", [](const std::string& d) { std::filesystem::create_directory(d + "/games.log"); }, false,
       "the game is not written to games.log"},
      {"a FIFO without a reader", [](const std::string& d) { mkfifo((d + "/games.log").c_str(), 0600); }, false,
       "the game is not written to games.log"},
      {"a device", [](const std::string& d) { std::filesystem::create_symlink("/dev/null", d + "/games.log"); }, false,
       "not a regular file"},
  };
  for (const odd_case& c : cases) {
    const std::string dir = fresh_folder();
    c.make(dir);
    beh b = run(dir, HEADLESS_BINARY, "--record script.txt");
    EXPECT_EQ(b.status, 0) << c.name << ": " << b.err;
    EXPECT_NE(b.err.find(c.said), std::string::npos) << c.name << ": " << b.err;
    // Beyond the status and the message there is nothing to read here, and opening a FIFO that has
    // no writer would block the test.
    if (!c.written) continue;
    int damaged = 0;
    const auto games = p::read_games_log(soubor(dir + "/games.log"), damaged);
    // Both games must be readable even after the line cut short, so the first new line may not be
    // joined to that remainder, which itself counts as one damaged line at most.
    EXPECT_EQ(games.size(), 2u) << c.name;
    EXPECT_LE(damaged, 1) << c.name;
  }
}

// ---- The shared link.

std::string inflate_raw(const std::vector<std::uint8_t>& in) {
  // Zeroed because zlib reads the allocator fields at initialisation; null ones select its own
  // allocator.
  z_stream z{};
  // A negative window size means raw deflate, without zlib's header and checksum; 15 allows the
  // full 32 KB window.
  EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
  std::string out;
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  int rc = Z_OK;
  // Z_OK means there is more to do. A stream cut short ends the loop too: once inflate can make no
  // progress it returns Z_BUF_ERROR, and the check for Z_STREAM_END fails.
  while (rc == Z_OK) {
    char buffer[65536];
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  EXPECT_EQ(rc, Z_STREAM_END);
  // No bytes may follow the end of the deflate stream.
  EXPECT_EQ(z.avail_in, 0u);
  inflateEnd(&z);
  return out;
}

// Collects 6 bits a character and gives out a byte once 8 are there. "YQ" is 24 and 16: v = 24 x
// 64 + 16 = 1552 with 12 bits, and 1552 >> 4 = 97, "a". The 4 bits left over are dropped. Padding
// with "=" is not in the alphabet and fails the check.
std::vector<std::uint8_t> from_base64url(const std::string& s) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::vector<std::uint8_t> out;
  std::uint32_t v = 0;
  int bits = 0;
  for (const char c : s) {
    const std::size_t at = alphabet.find(c);
    EXPECT_NE(at, std::string::npos) << c;
    // Old bits run off the top of the unsigned v harmlessly, as at most 12 low bits are ever
    // needed.
    v = v << 6 | static_cast<std::uint32_t>(at);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(v >> bits));
    }
  }
  return out;
}

TEST(ReplayLink, DeflateReadsBackThroughZlib) {
  // A fixed seed gives the same noise in every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string noise(100000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "m " + std::to_string(i * 17) + " 3 " + std::to_string(i % 3) + " 270 290\n";
  // The cases aim at the format's edges: deflate's fixed codes grow from 8 to 9 bits between byte
  // 143 (0x8f) and 144 (0x90), a match covers at most 258 bytes, and distances reach back 32 KB at
  // most.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"nothing", ""},
      {"one byte", "a"},
      {"bytes above 143", "\xff\x90\x8f\x00"},
      {"a long run", std::string(70000, 'a')},
      {"noise", noise},
      {"events beyond the window", text},
  };
  for (const auto& [name, data] : cases) {
    const std::vector<std::uint8_t> packed = p::deflate_raw(data);
    EXPECT_EQ(inflate_raw(packed), data) << name;
    EXPECT_EQ(from_base64url(p::base64url(packed)), packed) << name;
  }
  // Reading back correctly would also hold for data merely stored; this makes sure that repeats
  // are really found.
  EXPECT_LT(p::deflate_raw(text).size(), text.size() / 4);
}

TEST(ReplayLink, PrintsALinkThatHoldsTheReplay) {
  const std::string dir = fresh_folder();
  ASSERT_EQ(run(dir, HEADLESS_BINARY, "--record script.txt").status, 0);
  std::string file;
  for (const auto& e : std::filesystem::directory_iterator(dir + "/replays")) file = e.path().string();
  beh b = run(dir, GAME_BINARY, "--replay-link '" + file + "' https://example.org/pastolovina/");
  ASSERT_EQ(b.status, 0) << b.err;
  const std::string prefix = "https://example.org/pastolovina/#replay=";
  ASSERT_EQ(b.out.substr(0, prefix.size()), prefix);
  ASSERT_EQ(b.out.back(), '\n');
  // Takes what lies between the prefix and the final newline, hence the -1.
  const std::string text = inflate_raw(from_base64url(b.out.substr(prefix.size(), b.out.size() - prefix.size() - 1)));
  EXPECT_EQ(text, soubor(file));
  b = run(dir, GAME_BINARY, "--replay-link '" + file + "'");
  // Without an address the link starts at a default local one; 30 is the length of the compared
  // text.
  EXPECT_EQ(b.out.substr(0, 30), "http://localhost:8000/#replay=");

  struct refused {
    std::string args;
    const char* said;
  };
  // Has a heading but no complete replay, so the refusal comes from reading its content and names
  // the file.
  zapis(dir + "/bad.replay", "pastolovina replay 2\nversion 1\n");
  // In the printf case the shell turns \033 into a real escape byte inside the address. The
  // message must show it spelled out as \x1B, so that it does not reach the terminal as a control
  // sequence.
  const std::vector<refused> cases = {
      {"--replay-link '" + file + "' 'javascript:alert(1)'", "is not an http or https address"},
      {"--replay-link '" + file + "' 'https://x.org/#other'", "is not an http or https address"},
      {"--replay-link '" + file + "' \"$(printf 'https://x.org/\\033[2J')\"", "https://x.org/\\x1B[2J"},
      {"--replay-link bad.replay", "bad.replay: "},
      {"--replay-link missing.replay", "cannot read it"},
      {"--replay-link", "needs a file"},
      {"--replay-link '" + file + "' https://x.org/ extra", "takes a file and an address"},
  };
  for (const refused& c : cases) {
    b = run(dir, GAME_BINARY, c.args);
    EXPECT_EQ(b.status, 2) << c.args;
    // Standard output stays empty on a refusal, so a caller that captures the link never picks up
    // an error text instead.
    EXPECT_EQ(b.out, "") << c.args;
    EXPECT_NE(b.err.find(c.said), std::string::npos) << c.args << ": " << b.err;
  }
}

}  // namespace
