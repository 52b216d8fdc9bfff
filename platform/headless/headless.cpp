// SPDX-License-Identifier: MIT
// Headless back end: screen, mouse, keyboard and clocks driven by a script on a virtual clock.
#include "headless.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <sstream>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/recorder.h"

namespace pastolovina {

namespace {

enum class kind { move, press, release, keys, wait, shot, close };

struct event {
  kind what;
  std::int64_t at_us;  // virtual time at which the line takes effect
  int line;
  int x = 0, y = 0;         // move
  std::int16_t button = 0;  // press, release
  std::string text;         // keys (one byte a key), shot file name
};

constexpr std::int64_t STEP_US = 20000;      // after move, press, release, key, type, close
constexpr std::int64_t MOUSE_READ_US = 100;  // each mouse status read
constexpr int ENTER = 13;

std::vector<event> script;
size_t next_event = 0;
std::int64_t script_end_us = 0;
bool bounded = false;  // a loaded script ends the run when the program outlives it

std::int64_t now = 0;
std::int64_t start_time = 1000000000;  // calendar seconds at virtual time 0
bool stroked_font = true;
std::int16_t held = 0;
std::deque<unsigned char> keys;

// ---- Passing over polls that change nothing.
//
// The game's loop reads the clock, the left and the right button and scans the
// whole board on every pass; with nothing happening each pass repeats the one
// before, and on a large board the runner spent nearly all its time in such
// passes. The runner keeps the calls the program made in its loop since it
// last drew, changed the pointer's visibility, paused or waited for a key.
// When they end in one pass made twice in a row, the same calls with the same
// results, and that pass reads the clock, virtual time moves on at once by
// whole passes, to the last pass before anything the program could see would
// differ: an input line taking effect, the end of the script, or a new clock
// tick or calendar second at one of the pass's own readings. The program then
// goes on exactly where it would have after making those reads at 0.1 ms
// each. `wait` and `shot` lines passed over on the way take effect as they
// come: they change nothing the program sees.
//
// Only a pass that reads the clock is passed over: the clock reading marks
// where in its loop the program stands, while loops of mouse reads alone
// cannot be told apart (three reads of one loop or one read of three loops),
// and a loop entered at another read would meet the next line at another read.
// Those loops cost the same on any board. A pass the program made twice over
// on the same inputs, drawing nothing, is taken to be the pass it goes on
// making while they stay the same: the game's loop keeps nothing from one
// pass to the next but what it draws.
enum class call_kind : std::uint8_t { mouse, timer, calendar };

struct call {
  call_kind what;
  std::int64_t at;     // virtual time of the call
  std::int64_t value;  // its result; for a mouse read the buttons and position
};

constexpr std::size_t LONGEST_PASS = 32;       // calls in one pass of a loop passed over
std::vector<call> calls;                       // since the last change
std::size_t calls_since_timer = LONGEST_PASS;  // LONGEST_PASS or more: none kept
std::uint64_t seen_picture = 0, seen_pointer = 0;

void forget_calls() {
  calls.clear();
  calls_since_timer = LONGEST_PASS;
}

// Calls are kept only from a clock reading on: the loops without one, the
// menus and dialogs, pay no more than a comparison a read. Returns whether
// the call was kept.
bool note_call(call_kind what, std::int64_t value) {
  if (what != call_kind::timer && calls_since_timer >= LONGEST_PASS) return false;
  const std::uint64_t picture = platform::picture_version(), pointer = mouse_driver::pointer_version();
  if (picture != seen_picture || pointer != seen_pointer || calls_since_timer >= LONGEST_PASS) {
    calls.clear();
    seen_picture = picture, seen_pointer = pointer;
    if (what != call_kind::timer) {
      calls_since_timer = LONGEST_PASS;
      return false;
    }
  }
  if (calls.size() == 4 * LONGEST_PASS) calls.erase(calls.begin(), calls.begin() + 2 * LONGEST_PASS);
  calls.push_back({what, now, value});
  calls_since_timer = what == call_kind::timer ? 0 : calls_since_timer + 1;
  return true;
}

// The number of calls of the pass the calls end with (the last of them is the
// mouse read being made), when that pass reads the clock and the program made
// it twice in a row, the same calls with the same results; 0 when there is
// none.
std::size_t repeated_pass() {
  if (calls_since_timer >= LONGEST_PASS) return 0;
  const std::size_t n = calls.size();
  for (std::size_t p = calls_since_timer + 1; p <= LONGEST_PASS && 2 * p <= n; ++p) {
    bool same = true;
    for (std::size_t i = n - p; i < n && same; ++i)
      same = calls[i].what == calls[i - p].what && calls[i].value == calls[i - p].value;
    if (same) return p;
  }
  return 0;
}

constexpr std::int64_t TEN_SECONDS_US = 10'000'000, TICKS_PER_10S = 182;

// Timer ticks at virtual time t, 18.2 a second, counted exactly in 64 bits,
// and the time at which tick k begins.
std::int64_t ticks_at(std::int64_t t) {
  return t / TEN_SECONDS_US * TICKS_PER_10S + t % TEN_SECONDS_US * TICKS_PER_10S / TEN_SECONDS_US;
}
std::int64_t tick_starts(std::int64_t k) {
  return k / TICKS_PER_10S * TEN_SECONDS_US + (k % TICKS_PER_10S * TEN_SECONDS_US + TICKS_PER_10S - 1) / TICKS_PER_10S;
}

// Whether a line, taking effect, can change what the program sees.
bool changes_input(const event& e) { return e.what != kind::wait && e.what != kind::shot; }

// What a mouse read gives now: the buttons and the position.
std::int64_t mouse_status() {
  const auto word = [](int v) { return static_cast<std::int64_t>(static_cast<std::uint16_t>(v)); };
  return word(held) | word(mouse_driver::pointer_x()) << 16 | word(mouse_driver::pointer_y()) << 32;
}

[[noreturn]] void script_ended() {
  std::fflush(stdout);
  std::fputs("script ended\n", stderr);
  std::_Exit(3);
}

void apply(const event& e) {
  switch (e.what) {
    case kind::move: mouse_driver::feed_position(e.x, e.y); break;
    case kind::press: held = static_cast<std::int16_t>(held | e.button); break;
    case kind::release: held = static_cast<std::int16_t>(held & ~e.button); break;
    case kind::keys:
      for (char c : e.text) keys.push_back(static_cast<unsigned char>(c));
      break;
    case kind::wait: break;
    case kind::shot:
      if (!headless::write_png(e.text)) {
        std::fprintf(stderr, "line %d: cannot write %s\n", e.line, e.text.c_str());
        std::fflush(stdout);
        std::_Exit(2);
      }
      break;
    case kind::close: platform::request_close(); break;
  }
  mouse_driver::feed_buttons(held);
}

// At a mouse read, before its own 0.1 ms: when the calls end in a repeated
// pass, moves virtual time on by the passes that would change nothing. The
// reads passed over would have taken virtual time up to the new now, so no
// input line may take effect by then and the script may not end; and each
// call of the pass, made again whole passes later, must still return what it
// returned.
void pass_over_repeats() {
  if (!bounded || platform::close_pending()) return;
  const std::size_t p = repeated_pass();
  if (p == 0) return;
  const std::size_t n = calls.size();
  const std::int64_t pass_us = calls[n - 1].at - calls[n - 1 - p].at;
  if (pass_us <= 0) return;
  std::int64_t passes = (script_end_us - now) / pass_us;
  for (std::size_t i = n - p; i < n && passes > 0; ++i) {
    const call& c = calls[i];
    std::int64_t same_until;  // the last moment at which the call returns what it did
    if (c.what == call_kind::timer)
      same_until = tick_starts(ticks_at(c.at) + 1) - 1;
    else if (c.what == call_kind::calendar)
      same_until = (c.at / 1'000'000 + 1) * 1'000'000 - 1;
    else
      continue;
    passes = std::min(passes, (same_until - c.at) / pass_us);
  }
  for (size_t i = next_event; i < script.size() && passes > 0 && script[i].at_us <= now + passes * pass_us; ++i)
    if (changes_input(script[i])) passes = (script[i].at_us - 1 - now) / pass_us;
  if (passes <= 0) return;
  const std::int64_t target = now + passes * pass_us;
  while (next_event < script.size() && script[next_event].at_us <= target) {
    const event& e = script[next_event++];
    now = e.at_us;
    apply(e);
  }
  now = target;
  for (call& c : calls) c.at += passes * pass_us;  // as if the passes had been made
}

// The script's end is noticed only where the program asks for input (mouse
// reads and keys): a pause such as the farewell of the exit routine always
// runs to its end, so a program that is ending is never cut short.
void advance(std::int64_t us, bool wants_input) {
  const std::int64_t target = now + us;
  while (next_event < script.size() && script[next_event].at_us <= target) {
    const event& e = script[next_event++];
    if (e.at_us > now) now = e.at_us;
    apply(e);
    // The mouse reads tell what an input line changed; its pointer move is not the program's.
    seen_pointer = mouse_driver::pointer_version();
  }
  now = target;
  if (wants_input && bounded && next_event == script.size() && now > script_end_us && !platform::close_pending())
    script_ended();
}

bool parse_button(const std::string& name, std::int16_t& bit) {
  if (name == "left")
    bit = mouse_driver::LEFT;
  else if (name == "right")
    bit = mouse_driver::RIGHT;
  else if (name == "middle")
    bit = mouse_driver::MIDDLE;
  else
    return false;
  return true;
}

// The words of a line after its command, split at spaces and tabs.
std::vector<std::string> words_of(const std::string& rest) {
  std::vector<std::string> words;
  std::istringstream in(rest);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A whole word of decimal digits, with a minus sign only where lo is below
// zero, that lies within lo..hi. Anything else (a sign +, a fraction, an
// exponent, trailing letters, a value past the range) is refused.
bool parse_number(const std::string& word, long long lo, long long hi, long long& v) {
  if (word.empty() || (word[0] == '-' && lo >= 0)) return false;
  const char* first = word.data();
  const char* last = first + word.size();
  const auto [end, error] = std::from_chars(first, last, v);
  return error == std::errc() && end == last && lo <= v && v <= hi;
}

}  // namespace

namespace headless {

// The longest wait a line may ask for, and the longest a script may run.
constexpr long long MAX_WAIT_MS = 1'000'000'000'000;               // 10^12 ms, about 31 years
constexpr std::int64_t MAX_SCRIPT_US = 1'000'000'000'000'000'000;  // 10^15 ms

bool load_script(const std::string& text, std::string& error) {
  std::vector<event> lines;
  std::int64_t t = 0;
  bool input_seen = false, nomouse = false, nofont = false;
  std::int64_t start = 1000000000;
  std::istringstream all(text);
  std::string raw;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  constexpr long long INT_LO = std::numeric_limits<int>::min(), INT_HI = std::numeric_limits<int>::max();
  while (std::getline(all, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] == '#') continue;
    const size_t word_end = std::min(raw.find_first_of(" \t", first), raw.size());
    const std::string word = raw.substr(first, word_end - first);
    const std::vector<std::string> args = words_of(raw.substr(word_end));
    event e{kind::wait, t, number, 0, 0, 0, {}};
    long long a = 0, b = 0;
    if (word == "nomouse" || word == "nofont" || word == "time") {
      if (input_seen) return fail(word + " must come before any input line");
      if (word == "time") {
        if (args.size() != 1 || !parse_number(args[0], 0, std::numeric_limits<std::int64_t>::max(), a))
          return fail("time takes one number of seconds, 0 to 9223372036854775807");
        start = a;
      } else if (!args.empty()) {
        return fail(word + " takes no arguments");
      }
      if (word == "nomouse") nomouse = true;
      if (word == "nofont") nofont = true;
      continue;
    }
    input_seen = true;
    std::int64_t duration = STEP_US;
    if (word == "move") {
      if (args.size() != 2 || !parse_number(args[0], INT_LO, INT_HI, a) || !parse_number(args[1], INT_LO, INT_HI, b))
        return fail("move takes X and Y");
      e.what = kind::move, e.x = static_cast<int>(a), e.y = static_cast<int>(b);
    } else if (word == "press" || word == "release") {
      if (args.size() != 1 || !parse_button(args[0], e.button)) return fail(word + " takes left, right or middle");
      e.what = word == "press" ? kind::press : kind::release;
    } else if (word == "key") {
      e.what = kind::keys;
      if (args.empty()) return fail("key takes one or more codes 0 to 255");
      for (const std::string& code : args) {
        if (!parse_number(code, 0, 255, a)) return fail("key codes lie in 0 to 255");
        e.text.push_back(static_cast<char>(a));
      }
    } else if (word == "type") {
      e.what = kind::keys;
      if (word_end < raw.size()) e.text = raw.substr(word_end + 1);
    } else if (word == "wait") {
      if (args.size() != 1 || !parse_number(args[0], 0, MAX_WAIT_MS, a))
        return fail("wait takes milliseconds, 0 to " + std::to_string(MAX_WAIT_MS));
      duration = a * 1000;
    } else if (word == "shot") {
      if (args.size() != 1) return fail("shot takes one file name");
      e.what = kind::shot, e.text = args[0], duration = 0;
    } else if (word == "close") {
      if (!args.empty()) return fail("close takes no arguments");
      e.what = kind::close;
    } else {
      return fail("unknown command '" + word + "'");
    }
    if (duration > MAX_SCRIPT_US - t) return fail("the script runs past 10^15 ms of virtual time");
    lines.push_back(e);
    t += duration;
  }
  script = std::move(lines);
  next_event = 0;
  forget_calls();
  script_end_us = t;
  bounded = true;
  start_time = start;
  stroked_font = !nofont;
  mouse_driver::feed_installed(!nomouse);
  return true;
}

}  // namespace headless

namespace platform {

bool backend_open(std::string&) { return true; }

void backend_close() {}

void backend_poll() {
  // Outside a loop that reads the clock a read costs one comparison more.
  if (calls_since_timer >= LONGEST_PASS || !note_call(call_kind::mouse, mouse_status())) {
    advance(MOUSE_READ_US, true);
    return;
  }
  pass_over_repeats();
  advance(MOUSE_READ_US, true);
  calls.back().value = mouse_status();  // what the read gives, after a line that took effect meanwhile
}

bool backend_stroked_font_available() { return stroked_font; }

std::int64_t backend_milliseconds() { return now / 1000; }

}  // namespace platform

void clrscr() {
  platform::run_close_if_requested();
  forget_calls();
  std::fputc('\f', stdout);
}

int getch() {
  platform::run_close_if_requested();
  forget_calls();
  // A replay gives the recorded key at once.
  if (platform::recorder::replaying()) return platform::recorder::key(0);
  advance(0, true);
  for (;;) {
    // A close acts before the script's end is looked at: a close on the
    // last line runs the orderly exit, or ends a held entry with Enter.
    if (platform::close_ends_key_wait()) return platform::recorder::key(ENTER);
    platform::run_close_if_requested();
    if (!keys.empty()) break;
    if (next_event >= script.size()) {
      if (bounded) script_ended();
      return 0;
    }
    advance(script[next_event].at_us - now, true);
  }
  int code = keys.front();
  keys.pop_front();
  return platform::recorder::key(code);
}

// 18.2 ticks a second are 182 every 10 seconds; the count is exact in 64 bits
// and the program gets its low 32 bits.
std::int32_t clock() {
  platform::run_close_if_requested();
  const std::int64_t ticks = ticks_at(now);
  note_call(call_kind::timer, ticks);
  return platform::recorder::clock(platform::low32(ticks));
}

void delay(int milliseconds) {
  platform::run_close_if_requested();
  advance(static_cast<std::int64_t>(milliseconds < 0 ? 0 : milliseconds) * 1000, false);
  forget_calls();
  platform::run_close_if_requested();
}

// Calendar seconds count on past 2^63 - 1 by wrapping; only their low 32 bits are handed out.
std::int32_t time() {
  const std::int64_t seconds =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(start_time) + static_cast<std::uint64_t>(now / 1'000'000));
  note_call(call_kind::calendar, seconds);
  return platform::recorder::calendar(platform::low32(seconds));
}

}  // namespace pastolovina
