// SPDX-License-Identifier: MIT
// The mouse driver's state, shared by the three back ends (window, headless runner, page): visibility counter,
// ranges, position and buttons.
#include "platform/mouse_driver.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/replay/recorder.h"

namespace pastolovina::mouse_driver {

namespace {
bool installed = true;
int visibility = -1;  // 0 is the visible level
int min_x = 0, max_x = 639, min_y = 0, max_y = 479;
int px = 320, py = 240;
// Two sources of buttons, kept apart and joined with OR in read, so a release in one does not drop
// a button the other still holds.
std::int16_t held = 0;
std::int16_t steered = 0;
std::uint64_t version = 0;

void clamp_position() {
  int nx = std::clamp(px, min_x, std::max(min_x, max_x));
  int ny = std::clamp(py, min_y, std::max(min_y, max_y));
  if (nx != px || ny != py) ++version;
  px = nx;
  py = ny;
}
}  // namespace

// Restores the counter and the ranges but keeps the position and buttons. Without a driver it
// returns 0 and changes nothing.
std::int16_t reset() {
  platform::run_close_if_requested();
  if (!installed) return 0;
  visibility = -1;
  min_x = 0, max_x = 639, min_y = 0, max_y = 479;
  clamp_position();
  ++version;
  return -1;
}

// The counter stops at 0, so extra calls are not saved up, while each hide needs its own show:
// after two hides from 0 it is -2.
void show() {
  if (visibility < 0) ++visibility;
  ++version;
}

void hide() {
  --visibility;
  ++version;
}

// Polling comes first, so the status holds the newest input; the program gets what the recorder
// returns for it.
status read() {
  platform::backend_poll();
  platform::run_close_if_requested();
  return platform::recorder::mouse(
      {static_cast<std::int16_t>(held | steered), static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)});
}

void set_horizontal(std::int16_t min, std::int16_t max) {
  min_x = std::min(min, max);
  max_x = std::max(min, max);
  clamp_position();
}

void set_vertical(std::int16_t min, std::int16_t max) {
  min_y = std::min(min, max);
  max_y = std::max(min, max);
  clamp_position();
}

bool pointer_visible() { return visibility >= 0; }

// A position out of range still raises the version: at 639, feeding 700 counts once here and again
// when clamped back.
void feed_position(int x, int y) {
  if (x != px || y != py) ++version;
  px = x;
  py = y;
  clamp_position();
}

void feed_buttons(std::int16_t buttons) { held = buttons; }

void feed_steered_buttons(std::int16_t buttons) { steered = buttons; }

void feed_installed(bool yes) { installed = yes; }

int pointer_x() { return px; }
int pointer_y() { return py; }
std::uint64_t pointer_version() { return version; }

}  // namespace pastolovina::mouse_driver
