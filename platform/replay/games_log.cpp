// SPDX-License-Identifier: MIT
// The games log: a line appended for each game ended, read back leniently into a player's statistics.
#include "platform/replay/games_log.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <tuple>

#include <sys/stat.h>

#include "platform/files.h"
#include "platform/replay/replay_stats.h"

namespace pastolovina::platform {

// Turns a finished game into one line of text, appends it to a log, and later rebuilds figures for
// each category from that text. Going out, a replay is summarised, formatted and handed either to
// this hook or, while the hook is null, to a locked append; lines that met a busy lock gather in a
// shared string until the next game or the program's exit. Coming back, lines are checked word by
// word, and the accepted games are sorted by time, grouped and condensed. The printed table and
// the tab-separated form share the same rows.
void (*log_line_hook)(const std::string& line) = nullptr;

namespace {

constexpr const char* SETTINGS_FILE = "last.cfg";
constexpr std::size_t LOG_MAX_BYTES = 256u << 20;  // far beyond a lifetime of games
// The fewest words a line may have: stamp, board, mines, result, time, 3BV, solved 3BV and the
// three click counts.
constexpr int FIELDS = 10;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back
// (H. Hinnant's algorithms), so that no time_t of 32 bits limits the years.
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the year's very end. 1970-01-01 becomes year 1969, era 4, year of era 369, day
  // 306, which gives 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Division truncates toward zero, so a negative year is first moved down by 399 to land in the
  // era below.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
void civil_from_days(std::int64_t z, std::int64_t& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days gathered so far, so that what remains divides evenly by 365. Day
  // 135080 of an era gives (135080 - 92 + 3 - 0) / 365 = 369.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are numbered from March as 0, so 10 and 11 are January and February, which the lines
  // below move into the next calendar year.
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

std::string stamp(std::int64_t when) {
  // Rounds down for times before 1970 as well: -1 gives day -1 and second 86399, that is
  // 1969-12-31T23:59:59Z, and the second of the day is never negative.
  const std::int64_t days = (when >= 0 ? when : when - 86399) / 86400;
  const std::int64_t second = when - days * 86400;
  std::int64_t y;
  int m, d;
  civil_from_days(days, y, m, d);
  char text[48];
  std::snprintf(text, sizeof text, "%04" PRId64 "-%02d-%02dT%02d:%02d:%02dZ", y, m, d, static_cast<int>(second / 3600),
                static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
  return text;
}

bool parse_stamp(const std::string& s, std::int64_t& when) {
  int y, mo, d, h, mi, se;
  char z = 0;
  int used = 0;
  // The %n is not counted in the 7 conversions but tells how much was consumed. Consuming exactly
  // 20 characters means that each number filled its whole width, so a stamp with a one-digit month
  // is refused.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &y, &mo, &d, &h, &mi, &se, &z, &used) != 7 ||
      used != static_cast<int>(s.size()) || z != 'Z' || s.size() != 20)
    return false;
  // The tests below zero are needed because %2d also takes a sign, so "-5" would be read as an
  // hour.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59 || h < 0 || mi < 0 || se < 0) return false;
  when = days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60 + se;
  return true;
}

// A whole decimal number no greater than max, digits only.
bool number(const std::string& s, std::int64_t max, std::int64_t& value) {
  // Twelve digits at most keep the sum below far from overflowing 64 bits. On a refusal value may
  // hold a partial number, so callers must look at the result first.
  if (s.empty() || s.size() > 12) return false;
  value = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= max;
}

// Fills g from a line's words. On false g may already hold the stamp or the result, so the caller
// has to drop it.
bool parse_line(const std::string& line, logged_game& g) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  if (w.size() < FIELDS) return false;  // later fields, if any, are a later format's
  if (!parse_stamp(w[0], g.when)) return false;
  const std::size_t x = w[1].find('x');
  std::int64_t width, height, mines, ms, bbbv, solved, left, right, both;
  // The test for a missing x must come first, since the two substr calls rely on its position.
  // "8x8" splits into 8 and 8, and a second x makes the height fail as a number.
  if (x == std::string::npos || !number(w[1].substr(0, x), REPLAY_MAX_WIDTH, width) ||
      !number(w[1].substr(x + 1), REPLAY_MAX_HEIGHT, height) || width < 1 || height < 1)
    return false;
  if (!number(w[2], width * height, mines)) return false;
  if (w[3] == "won")
    g.result = game_result::won;
  else if (w[3] == "lost")
    g.result = game_result::lost;
  else if (w[3] == "abandoned")
    g.result = game_result::abandoned;
  else
    return false;
  const std::int64_t big = 999'999'999'999;
  // The order matters: 3BV is bounded by the cells of the board, and solved 3BV by the 3BV just
  // read, so a line claiming 18 solved of 17 counts as damaged.
  if (!number(w[4], big, ms) || !number(w[5], width * height, bbbv) || !number(w[6], bbbv, solved) ||
      !number(w[7], big, left) || !number(w[8], big, right) || !number(w[9], big, both))
    return false;
  g.width = static_cast<int>(width), g.height = static_cast<int>(height), g.mines = static_cast<int>(mines);
  g.time_ms = ms, g.bbbv = static_cast<int>(bbbv), g.solved_bbbv = static_cast<int>(solved);
  // Click counts may have twelve digits in the text but are held as int, so larger ones are capped
  // instead of wrapping.
  g.left_clicks = static_cast<int>(std::min<std::int64_t>(left, INT32_MAX));
  g.right_clicks = static_cast<int>(std::min<std::int64_t>(right, INT32_MAX));
  g.both_clicks = static_cast<int>(std::min<std::int64_t>(both, INT32_MAX));
  return true;
}

// Must agree with replay_category, which makes the same choice for a replay; 0 is any other board.
int category_of(const logged_game& g) {
  if (g.width == 8 && g.height == 8 && g.mines == 10) return 1;
  if (g.width == 16 && g.height == 16 && g.mines == 40) return 2;
  if (g.width == 30 && g.height == 16 && g.mines == 99) return 3;
  return 0;
}

// Expects the games in order of time, since the streaks depend on it. Won, won, lost, won gives a
// longest streak of 2 and a current one of 1; an abandoned game breaks a streak just as a lost one
// does.
category_figures figures(const std::vector<const logged_game*>& games) {
  category_figures f;
  std::vector<double> rates;
  int streak = 0;
  for (const logged_game* g : games) {
    ++f.games;
    if (g->result != game_result::won) {
      streak = 0;
      continue;
    }
    ++f.wins;
    f.longest_streak = std::max(f.longest_streak, ++streak);
    // A negative best_ms means no win yet, so the first win is taken whatever its time.
    if (f.best_ms < 0 || g->time_ms < f.best_ms) f.best_ms = g->time_ms;
    rates.push_back(rate_of(*g));
  }
  f.current_streak = streak;
  if (!rates.empty()) {
    std::sort(rates.begin(), rates.end());
    f.best_rate = rates.back();
    const std::size_t n = rates.size();
    // With an even count the mean of the two middle rates is cut to thousandths like the rates
    // themselves: 1.234 and 1.237 give 1.235.
    f.median_rate = n % 2 ? rates[n / 2] : std::floor((rates[n / 2 - 1] + rates[n / 2]) / 2 * 1000) / 1000;
  }
  return f;
}

std::string time_text(std::int64_t ms) {
  // Negative is the mark for no win. Otherwise 12345 becomes "12.345 s", and 5 becomes "0.005 s"
  // thanks to the padded remainder.
  if (ms < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64 ".%03d s", ms / 1000, static_cast<int>(ms % 1000));
  return text;
}
std::string rate_text(double rate) {
  if (rate < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", rate);
  return text;
}
std::string percent_text(const category_figures& f) {
  // Without games there is nothing to divide by, so a dash stands for the percentage.
  if (f.games == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", 100.0 * f.wins / f.games);
  return text;
}

// The figures of a category as (label, last 30 days, all time).
std::vector<std::tuple<std::string, std::string, std::string>> rows(const category_stats& c) {
  // Applies one formatter to both spans, so the recent and the all-time columns cannot differ in
  // form.
  const auto both = [&](const char* label, auto text) {
    return std::tuple<std::string, std::string, std::string>(label, text(c.recent), text(c.all));
  };
  return {both("games", [](const category_figures& f) { return std::to_string(f.games); }),
          both("wins", [](const category_figures& f) { return std::to_string(f.wins); }),
          both("win %", percent_text),
          both("best time", [](const category_figures& f) { return time_text(f.best_ms); }),
          both("best 3BV/s", [](const category_figures& f) { return rate_text(f.best_rate); }),
          both("median 3BV/s", [](const category_figures& f) { return rate_text(f.median_rate); }),
          both("current streak", [](const category_figures& f) { return std::to_string(f.current_streak); }),
          both("longest streak", [](const category_figures& f) { return std::to_string(f.longest_streak); })};
}

// Matches the names that name_of gives; a custom name already tells its size and mines and passes
// unchanged.
std::string title_of(const category_stats& c) {
  if (c.name == "beginner") return "beginner (8 x 8, 10 mines)";
  if (c.name == "intermediate") return "intermediate (16 x 16, 40 mines)";
  if (c.name == "expert") return "expert (30 x 16, 99 mines)";
  return c.name;
}

std::string name_of(const logged_game& g) {
  switch (category_of(g)) {
    case 1: return "beginner";
    case 2: return "intermediate";
    case 3: return "expert";
    default:
      return "custom " + std::to_string(g.width) + "x" + std::to_string(g.height) + " " + std::to_string(g.mines);
  }
}

}  // namespace

// The order and the separating spaces are what parse_line expects; a new field can only go at the
// end, where that reader ignores extra words.
std::string games_log_line(const logged_game& g) {
  return stamp(g.when) + " " + std::to_string(g.width) + "x" + std::to_string(g.height) + " " +
         std::to_string(g.mines) + " " + result_name(g.result) + " " + std::to_string(g.time_ms) + " " +
         std::to_string(g.bbbv) + " " + std::to_string(g.solved_bbbv) + " " + std::to_string(g.left_clicks) + " " +
         std::to_string(g.right_clicks) + " " + std::to_string(g.both_clicks) + "\n";
}

logged_game logged_from(const replay& r) {
  const game_summary s = summarize(r);
  logged_game g;
  g.when = static_cast<std::uint32_t>(r.seed);  // read as unsigned, as the replays' names are: right until 2106
  g.width = r.width, g.height = r.height, g.mines = r.mines;
  g.result = r.result;
  g.time_ms = s.end_ms;
  g.bbbv = s.bbbv, g.solved_bbbv = s.solved_bbbv;
  g.left_clicks = s.left_clicks, g.right_clicks = s.right_clicks, g.both_clicks = s.both_clicks;
  return g;
}

namespace {
// Lines that waited for another copy's lock, written with the next game's or,
// at the latest, as the program ends, waiting then as the settings' last save does.
std::string waiting;
void write_waiting() {
  if (waiting.empty()) return;
  std::string error;
  bool busy = false;
  // On failure the lines are dropped after the message, which counts them by their newlines. No
  // later attempt follows, as this runs at exit.
  if (!append_line(GAMES_LOG, SETTINGS_FILE, waiting, error, busy, lock_wait::patient))
    std::fprintf(stderr, "pastolovina: %s games are not written to %s: %s\n",
                 std::to_string(std::count(waiting.begin(), waiting.end(), '\n')).c_str(), GAMES_LOG, error.c_str());
  waiting.clear();
}
}  // namespace

void log_game(const replay& r) {
  const std::string line = games_log_line(logged_from(r));
  if (log_line_hook) {
    log_line_hook(line);
    return;
  }
  std::string error;
  bool busy = false;
  // Earlier waiting lines go in front of the new one in a single append, and they are forgotten
  // only once it has succeeded.
  if (append_line(GAMES_LOG, SETTINGS_FILE, waiting + line, error, busy)) {
    waiting.clear();
    return;
  }
  if (busy) {
    // A static local is initialised once, so the exit handler is registered at the first wait and
    // not again. Being registered after waiting was constructed, it runs before that string is
    // destroyed.
    static const bool at_exit = std::atexit(write_waiting) == 0;
    (void)at_exit;
    waiting += line;
    std::fprintf(stderr, "pastolovina: the game waits for the next one to be written to %s: %s\n", GAMES_LOG,
                 error.c_str());
  } else {
    // Only this game's line is given up here; lines already waiting stay for the next attempt.
    std::fprintf(stderr, "pastolovina: the game is not written to %s: %s\n", GAMES_LOG, error.c_str());
  }
  std::fflush(stderr);
}

std::vector<logged_game> read_games_log(const std::string& text, int& damaged) {
  damaged = 0;
  std::vector<logged_game> games;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const bool whole = end != std::string::npos;
    const std::string line = text.substr(at, whole ? end - at : std::string::npos);
    at = whole ? end + 1 : text.size();
    // Blank lines are passed over without counting as damage.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    logged_game g;
    // A last line without its newline counts as damaged even if it parses, because a cut can leave
    // a valid but wrong number, such as 1 from 12.
    if (whole && parse_line(line, g))
      games.push_back(g);
    else
      ++damaged;
  }
  // Games of the same second keep their order in the file, which the streaks rely on.
  std::stable_sort(games.begin(), games.end(),
                   [](const logged_game& a, const logged_game& b) { return a.when < b.when; });
  return games;
}

double rate_of(const logged_game& g) {
  // Avoids dividing by zero; such a win still takes part in the best and median rates, as 0.
  if (g.time_ms <= 0) return 0;
  // Whole thousandths, truncated as the community's tools do.
  return std::floor(static_cast<double>(g.solved_bbbv) * 1'000'000 / static_cast<double>(g.time_ms)) / 1000;
}

std::vector<category_stats> games_stats(const std::vector<logged_game>& games, std::int64_t now) {
  std::map<std::tuple<int, int, int, int>, std::vector<const logged_game*>> all, recent;
  for (const logged_game& g : games) {
    const int c = category_of(g);
    // The map's order is the order of the result. Presets use 1 to 3 with zeros after, so each is
    // one group; custom boards get 4 to sort last, then by width, height and mines.
    const auto key = std::make_tuple(c == 0 ? 4 : c, c ? 0 : g.width, c ? 0 : g.height, c ? 0 : g.mines);
    // The lists point into games, which must stay unchanged until the figures are made.
    all[key].push_back(&g);
    if (g.when > now - RECENT_SECONDS) recent[key].push_back(&g);
  }
  std::vector<category_stats> out;
  for (const auto& [key, list] : all) {
    category_stats c;
    c.name = name_of(*list.front());
    c.all = figures(list);
    // Indexing creates an empty list for a category without recent games, and its figures then
    // keep their -1 marks, shown as dashes.
    c.recent = figures(recent[key]);
    out.push_back(c);
  }
  return out;
}

std::string stats_text(const std::vector<category_stats>& stats, int games, int damaged) {
  std::string out = std::to_string(games) + (games == 1 ? " game" : " games") + " in " + GAMES_LOG;
  if (damaged) out += ", " + std::to_string(damaged) + (damaged == 1 ? " damaged line" : " damaged lines") + " skipped";
  out += "\n";
  for (const category_stats& c : stats) {
    char line[160];
    std::snprintf(line, sizeof line, "\n%-34s %14s %14s\n", title_of(c).c_str(), "last 30 days", "all time");
    out += line;
    for (const auto& [label, recent, all] : rows(c)) {
      // Two spaces and 32 columns equal the 34 of the title line, which keeps the columns aligned.
      std::snprintf(line, sizeof line, "  %-32s %14s %14s\n", label.c_str(), recent.c_str(), all.c_str());
      out += line;
    }
  }
  return out;
}

std::string stats_tsv(const std::vector<category_stats>& stats, const std::vector<logged_game>& games, int damaged) {
  std::string out = "damaged\t" + std::to_string(damaged) + "\n";
  // Uses the plain category name, not the longer title of the printed table, and the values are
  // already formatted, dashes included.
  for (const category_stats& c : stats)
    for (const auto& [label, recent, all] : rows(c))
      out += "row\t" + c.name + "\t" + label + "\t" + recent + "\t" + all + "\n";
  for (const logged_game& g : games)
    if (g.result == game_result::won)
      out += "win\t" + name_of(g) + "\t" + std::to_string(g.when) + "\t" + std::to_string(g.time_ms) + "\t" +
             rate_text(rate_of(g)) + "\n";
  return out;
}

int stats_command(const char* program, std::int64_t now) {
  std::string text, error;
  struct stat st {};
  // Only a file that does not exist counts as an empty log; any other failure of stat goes on to
  // the read, which reports its own error.
  const bool missing = stat(GAMES_LOG, &st) != 0 && errno == ENOENT;  // no game ended here yet
  if (!missing && !read_whole_file(GAMES_LOG, text, LOG_MAX_BYTES, error)) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", program, GAMES_LOG, error.c_str());
    return 1;
  }
  int damaged = 0;
  const std::vector<logged_game> games = read_games_log(text, damaged);
  const std::string out = stats_text(games_stats(games, now), static_cast<int>(games.size()), damaged);
  std::fwrite(out.data(), 1, out.size(), stdout);
  // The result of fwrite is not looked at, because a failed write shows here, in the flush or in
  // the stream's error flag.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace pastolovina::platform
