// SPDX-License-Identifier: MIT
// A recorded game, the replay file's text form, and the reader that refuses what is not one.
// Called by the recorder (recorder.cpp) to write a game, by the replaying back ends to read
// one, by --replay-info and --export-rawvf, and by the replay reader's fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pastolovina::platform {

// What the program observed, in the order it observed it.
enum class observed : char { mouse = 'm', clock = 'c', calendar = 't', key = 'k' };

struct replay_event {
  observed what;
  std::int64_t ms;     // milliseconds since the game was set up
  std::int64_t at;     // the number of the program's observation (from 1) that first saw it
  int a = 0, b = 0, c = 0;  // mouse: buttons, x, y; clock: ticks since the set-up; calendar: seconds; key: code
};

enum class game_result { won, lost, abandoned };

constexpr int REPLAY_FORMAT = 2;  // 2: the shown-time line
constexpr int REPLAY_SETTINGS_BYTES = 138;
// What one game can make, which the recorder keeps to and the reader refuses
// beyond: at most REPLAY_MAX_EVENTS events (a day and more of the timer's
// ticks alone, an hour of a pointer moving at 500 Hz), and no more than
// REPLAY_EVENTS_AT_ONCE and REPLAY_EVENTS_PER_MS for each of its milliseconds
// (the headless runner's finest step is a tenth of one), in a file of at
// most REPLAY_MAX_BYTES. The largest replay then takes under 170 MB to read.
constexpr std::int64_t REPLAY_MAX_EVENTS = 2'000'000;
constexpr std::int64_t REPLAY_EVENTS_AT_ONCE = 1000, REPLAY_EVENTS_PER_MS = 10;
constexpr std::size_t REPLAY_MAX_BYTES = 96u << 20;
constexpr int REPLAY_MAX_WIDTH = 40, REPLAY_MAX_HEIGHT = 25, REPLAY_MAX_NAME = 29;

struct replay {
  std::string version;                           // the program's, as it wrote the file
  unsigned char settings[REPLAY_SETTINGS_BYTES]{};  // last.cfg as the game started
  std::int32_t seed = 0;                         // the calendar second the program read at the set-up
  std::int32_t setup_ticks = 0;                  // the timer at the set-up
  int shown_time = 0;                            // the time read-out's seconds as the game began
  int width = 0, height = 0, mines = 0;
  std::string layout;                            // row by row, '*' a mine, '.' a free cell
  game_result result = game_result::abandoned;
  int time = 0;                                  // the game's time in seconds, as shown
  bool holder_set = false;                       // a best time was set, by holder
  std::string holder;                            // bytes of the code page, at most 29
  int choice = 0;                                // the end dialog's: 1 "Znovu", 0 "Do menu"
  std::int64_t observations = 0;                 // all the program made from the set-up to the choice
  std::int64_t duration_ms = 0;                  // from the set-up to the choice
  std::vector<replay_event> events;
};

// Whether a game of duration_ms milliseconds can have made that many events.
bool replay_events_possible(std::int64_t events, std::int64_t duration_ms);

// The file's text; the same replay read back gives the same text.
std::string write_replay(const replay& r);
// Reads a replay file's text. False, with a short reason (one line, no file
// name) in error, for anything that is not a whole replay of this format or
// an older one: never crashes, never loops on any input.
bool read_replay(const char* data, std::size_t length, replay& r, std::string& error);

// The board's category as the best times know it: 1 beginner (8 x 8, 10
// mines), 2 intermediate (16 x 16, 40), 3 expert (30 x 16, 99), 0 custom.
int replay_category(const replay& r);
const char* result_name(game_result result);

}  // namespace pastolovina::platform
