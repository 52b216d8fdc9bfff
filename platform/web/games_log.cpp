// SPDX-License-Identifier: MIT
// Browser back end: the games log kept in the page's storage (stats.js) and its statistics for the page's panel.
#include <emscripten.h>

#include <string>

#include "platform/files.h"
#include "platform/replay/games_log.h"

// clang-format off
EM_JS(void, web_log_line, (const char* line), { Module.stats.append(UTF8ToString(line)); });
// clang-format on

namespace {

constexpr const char* LOG_COPY = "/pastolovina/games.log";  // the storage's lines, put there by stats.js
constexpr std::size_t LOG_MAX_BYTES = 64u << 20;

void to_page(const std::string& line) { web_log_line(line.c_str()); }

// Each game's line goes to the page's storage, not to a file of the folder.
[[maybe_unused]] const bool hooked = (pastolovina::platform::log_line_hook = to_page, true);

}  // namespace

// Called by the page's statistics panel, at any time: the figures of the log
// that stats.js put in LOG_COPY, as the tab-separated lines of stats_tsv, at
// the calendar second now. Never sleeps or draws.
extern "C" const char* web_games_stats(double now) {
  namespace p = pastolovina::platform;
  static std::string out;
  std::string text, error;
  if (!p::read_whole_file(LOG_COPY, text, LOG_MAX_BYTES, error)) text.clear();
  int damaged = 0;
  const auto games = p::read_games_log(text, damaged);
  out = p::stats_tsv(p::games_stats(games, static_cast<std::int64_t>(now)), games, damaged);
  return out.c_str();
}
