// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes at all as a replay file are refused or read whole; what is read
// writes back to the same text, and its statistics and RAWVF export come out without fault.
// The same bytes as a games log: each line is a game or counted as damaged, and each game
// read writes back to a line that reads as the same game.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/games_log.h"
#include "platform/rawvf.h"
#include "platform/replay.h"
#include "platform/replay_stats.h"

extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

namespace {
[[noreturn]] void chyba(std::size_t size, const char* co) {
  std::fprintf(stderr, "replay of %zu bytes: %s\n", size, co);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pastolovina::platform;
  static replay r, znovu;
  std::string duvod;
  const std::string log(reinterpret_cast<const char*>(data), size);
  int damaged = 0;
  const std::vector<logged_game> games = read_games_log(log, damaged);
  if (damaged < 0 || games.size() + damaged > size) chyba(size, "a games log of more lines than it has");
  for (const logged_game& g : games) {
    int again = 0;
    const std::vector<logged_game> back = read_games_log(games_log_line(g), again);
    if (back.size() != 1 || again != 0 || games_log_line(back[0]) != games_log_line(g))
      chyba(size, "a game of the log writes back otherwise");
    if (g.solved_bbbv > g.bbbv || g.mines > g.width * g.height) chyba(size, "a game of the log out of range");
  }
  if (stats_text(games_stats(games, 0), static_cast<int>(games.size()), damaged).empty()) chyba(size, "no table");
  if (!read_replay(reinterpret_cast<const char*>(data), size, r, duvod)) {
    if (duvod.empty() || duvod.find('\n') != std::string::npos) chyba(size, "a refusal without one line of reason");
    return 0;
  }
  const std::string text = write_replay(r);
  if (!read_replay(text.data(), text.size(), znovu, duvod)) chyba(size, "its own text is refused");
  if (write_replay(znovu) != text) chyba(size, "its text reads back otherwise");
  for (std::size_t i = 1; i < r.events.size(); ++i)
    if (r.events[i].at <= r.events[i - 1].at || r.events[i].ms < r.events[i - 1].ms) chyba(size, "events out of order");
  const game_summary s = summarize(r);
  if (s.solved_bbbv < 0 || s.solved_bbbv > s.bbbv || s.end_event > r.events.size()) chyba(size, "statistics out of range");
  if (export_rawvf(r).empty() || replay_info(r).empty()) chyba(size, "no text");
  return 0;
}
