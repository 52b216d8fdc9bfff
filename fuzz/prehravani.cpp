// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes at all as a replay file are refused or read whole; what is read
// writes back to the same text, and its statistics and RAWVF export come out without fault;
// neither they nor a refusal's reason hold a byte a terminal acts on but their line ends.
// The same bytes as a games log: each line is a game or counted as damaged, and each game
// read writes back to a line that reads as the same game.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/process/printable.h"
#include "platform/replay/games_log.h"
#include "platform/replay/rawvf.h"
#include "platform/replay/replay.h"
#include "platform/replay/replay_stats.h"

extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

namespace {
// Whether text holds a byte a terminal acts on other than the line ends: a control byte (C0,
// DEL, C1 in UTF-8), or a byte of malformed UTF-8, which printable() (tested on its own) shows.
bool ridici(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    if (pastolovina::platform::printable(line) != line) return true;
    at = end + 1;
  }
  return false;
}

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
    if (ridici(duvod)) chyba(size, "a control byte in the reason");
    return 0;
  }
  const std::string text = write_replay(r);
  if (!read_replay(text.data(), text.size(), znovu, duvod)) chyba(size, "its own text is refused");
  if (write_replay(znovu) != text) chyba(size, "its text reads back otherwise");
  for (std::size_t i = 1; i < r.events.size(); ++i)
    if (r.events[i].at <= r.events[i - 1].at || r.events[i].ms < r.events[i - 1].ms) chyba(size, "events out of order");
  const game_summary s = summarize(r);
  if (s.solved_bbbv < 0 || s.solved_bbbv > s.bbbv || s.end_event > r.events.size()) chyba(size, "statistics out of range");
  const std::string rawvf = export_rawvf(r), info = replay_info(r);
  if (rawvf.empty() || info.empty()) chyba(size, "no text");
  if (ridici(rawvf) || ridici(info)) chyba(size, "a control byte in the export or the statistics");
  return 0;
}
