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

// The script's end is noticed only where the program asks for input (mouse
// reads and keys): a pause such as the farewell of the exit routine always
// runs to its end, so a program that is ending is never cut short.
void advance(std::int64_t us, bool wants_input) {
  const std::int64_t target = now + us;
  while (next_event < script.size() && script[next_event].at_us <= target) {
    const event& e = script[next_event++];
    if (e.at_us > now) now = e.at_us;
    apply(e);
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

void backend_poll() { advance(MOUSE_READ_US, true); }

bool backend_stroked_font_available() { return stroked_font; }

}  // namespace platform

void clrscr() {
  platform::run_close_if_requested();
  std::fputc('\f', stdout);
}

int getch() {
  platform::run_close_if_requested();
  advance(0, true);
  for (;;) {
    // A close acts before the script's end is looked at: a close on the
    // last line runs the orderly exit, or ends a held entry with Enter.
    if (platform::close_ends_key_wait()) return ENTER;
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
  return code;
}

// 18.2 ticks a second are 182 every 10 seconds; the count is exact in 64 bits
// and the program gets its low 32 bits.
std::int32_t clock() {
  platform::run_close_if_requested();
  constexpr std::int64_t TEN_SECONDS_US = 10'000'000, TICKS_PER_10S = 182;
  return platform::low32(now / TEN_SECONDS_US * TICKS_PER_10S + now % TEN_SECONDS_US * TICKS_PER_10S / TEN_SECONDS_US);
}

void delay(int milliseconds) {
  platform::run_close_if_requested();
  advance(static_cast<std::int64_t>(milliseconds < 0 ? 0 : milliseconds) * 1000, false);
  platform::run_close_if_requested();
}

// Calendar seconds count on past 2^63 - 1 by wrapping; only their low 32 bits are handed out.
std::int32_t time() {
  return platform::low32(
      static_cast<std::int64_t>(static_cast<std::uint64_t>(start_time) + static_cast<std::uint64_t>(now / 1'000'000)));
}

}  // namespace pastolovina
