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
#include "platform/process/printable.h"
#include "platform/replay/recorder.h"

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
        std::fprintf(stderr, "line %d: cannot write %s\n", e.line, platform::printable(e.text).c_str());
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

// The longest wait a line may ask for, and the longest a script may run.
constexpr long long MAX_WAIT_MS = 1'000'000'000'000;               // 10^12 ms, about 31 years
constexpr std::int64_t MAX_SCRIPT_US = 1'000'000'000'000'000'000;  // 10^15 ms

// ---- The script's verbs.
//
// Each verb is one row of the table below: its name, what it takes (the
// words of its refusal, "VERB takes ..."), whether it is a setting (which
// must come before any input line and makes no line of the script), and the
// function that reads its line.

// What the settings lines set for the run.
struct settings {
  bool nomouse = false, nofont = false;
  std::int64_t start = 1000000000;  // calendar seconds at virtual time 0
};

// One line as its verb's function gets it.
struct script_line {
  std::vector<std::string> args;  // the words after the verb
  std::string text;               // all after the verb and the space or tab that ends it
};

// What a verb's function makes of its line: the line's event and how much
// virtual time it takes, or a reason of its own when it refuses the line
// (otherwise the refusal says what the verb takes).
struct reading {
  event e;
  std::int64_t duration = STEP_US;
  std::string why;
};

using read_line = bool (*)(const script_line&, reading&, settings&);

constexpr long long INT_LO = std::numeric_limits<int>::min(), INT_HI = std::numeric_limits<int>::max();

bool read_nomouse(const script_line& l, reading&, settings& s) {
  if (!l.args.empty()) return false;
  s.nomouse = true;
  return true;
}

bool read_nofont(const script_line& l, reading&, settings& s) {
  if (!l.args.empty()) return false;
  s.nofont = true;
  return true;
}

bool read_time(const script_line& l, reading&, settings& s) {
  long long a = 0;
  if (l.args.size() != 1 || !parse_number(l.args[0], 0, std::numeric_limits<std::int64_t>::max(), a)) return false;
  s.start = a;
  return true;
}

bool read_move(const script_line& l, reading& r, settings&) {
  long long a = 0, b = 0;
  if (l.args.size() != 2 || !parse_number(l.args[0], INT_LO, INT_HI, a) || !parse_number(l.args[1], INT_LO, INT_HI, b))
    return false;
  r.e.what = kind::move, r.e.x = static_cast<int>(a), r.e.y = static_cast<int>(b);
  return true;
}

bool read_press(const script_line& l, reading& r, settings&) {
  r.e.what = kind::press;
  return l.args.size() == 1 && parse_button(l.args[0], r.e.button);
}

bool read_release(const script_line& l, reading& r, settings&) {
  r.e.what = kind::release;
  return l.args.size() == 1 && parse_button(l.args[0], r.e.button);
}

bool read_key(const script_line& l, reading& r, settings&) {
  r.e.what = kind::keys;
  if (l.args.empty()) return false;
  for (const std::string& code : l.args) {
    long long a = 0;
    if (!parse_number(code, 0, 255, a)) {
      r.why = "key codes lie in 0 to 255";
      return false;
    }
    r.e.text.push_back(static_cast<char>(a));
  }
  return true;
}

bool read_type(const script_line& l, reading& r, settings&) {
  r.e.what = kind::keys, r.e.text = l.text;
  return true;
}

bool read_wait(const script_line& l, reading& r, settings&) {
  long long a = 0;
  if (l.args.size() != 1 || !parse_number(l.args[0], 0, MAX_WAIT_MS, a)) return false;
  r.duration = a * 1000;
  return true;
}

bool read_shot(const script_line& l, reading& r, settings&) {
  if (l.args.size() != 1) return false;
  r.e.what = kind::shot, r.e.text = l.args[0], r.duration = 0;
  return true;
}

bool read_close(const script_line& l, reading& r, settings&) {
  r.e.what = kind::close;
  return l.args.empty();
}

struct verb {
  const char* name;
  std::string takes;
  bool setting;
  read_line read;
};

const verb VERBS[] = {
    {"nomouse", "no arguments", true, read_nomouse},
    {"nofont", "no arguments", true, read_nofont},
    {"time", "one number of seconds, 0 to 9223372036854775807", true, read_time},
    {"move", "X and Y", false, read_move},
    {"press", "left, right or middle", false, read_press},
    {"release", "left, right or middle", false, read_release},
    {"key", "one or more codes 0 to 255", false, read_key},
    {"type", "", false, read_type},
    {"wait", "milliseconds, 0 to " + std::to_string(MAX_WAIT_MS), false, read_wait},
    {"shot", "one file name", false, read_shot},
    {"close", "no arguments", false, read_close},
};

const verb* find_verb(const std::string& name) {
  for (const verb& v : VERBS)
    if (name == v.name) return &v;
  return nullptr;
}

}  // namespace

namespace headless {

bool load_script(const std::string& text, std::string& error) {
  std::vector<event> lines;
  std::int64_t t = 0;
  bool input_seen = false;
  settings set;
  std::istringstream all(text);
  std::string raw;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(all, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] == '#') continue;
    const size_t word_end = std::min(raw.find_first_of(" \t", first), raw.size());
    const std::string word = raw.substr(first, word_end - first);
    const verb* v = find_verb(word);
    if (!v) return fail("unknown command '" + platform::printable(word) + "'");
    if (v->setting && input_seen) return fail(word + " must come before any input line");
    input_seen = input_seen || !v->setting;
    const script_line line{words_of(raw.substr(word_end)), word_end < raw.size() ? raw.substr(word_end + 1) : ""};
    reading r{{kind::wait, t, number, 0, 0, 0, {}}, STEP_US, {}};
    if (!v->read(line, r, set)) return fail(r.why.empty() ? word + " takes " + v->takes : r.why);
    if (v->setting) continue;
    if (r.duration > MAX_SCRIPT_US - t) return fail("the script runs past 10^15 ms of virtual time");
    lines.push_back(r.e);
    t += r.duration;
  }
  script = std::move(lines);
  next_event = 0;
  forget_calls();
  script_end_us = t;
  bounded = true;
  start_time = set.start;
  stroked_font = !set.nofont;
  mouse_driver::feed_installed(!set.nomouse);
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
