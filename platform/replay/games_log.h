// SPDX-License-Identifier: MIT
// The games log beside last.cfg, one line for each game ended, and the statistics read from it.
// Called by the recorder as a game ends, by --stats, by the page's statistics panel and by the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay/replay.h"

namespace pastolovina::platform {

// The file, in the folder of last.cfg. It is only ever appended to.
constexpr const char* GAMES_LOG = "games.log";

// One game as its line tells it.
struct logged_game {
  std::int64_t when = 0;  // the set-up's calendar second, UTC
  int width = 0, height = 0, mines = 0;
  game_result result = game_result::abandoned;
  std::int64_t time_ms = 0;  // from the set-up to the game's end
  int bbbv = 0, solved_bbbv = 0;
  int left_clicks = 0, right_clicks = 0, both_clicks = 0;  // on the board, as the community counts them
};

// The game's line, newline included:
// "2027-01-04T14:13:27Z 8x8 10 won 12345 17 17 23 4 1".
std::string games_log_line(const logged_game& g);
// What the line of a recorded game holds, worked out from its replay.
logged_game logged_from(const replay& r);

// Called by the recorder when a game's end dialog is answered: appends the
// game's line to the log under the lock of last.cfg's saves, so two copies
// never lose one. A line that cannot be written is said on standard error.
void log_game(const replay& r);
// Set by a back end that keeps the log elsewhere (the page: in its storage);
// called with each new line instead of the file's append.
extern void (*log_line_hook)(const std::string& line);

// Reads the log's text leniently: each line that is not a whole game's line
// (cut short, damaged, from a later format with fewer fields) is skipped and
// counted in damaged. The games come in the order of their set-up.
std::vector<logged_game> read_games_log(const std::string& text, int& damaged);

// The statistics of one category over a span of time.
struct category_figures {
  int games = 0, wins = 0;
  std::int64_t best_ms = -1;                   // the fastest win, -1 without one
  double best_rate = -1, median_rate = -1;     // 3BV/s of the wins, -1 without one
  int current_streak = 0, longest_streak = 0;  // wins in a row
};
struct category_stats {
  std::string name;              // "beginner", "intermediate", "expert", "custom 20x10 30"
  category_figures recent, all;  // the last 30 days, all time
};
constexpr std::int64_t RECENT_SECONDS = 30 * 86400;
// The categories that have games: the three presets first, then the custom
// boards by width, height and mines. now is the calendar second of the reading.
std::vector<category_stats> games_stats(const std::vector<logged_game>& games, std::int64_t now);
// A win's 3BV/s: solved 3BV by its seconds, truncated to three decimals.
double rate_of(const logged_game& g);

// The table --stats prints.
std::string stats_text(const std::vector<category_stats>& stats, int games, int damaged);
// The same, and each won game's time and 3BV/s, as tab-separated lines for
// the page: "row", category, figure, last 30 days, all time; "win",
// category, calendar second, ms, 3BV/s; "damaged", count.
std::string stats_tsv(const std::vector<category_stats>& stats, const std::vector<logged_game>& games, int damaged);

// --stats: reads the log of the current folder and prints the table.
// Returns the exit status: 0, 1 when the log cannot be read or standard
// output cannot be written (a missing log is no games yet).
int stats_command(const char* program, std::int64_t now);

}  // namespace pastolovina::platform
