// SPDX-License-Identifier: MIT
// Browser back end: the page's replay mode (a stored or loaded replay played in the canvas on
// the playback clock of replays.js) and the statistics the page's replay list shows.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/recorder.h"
#include "platform/replay_commands.h"
#include "platform/replay_stats.h"
#include "services.h"

// clang-format off
EM_JS(int, web_replay_wanted, (), { return Module.replays.wanted() ? 1 : 0; });
EM_JS(double, web_playback_ms, (), { return Module.replays.playbackMs(); });
EM_JS(void, web_playback_started, (), { Module.replays.started(); });
EM_JS(double, web_playback_ahead, (double ms), { return Module.replays.realMsUntil(ms); });
EM_JS(void, web_replay_refused, (const char* why), { Module.replays.refused(UTF8ToString(why)); });
// clang-format on

namespace pastolovina::web {

constexpr const char* TO_SHOW_PATH = "/pastolovina/info.replay";

namespace {

constexpr const char* TO_PLAY = "/pastolovina/play.replay";

platform::replay prepared;
bool on = false;

std::int64_t clock_ms() { return static_cast<std::int64_t>(web_playback_ms()); }
void started() { web_playback_started(); }

// Until the playback clock may have reached ms; a paused clock is looked at
// again every tenth of a second.
bool wait_for(std::int64_t ms) {
  if (platform::close_pending()) return false;
  const double ahead = web_playback_ahead(static_cast<double>(ms));
  pause_until(now() + (ahead < 0 ? 100.0 : ahead), [] { return platform::close_pending(); });
  return !platform::close_pending();
}

void mismatch(const std::string& why) {
  std::fprintf(stderr, "pastolovina: the replay does not play as recorded: %s\n", why.c_str());
}

}  // namespace

const platform::replay* start_replay() {
  if (!web_replay_wanted()) return nullptr;
  std::string error;
  if (!platform::load_replay_file(TO_PLAY, prepared, error)) {
    std::fprintf(stderr, "pastolovina: %s\n", error.c_str());
    web_replay_refused(error.c_str());
    return nullptr;
  }
  platform::keep_files_unchanged();
  platform::recorder::on_replay_mismatch(mismatch);
  platform::recorder::on_playback(clock_ms, started, wait_for);
  platform::recorder::replay_game(prepared);
  on = true;
  return &prepared;
}

bool replay_mode() { return on; }

platform::nanoseconds replay_wake(platform::nanoseconds deadline) {
  if (!on) return deadline;
  const std::int64_t next = platform::recorder::next_event_ms();
  const platform::nanoseconds t = static_cast<platform::nanoseconds>(now() * 1e6);
  if (next < 0) return t;  // past the last event the program runs on to its end
  const double ahead = web_playback_ahead(static_cast<double>(next));
  if (ahead < 0) return deadline;
  return std::min(deadline, t + static_cast<platform::nanoseconds>(std::ceil(ahead * 1e6)));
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
