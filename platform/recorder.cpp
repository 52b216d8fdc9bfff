// SPDX-License-Identifier: MIT
// The recorder at the platform boundary: a game's observations kept in memory while it runs and
// written as a replay when its end dialog's choice is made, and the feed that gives them back.
#include "recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/recording.h"
#include "platform/replay_store.h"

namespace pastolovina::platform {

namespace {

// ---- Recording.
bool recording_on = false;
bool in_game = false;  // between game_started and game_ended
replay taken;
// Event times and the duration are counted from here, so the replay holds no absolute back-end
// time.
std::int64_t setup_ms = 0;
// Cleared at each recorded set-up, so the game's first mouse read and first clock read become
// events even if they equal the previous game's last values.
bool mouse_seen = false, clock_seen = false;
mouse_driver::status last_mouse{};
std::int32_t last_ticks = 0;

// ---- Replaying.
const replay* feed = nullptr;
std::size_t next = 0;           // the next event to hand out
bool fed_game = false;          // the replayed game was set up
bool finished = false;
bool mismatched = false;
bool holder_fed = false;
// The last mouse state handed out; reads between two recorded changes get it again.
mouse_driver::status fed_mouse{0, 320, 240};
std::int32_t fed_ticks = 0;
std::int64_t (*playback_clock)() = nullptr;
void (*playback_started)() = nullptr;
bool (*playback_wait)(std::int64_t) = nullptr;
void (*handout)(const replay_event&) = nullptr;
void (*mismatch_handler)(const std::string&) = nullptr;
void (*end_picture_handler)() = nullptr;

// Counts reads, not events: a read whose value did not change still adds one. An event is matched
// on replay by this number, so recording and replaying must count the same calls.
std::int64_t observation = 0;   // since the set-up, recording or replaying

std::int64_t since_setup() { return backend_milliseconds() - setup_ms; }

// Stamps the event with the current count, so the caller must have raised observation first.
void note(observed what, int a, int b = 0, int c = 0) {
  taken.events.push_back({what, since_setup(), observation, a, b, c});
}

// Only the first departure is reported, since later ones would mostly follow from it. The flag
// stays set until replay_game, and it keeps game_ended from marking the replay finished.
void mismatch(const std::string& why) {
  if (mismatched) return;
  mismatched = true;
  if (mismatch_handler) mismatch_handler(why);
}

// The event recorded at this very observation, of this kind, or null; an
// event of another kind there, or an observation past the recorded ones, is
// a departure. Played in real time, it waits until its time has come.
const replay_event* due(observed what) {
  if (!feed || !fed_game || finished) return nullptr;
  ++observation;
  // With the last event at observation 90 and 100 observations recorded, reads 91 to 100 return
  // null quietly, as they saw nothing new; read 101 is a departure.
  if (next >= feed->events.size()) {
    if (observation > feed->observations) mismatch("the game goes on past its recorded end");
    return nullptr;
  }
  const replay_event& e = feed->events[next];
  if (e.at != observation) return nullptr;
  if (e.what != what) {
    mismatch("observation " + std::to_string(observation) + " is not the recorded one");
    return nullptr;
  }
  // A false from the wait ends the waiting but not the replay: the event is then handed out ahead
  // of its time.
  while (playback_wait && playback_clock() < e.ms)
    if (!playback_wait(e.ms)) break;
  // Runs before next moves on, so next_event_ms called from the handler still gives this event's
  // time.
  if (handout) handout(e);
  ++next;
  return &e;
}

}  // namespace

namespace recorder {

mouse_driver::status mouse(mouse_driver::status s) {
  if (feed) {
    if (const replay_event* e = due(observed::mouse)) {
      fed_mouse = {static_cast<std::int16_t>(e->a), static_cast<std::int16_t>(e->b), static_cast<std::int16_t>(e->c)};
      // The mouse driver is given the recorded state too, besides the value returned here.
      mouse_driver::feed_position(e->b, e->c);
      mouse_driver::feed_buttons(fed_mouse.buttons);
    }
    // Until the replayed game is set up, the back end's own state passes through.
    return fed_game ? fed_mouse : s;
  }
  if (!in_game) return s;
  ++observation;
  // Unchanged reads are counted but not stored. If reads 5, 6 and 7 see the same state, one event
  // at 5 is kept, and the replay repeats it from fed_mouse at 6 and 7.
  if (!mouse_seen || s.buttons != last_mouse.buttons || s.x != last_mouse.x || s.y != last_mouse.y)
    note(observed::mouse, s.buttons, s.x, s.y);
  mouse_seen = true;
  last_mouse = s;
  return s;
}

// Ticks are stored as the distance from the game's first clock read: with 1000 first and 1003
// later, the events hold 0 and 3, and the replay adds them back to setup_ticks. The sums are done
// unsigned because signed overflow is undefined.
std::int32_t clock(std::int32_t ticks) {
  if (feed) {
    if (const replay_event* e = due(observed::clock))
      fed_ticks = static_cast<std::int32_t>(static_cast<std::uint32_t>(feed->setup_ticks) + static_cast<std::uint32_t>(e->a));
    return fed_game ? fed_ticks : ticks;
  }
  if (!in_game) return ticks;
  ++observation;
  if (!clock_seen) taken.setup_ticks = ticks;
  if (!clock_seen || ticks != last_ticks)
    note(observed::clock, static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks) -
                                                    static_cast<std::uint32_t>(taken.setup_ticks)));
  clock_seen = true;
  last_ticks = ticks;
  return ticks;
}

// Unlike the mouse and the clock, a calendar read is recorded even when its value repeats. The
// seed ends as the last value read, and the replay falls back on it when no event is due.
std::int32_t calendar(std::int32_t seconds) {
  if (feed) {
    const replay_event* e = due(observed::calendar);
    return e ? e->a : fed_game ? feed->seed : seconds;
  }
  if (!in_game) return seconds;
  ++observation;
  taken.seed = seconds;
  note(observed::calendar, seconds);
  return seconds;
}

int key(int code) {
  if (feed) {
    const replay_event* e = due(observed::key);
    // Once the replayed game is set up, the back end's code is not passed on: a read without a due
    // event gets 13.
    return e ? e->a : fed_game ? 13 : code;
  }
  if (!in_game) return code;
  ++observation;
  note(observed::key, code);
  return code;
}

void record_games(bool on) { recording_on = on; }

void replay_game(const replay& r) {
  // Keeps a pointer, not a copy, so the replay must outlive the playback.
  feed = &r;
  next = 0;
  fed_game = finished = mismatched = holder_fed = false;
  fed_ticks = r.setup_ticks;
}

bool replaying() { return feed != nullptr; }
bool replay_finished() { return finished; }
void on_playback(std::int64_t (*clock)(), void (*started)(), bool (*wait)(std::int64_t ms)) {
  playback_clock = clock;
  playback_started = started;
  playback_wait = wait;
}

std::int64_t next_event_ms() { return feed && next < feed->events.size() ? feed->events[next].ms : -1; }

std::int64_t next_click_ms() {
  if (!feed) return -1;
  // Before the first event is handed out, fed_mouse says nothing about this replay, so no button
  // counts as held.
  int held = next > 0 ? fed_mouse.buttons : 0;
  for (std::size_t i = next; i < feed->events.size(); ++i) {
    const replay_event& e = feed->events[i];
    if (e.what != observed::mouse) continue;
    // A press is a button down now that was not down before; right going down while left is held
    // counts as well.
    if ((e.a & ~held & (mouse_driver::LEFT | mouse_driver::RIGHT)) != 0) return e.ms;
    held = e.a;
  }
  return -1;
}

// With left down at 100 ms, both down at 150, right alone at 200 and none at 260, the click is
// whole at 260. A button already held on entry counts as pressed, so its release ends the click.
std::int64_t next_click_end_ms() {
  if (!feed) return -1;
  constexpr int CLICKS = mouse_driver::LEFT | mouse_driver::RIGHT;
  int held = next > 0 ? fed_mouse.buttons : 0;
  bool pressed = (held & CLICKS) != 0;
  for (std::size_t i = next; i < feed->events.size(); ++i) {
    const replay_event& e = feed->events[i];
    if (e.what != observed::mouse) continue;
    if ((e.a & ~held & CLICKS) != 0) pressed = true;
    if (pressed && (e.a & CLICKS) == 0) return e.ms;
    held = e.a;
  }
  return -1;
}

void on_replay_mismatch(void (*handler)(const std::string& reason)) { mismatch_handler = handler; }
void on_end_picture(void (*handler)()) { end_picture_handler = handler; }
void on_handout(void (*before)(const replay_event& e)) { handout = before; }

}  // namespace recorder

// ---- The program's marks.

void game_started(int shown_seconds) {
  observation = 0;
  if (feed) {
    if (fed_game) mismatch("a second game begins");
    fed_game = true;
    if (playback_started) playback_started();
    return;
  }
  // Read at the set-up only, so record_games called during a game takes effect with the next one.
  in_game = recording_on;
  if (!in_game) return;
  taken = replay{};
  taken.version = PASTOLOVINA_VERSION;
  taken.shown_time = shown_seconds;
  // Without an image of the settings the game is played but not recorded.
  if (!settings_image(taken.settings)) in_game = false;
  setup_ms = backend_milliseconds();
  mouse_seen = clock_seen = false;
}

void game_board(int width, int height, int mines, const char* layout) {
  if (feed) {
    if (width != feed->width || height != feed->height || std::strncmp(layout, feed->layout.c_str(), feed->layout.size()) != 0)
      mismatch("the board is not the recorded one");
    return;
  }
  if (!in_game) return;
  taken.width = width, taken.height = height, taken.mines = mines;
  // Copied, so the caller may change its board afterwards; the product is taken in std::size_t
  // rather than int.
  taken.layout.assign(layout, static_cast<std::size_t>(width) * height);
}

void game_over(int result, int seconds) {
  // Any value other than GAME_WON and GAME_LOST counts as abandoned.
  const game_result r = result == GAME_WON ? game_result::won : result == GAME_LOST ? game_result::lost
                                                                                   : game_result::abandoned;
  if (feed) {
    if (r != feed->result || seconds != feed->time)
      mismatch(std::string("the game ends ") + result_name(r) + " at " + std::to_string(seconds) + " s, recorded " +
               result_name(feed->result) + " at " + std::to_string(feed->time) + " s");
    return;
  }
  if (!in_game) return;
  taken.result = r;
  taken.time = seconds;
}

void game_holder(const char* name) {
  if (feed) {
    holder_fed = true;
    if (!feed->holder_set || feed->holder != name) mismatch("the best time's holder is not the recorded one");
    return;
  }
  if (!in_game) return;
  taken.holder_set = true;
  taken.holder.assign(name, std::min<std::size_t>(std::strlen(name), REPLAY_MAX_NAME));
}

void game_dialog() {
  if (feed && fed_game && end_picture_handler) end_picture_handler();
}

void game_ended(int choice) {
  if (feed) {
    if (fed_game && !finished) {
      // Catches a recorded holder the program never entered, which game_holder cannot notice
      // because it is not called then.
      if (holder_fed != feed->holder_set) mismatch("the best time's holder is not the recorded one");
      // The choice, the number of reads and the events used up must all agree; a leftover event or
      // a missing read means the run diverged.
      if (choice != feed->choice || observation != feed->observations || next != feed->events.size())
        mismatch("the end dialog's choice comes at another moment than recorded");
      finished = !mismatched;
    }
    return;
  }
  if (!in_game) return;
  // Cleared before the replay is written, so reads after the choice pass through unrecorded.
  in_game = false;
  taken.choice = choice;
  taken.observations = observation;
  taken.duration_ms = since_setup();
  std::string error;
  // A failed save is reported on stderr and the program goes on; the recording is dropped either
  // way.
  if (!keep_replay(taken, error)) {
    std::fprintf(stderr, "pastolovina: the game's replay is not kept: %s\n", error.c_str());
    std::fflush(stderr);
  }
  taken = replay{};
}

}  // namespace pastolovina::platform
