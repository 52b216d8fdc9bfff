// SPDX-License-Identifier: MIT
// The null back end: the driver's primitives at their smallest, a picture nobody sees, virtual time,
// and input from a script of a few lines or from nowhere. The template a new back end starts from.
#include "platform/null/null.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/driver/driver.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"

namespace pastolovina {

namespace {

// Each look at the clock moves virtual time on by this much, so that a loop
// that never sleeps still sees time pass; a sleep jumps to its end.
constexpr platform::nanoseconds LOOK = 10'000;
// The calendar at virtual time 0: 2001-09-09, a second the tests can name.
constexpr std::int64_t CALENDAR_START = 1'000'000'000;

enum class kind { mouse, key, close };

struct script_line {
  platform::nanoseconds at;
  kind what;
  int a = 0, b = 0, c = 0;  // mouse: x, y, buttons; key: code
};

std::vector<script_line> script;
std::size_t next_line = 0;
platform::nanoseconds virtual_now = 0;
int held = 0;

// Applies one script line; true when it changed the buttons.
bool apply(const script_line& l) {
  switch (l.what) {
    case kind::mouse: {
      mouse_driver::feed_position(l.a, l.b);
      const bool changed = l.c != held;
      held = l.c;
      mouse_driver::feed_buttons(static_cast<std::int16_t>(l.c));
      return changed;
    }
    case kind::key: platform::queue_keys({l.a}); return false;
    case kind::close: platform::request_close(); return false;
  }
  return false;
}

bool parse(const char* text, script_line& l) {
  long long ms = 0;
  char verb[8] = {};
  int n = 0;
  if (std::sscanf(text, "%lld %7s %n", &ms, verb, &n) < 2 || ms < 0) return false;
  l.at = static_cast<platform::nanoseconds>(ms) * driver::MS;
  if (std::strcmp(verb, "mouse") == 0) {
    l.what = kind::mouse;
    return std::sscanf(text + n, "%d %d %d", &l.a, &l.b, &l.c) == 3 && l.c >= 0 && l.c <= 7;
  }
  if (std::strcmp(verb, "key") == 0) {
    l.what = kind::key;
    return std::sscanf(text + n, "%d", &l.a) == 1 && l.a >= 0 && l.a <= 255;
  }
  l.what = kind::close;
  return std::strcmp(verb, "close") == 0;
}

}  // namespace

namespace null {

bool load_script(const char* path, std::string& error) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) {
    error = "cannot read the script";
    return false;
  }
  char text[256];
  int number = 0;
  platform::nanoseconds last = 0;
  while (std::fgets(text, sizeof text, f)) {
    ++number;
    if (text[0] == '#' || text[0] == '\n') continue;
    script_line l{};
    if (!parse(text, l) || l.at < last) {
      error = "line " + std::to_string(number) + " is not MS mouse X Y BUTTONS, MS key CODE or MS close in order";
      std::fclose(f);
      return false;
    }
    last = l.at;
    script.push_back(l);
  }
  std::fclose(f);
  return true;
}

}  // namespace null

namespace platform {

bool backend_open(std::string&) { return true; }
void backend_close() { driver::policy().reset(); }
bool backend_stroked_font_available() { return true; }

}  // namespace platform

namespace driver {

nanoseconds steady_now() { return virtual_now += LOOK; }

std::int64_t calendar_now() { return CALENDAR_START + virtual_now / 1'000'000'000; }

bool serving() { return platform::graphics_mode(); }

bool take_events(bool hold_buttons) {
  if (!policy().may_take_events(hold_buttons)) return false;
  bool any = false;
  while (next_line < script.size() && script[next_line].at <= virtual_now) {
    any = true;
    if (policy().taken(apply(script[next_line++]))) break;
  }
  return any;
}

// Nothing comes between the lines: the sleep jumps to the next one or to
// until. With the script used up, a wait for input waits for nothing; it is
// taken as a close, so the program ends the orderly way.
bool wait_for_events(nanoseconds until) {
  if (next_line >= script.size()) {
    if (until != platform::NO_DEADLINE) {
      if (until > virtual_now) virtual_now = until;
      return false;
    }
    platform::request_close();
    return true;
  }
  const nanoseconds next = script[next_line].at;
  if (next <= until) {
    if (next > virtual_now) virtual_now = next;
    return true;
  }
  if (until > virtual_now) virtual_now = until;
  return false;
}

// Nobody sees the picture: a present only empties the change record.
void present_if_due(nanoseconds t) {
  if (policy().present_due(t, picture_unshown()) > t) return;
  platform::take_changes();
  policy().presented(t);
}

bool picture_unshown() { return platform::picture_changed(); }

void yield_if_due() {}

// No keyboard in text mode.
int text_getch() { return 0; }

void clear_text_screen() {}

}  // namespace driver

}  // namespace pastolovina
