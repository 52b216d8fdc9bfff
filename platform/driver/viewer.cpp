// SPDX-License-Identifier: MIT
// The driver's replay viewer: a recorded game played again on its own settings in memory, in real
// time on a playback clock the viewer pauses, speeds up and steps click by click.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/aplikace.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/driver/driver.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/recorder.h"
#include "platform/replay_commands.h"

namespace pastolovina::driver {

namespace {

platform::replay prepared;
std::string file_name;
bool ready = false;

// The viewer's own playback clock: the recording's milliseconds reached at
// base_real, going on at 2^step times real time unless paused.
constexpr int SLOWEST = -2, FASTEST = 3;
int step = 0;
bool paused = false;
nanoseconds base_real = 0;
double base_ms = 0;

double speed() { return std::ldexp(1.0, step); }
double playback_now() {
  return paused ? base_ms : base_ms + static_cast<double>(steady_now() - base_real) / MS * speed();
}
void rebase() {
  base_ms = playback_now();
  base_real = steady_now();
}
std::int64_t own_clock_ms() { return static_cast<std::int64_t>(playback_now()); }
void own_started() {
  base_ms = 0;
  base_real = steady_now();
}
// A moment the clock has reached is due at once, paused or not: a step made
// while paused plays everything up to it without waiting for input.
nanoseconds own_real_until(std::int64_t ms) {
  const double ahead_ms = std::max(0.0, static_cast<double>(ms) - playback_now());
  if (ahead_ms <= 0) return 0;
  if (paused) return -1;
  return static_cast<nanoseconds>(std::ceil(ahead_ms / speed() * MS));
}

std::int64_t (*clock_ms)() = own_clock_ms;
void (*started)() = own_started;
nanoseconds (*real_until)(std::int64_t) = own_real_until;

void change_speed(int by) {
  rebase();
  step = std::clamp(step + by, SLOWEST, FASTEST);
}

// On to the moment the next click is whole, its release handed out with
// everything before it, so each step shows one click's effect.
void step_to_next_click() {
  const std::int64_t t = platform::recorder::next_click_end_ms();
  if (t < 0) return;
  rebase();
  base_ms = std::max(base_ms, static_cast<double>(t));
}

// Until the playback clock may have reached ms, the screen served meanwhile;
// a paused clock is looked at again every tenth of a second. A close ends
// the waiting.
bool wait_for(std::int64_t ms) {
  if (platform::close_pending()) return false;
  const nanoseconds ahead = real_until(ms);
  pause_until(steady_now() + (ahead < 0 ? 100 * MS : ahead), [] { return platform::close_pending(); });
  return !platform::close_pending();
}

bool departed = false;

void mismatch(const std::string& why) {
  departed = true;
  std::fprintf(stderr, "pastolovina: %s: does not replay as recorded: %s\n", file_name.c_str(), why.c_str());
  std::fflush(stderr);
}

[[noreturn]] void play_prepared() {
  // Nothing the replay does reaches last.cfg or the replays.
  platform::keep_files_unchanged();
  platform::recorder::on_replay_mismatch(mismatch);
  platform::recorder::on_playback(clock_ms, started, wait_for);
  platform::recorder::replay_game(prepared);
  platform::on_close([] {
    platform::on_close(nullptr);
    if (platform::graphics_mode()) closegraph();
    pastolovina::exit(0);
  });
  started();
  prehraj(prepared.settings, static_cast<std::int16_t>(prepared.shown_time));
  if (!departed && !platform::recorder::replay_finished()) mismatch("it ends before its end dialog's choice");
  pastolovina::exit(0);
}

}  // namespace

int prepare_replay(const char* path) {
  std::string error;
  if (!platform::load_replay_file(path, prepared, error)) {
    std::fprintf(stderr, "pastolovina: %s\n", error.c_str());
    return 2;
  }
  file_name = platform::printable(path);
  ready = true;
  return -1;
}

bool replay_prepared() { return ready; }

void run() {
  if (ready) play_prepared();
  platform::recorder::record_games(true);
  pastolovina::main();
  pastolovina::exit(0);
}

void replay_key(viewer_key k) {
  if (!ready) return;
  switch (k) {
    case viewer_key::pause:
      rebase();
      paused = !paused;
      break;
    case viewer_key::faster: change_speed(1); break;
    case viewer_key::slower: change_speed(-1); break;
    case viewer_key::next_click: step_to_next_click(); break;
    case viewer_key::end: platform::request_close(); break;
  }
}

nanoseconds replay_wake(nanoseconds deadline) {
  if (!ready) return deadline;
  const std::int64_t next = platform::recorder::next_event_ms();
  const nanoseconds ahead = real_until(std::max<std::int64_t>(next, 0));
  if (ahead < 0) return deadline;  // paused
  // Past the last event the program runs on at once to its end.
  if (next < 0) return steady_now();
  return std::min(deadline, steady_now() + ahead);
}

void use_playback_clock(std::int64_t (*clock)(), void (*start)(), nanoseconds (*until)(std::int64_t ms)) {
  clock_ms = clock;
  started = start;
  real_until = until;
}

}  // namespace pastolovina::driver
