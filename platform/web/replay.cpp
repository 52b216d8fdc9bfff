// SPDX-License-Identifier: MIT
// Browser back end: the page's replay mode (a stored or loaded replay played in the canvas by the
// driver's viewer, on the playback clock of replays.js) and the statistics the page's replay list shows.
#include <emscripten.h>

#include <cmath>
#include <string>

#include "platform/driver/driver.h"
#include "platform/replay_commands.h"
#include "platform/replay_stats.h"
#include "services.h"

// clang-format off
EM_JS(int, web_replay_wanted, (), { return Module.replays.wanted() ? 1 : 0; });
EM_JS(double, web_playback_ms, (), { return Module.replays.playbackMs(); });
EM_JS(void, web_playback_started, (), { Module.replays.started(); });
EM_JS(double, web_playback_ahead, (double ms), { return Module.replays.realMsUntil(ms); });
// clang-format on

namespace pastolovina::web {

constexpr const char* TO_SHOW_PATH = "/pastolovina/info.replay";

namespace {

constexpr const char* TO_PLAY = "/pastolovina/play.replay";

std::int64_t clock_ms() { return static_cast<std::int64_t>(web_playback_ms()); }
void started() { web_playback_started(); }
// Negative while the page's controls hold the clock paused.
platform::nanoseconds real_until(std::int64_t ms) {
  const double ahead = web_playback_ahead(static_cast<double>(ms));
  return ahead < 0 ? -1 : static_cast<platform::nanoseconds>(std::ceil(ahead * 1e6));
}

}  // namespace

void prepare_replay() {
  if (!web_replay_wanted()) return;
  driver::use_playback_clock(clock_ms, started, real_until);
  driver::prepare_replay(TO_PLAY);  // a file refused starts the game instead, the message written
}

}  // namespace pastolovina::web

// Called by the page for its replay list, at any time: the statistics of the
// replay it put in TO_SHOW, "key: value" lines, or one line beginning
// "error: ". Never sleeps or draws.
extern "C" const char* web_replay_info() {
  static std::string out;
  static pastolovina::platform::replay r;
  std::string error;
  out = pastolovina::platform::load_replay_file(pastolovina::web::TO_SHOW_PATH, r, error)
            ? pastolovina::platform::replay_info(r)
            : "error: " + error;
  return out.c_str();
}
