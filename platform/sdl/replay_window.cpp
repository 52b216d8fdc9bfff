// SPDX-License-Identifier: MIT
// The window's replay mode: the recorded game played again on its own settings in memory, in
// real time on a playback clock the viewer pauses, speeds up and steps.
#include "replay_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/aplikace.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/recorder.h"
#include "platform/replay_commands.h"
#include "services.h"

namespace pastolovina::sdl {

namespace {

platform::replay prepared;
std::string file_name;
bool ready = false;

// The playback clock: the recording's milliseconds reached at base_real,
// going on at 2^step times real time unless paused.
constexpr int SLOWEST = -2, FASTEST = 3;
int step = 0;
bool paused = false;
nanos base_real = 0;
double base_ms = 0;

double speed() { return std::ldexp(1.0, step); }
double playback_now() { return paused ? base_ms : base_ms + static_cast<double>(now() - base_real) / MS * speed(); }
void rebase() {
  base_ms = playback_now();
  base_real = now();
}
std::int64_t playback_ms() { return static_cast<std::int64_t>(playback_now()); }
void playback_started() {
  base_ms = 0;
  base_real = now();
}

void change_speed(int by) {
  rebase();
  step = std::clamp(step + by, SLOWEST, FASTEST);
}

void step_to_next_click() {
  const std::int64_t t = platform::recorder::next_click_ms();
  if (t < 0) return;
  rebase();
  base_ms = std::max(base_ms, static_cast<double>(t));
}

void key(const SDL_KeyboardEvent& e) {
  switch (e.keysym.sym) {
    case SDLK_SPACE:
      if (e.repeat) return;
      rebase();
      paused = !paused;
      break;
    case SDLK_RIGHT: step_to_next_click(); break;
    case SDLK_KP_PLUS: change_speed(1); break;
    case SDLK_KP_MINUS: change_speed(-1); break;
    case SDLK_ESCAPE: platform::request_close(); break;
    default: break;
  }
  replay_title(paused, step);
}

// + and - as typed, whatever key of the layout gives them.
void text(const char* typed) {
  for (const char* p = typed; *p; ++p) {
    if (*p == '+') change_speed(1);
    if (*p == '-') change_speed(-1);
  }
  replay_title(paused, step);
}

// Until the playback clock may have reached ms, the window served meanwhile;
// a close ends the waiting.
bool wait_for(std::int64_t ms) {
  if (platform::close_pending()) return false;
  const double ahead_ms = static_cast<double>(ms) - playback_now();
  const nanos until = paused ? now() + 100 * MS : now() + static_cast<nanos>(std::ceil(ahead_ms / speed() * MS));
  pause_until(until, [] { return platform::close_pending(); });
  return !platform::close_pending();
}

void mismatch(const std::string& why) {
  std::fprintf(stderr, "pastolovina: %s: does not replay as recorded: %s\n", file_name.c_str(), why.c_str());
  std::fflush(stderr);
}

}  // namespace

int prepare_replay(const char* path) {
  std::string error;
  if (!platform::load_replay_file(path, prepared, error)) {
    std::fprintf(stderr, "pastolovina: %s\n", error.c_str());
    return 2;
  }
  file_name = path;
  ready = true;
  return -1;
}

bool replay_prepared() { return ready; }

int run_replay() {
  // Nothing the replay does reaches last.cfg or the replays.
  platform::keep_files_unchanged();
  platform::recorder::on_replay_mismatch(mismatch);
  platform::recorder::on_playback(playback_ms, playback_started, wait_for);
  platform::recorder::replay_game(prepared);
  platform::on_close([] {
    platform::on_close(nullptr);
    closegraph();
    pastolovina::exit(0);
  });
  playback_started();
  prehraj(prepared.settings, static_cast<std::int16_t>(prepared.shown_time));
  return 0;
}

bool replay_takes(const SDL_Event& e) {
  if (!ready) return false;
  switch (e.type) {
    case SDL_KEYDOWN: key(e.key); return true;
    case SDL_TEXTINPUT: text(e.text.text); return true;
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return true;
    default: return false;
  }
}

platform::nanoseconds replay_wake(platform::nanoseconds deadline) {
  if (!ready || paused) return deadline;
  // Past the last event the program runs on at once to its end.
  const std::int64_t next = platform::recorder::next_event_ms();
  if (next < 0) return now();
  const double ahead_ms = std::max(0.0, static_cast<double>(next) - playback_now());
  return std::min(deadline, now() + static_cast<nanos>(std::ceil(ahead_ms / speed() * MS)));
}

int replay_getch() { return platform::recorder::key(0); }

}  // namespace pastolovina::sdl
