// SPDX-License-Identifier: MIT
// Headless back end: screen, mouse, keyboard and clocks driven by a script on a virtual clock.
#include "headless.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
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
  std::int64_t at_us;       // virtual time at which the line takes effect
  int line;
  int x = 0, y = 0;         // move
  std::int16_t button = 0;  // press, release
  std::string text;         // keys (one byte a key), shot file name
};

constexpr std::int64_t STEP_US = 20000;      // after move, press, release, key, type, close
constexpr std::int64_t MOUSE_READ_US = 100;  // each mouse status read

std::vector<event> script;
size_t next_event = 0;
std::int64_t script_end_us = 0;
bool bounded = false;  // a loaded script ends the run when the program outlives it

std::int64_t now = 0;
std::int32_t start_time = 1000000000;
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
  if (wants_input && bounded && next_event == script.size() && now > script_end_us) script_ended();
}

bool parse_button(const std::string& name, std::int16_t& bit) {
  if (name == "left") bit = mouse_driver::LEFT;
  else if (name == "right") bit = mouse_driver::RIGHT;
  else if (name == "middle") bit = mouse_driver::MIDDLE;
  else return false;
  return true;
}

bool parse_int(std::istringstream& in, long long& v) { return static_cast<bool>(in >> v); }

bool at_end(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

}  // namespace

namespace headless {

bool load_script(const std::string& text, std::string& error) {
  std::vector<event> lines;
  std::int64_t t = 0;
  bool input_seen = false, nomouse = false, nofont = false;
  std::int32_t start = 1000000000;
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
    std::istringstream in(raw.substr(first));
    std::string word;
    in >> word;
    event e{kind::wait, t, number, 0, 0, 0, {}};
    long long a = 0, b = 0;
    if (word == "nomouse" || word == "nofont" || word == "time") {
      if (input_seen) return fail(word + " must come before any input line");
      if (word == "time") {
        if (!parse_int(in, a) || !at_end(in)) return fail("time takes one number of seconds");
        start = static_cast<std::int32_t>(a);
      } else if (!at_end(in)) {
        return fail(word + " takes no arguments");
      }
      if (word == "nomouse") nomouse = true;
      if (word == "nofont") nofont = true;
      continue;
    }
    input_seen = true;
    std::int64_t duration = STEP_US;
    if (word == "move") {
      if (!parse_int(in, a) || !parse_int(in, b) || !at_end(in)) return fail("move takes X and Y");
      e.what = kind::move, e.x = static_cast<int>(a), e.y = static_cast<int>(b);
    } else if (word == "press" || word == "release") {
      std::string name;
      in >> name;
      if (!parse_button(name, e.button) || !at_end(in)) return fail(word + " takes left, right or middle");
      e.what = word == "press" ? kind::press : kind::release;
    } else if (word == "key") {
      e.what = kind::keys;
      while (parse_int(in, a)) {
        if (a < 0 || a > 255) return fail("key codes lie in 0 to 255");
        e.text.push_back(static_cast<char>(a));
      }
      if (e.text.empty() || !at_end(in)) return fail("key takes one or more codes 0 to 255");
    } else if (word == "type") {
      e.what = kind::keys;
      size_t at = raw.find("type", first) + 4;
      if (at < raw.size()) e.text = raw.substr(at + 1);
    } else if (word == "wait") {
      if (!parse_int(in, a) || a < 0 || !at_end(in)) return fail("wait takes milliseconds");
      duration = a * 1000;
    } else if (word == "shot") {
      std::string file;
      if (!(in >> file) || !at_end(in)) return fail("shot takes one file name");
      e.what = kind::shot, e.text = file, duration = 0;
    } else if (word == "close") {
      if (!at_end(in)) return fail("close takes no arguments");
      e.what = kind::close;
    } else {
      return fail("unknown command '" + word + "'");
    }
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

std::int64_t now_us() { return now; }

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
  while (keys.empty()) {
    if (next_event >= script.size()) {
      if (bounded) script_ended();
      return 0;
    }
    advance(script[next_event].at_us - now, true);
    platform::run_close_if_requested();
  }
  int code = keys.front();
  keys.pop_front();
  return code;
}

std::int32_t clock() {
  platform::run_close_if_requested();
  return static_cast<std::int32_t>(static_cast<double>(now) * CLOCKS_PER_SECOND / 1e6);
}

void delay(int milliseconds) {
  platform::run_close_if_requested();
  advance(static_cast<std::int64_t>(milliseconds < 0 ? 0 : milliseconds) * 1000, false);
  platform::run_close_if_requested();
}

std::int32_t time() { return start_time + static_cast<std::int32_t>(now / 1000000); }

}  // namespace pastolovina
