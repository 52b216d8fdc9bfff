// SPDX-License-Identifier: MIT
// The keyboard and a gamepad as the mouse: places, steps and speeds into the mouse driver's state.
#include "platform/input/steering.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/driver/poll_policy.h"
#include "platform/input/screen_targets.h"

namespace pastolovina::platform::steering {

namespace {

constexpr int FINE_STEP = 8;  // pixels an arrow moves with Shift held
// The stick: no move inside the dead zone; past it the speed grows with the square of
// the tilt, from a crawl for placing the arrow on one pixel to the screen's width in
// about a second.
constexpr double DEAD_ZONE = 0.2;
constexpr double SLOWEST = 30, FASTEST = 600;  // pixels a second
constexpr nanoseconds SECOND = 1'000'000'000;
constexpr nanoseconds STICK_STEP = SECOND / 60;      // the sleeps wake this often while it is out
constexpr nanoseconds SHORTEST_STEP = SECOND / 250;  // steps between frames wait for a few milliseconds
constexpr nanoseconds LONGEST_STEP = SECOND / 10;    // a late wake moves no further than this
// A d-pad held repeats as a held key does.
constexpr nanoseconds REPEAT_AFTER = SECOND * 2 / 5, REPEAT_EVERY = SECOND / 8;

bool in_key_wait = false;
bool moved_by_us = false;
// The left and right buttons as the keys and the pad hold them: how many of their
// controls hold each, so that Space and the pad's A let go only when both are up.
int left_holders = 0, right_holders = 0;

double stick_x = 0, stick_y = 0;  // the tilt past the dead zone, 0 at rest
nanoseconds stick_last = NO_DEADLINE;
double sub_x = 0, sub_y = 0;  // the stick's place between pixels

bool dpad_held = false;
control dpad_control = control::up;
nanoseconds dpad_next = NO_DEADLINE;

bool taking() { return graphics_mode() && !in_key_wait; }

void feed_buttons() {
  std::int16_t word = 0;
  if (left_holders > 0) word |= mouse_driver::LEFT;
  if (right_holders > 0) word |= mouse_driver::RIGHT;
  mouse_driver::feed_steered_buttons(word);
}

direction direction_of(control c) {
  switch (c) {
    case control::up: return direction::up;
    case control::down: return direction::down;
    case control::left: return direction::left;
    default: return direction::right;
  }
}

bool is_arrow(control c) { return c != control::left_button && c != control::right_button; }

void move_to(int x, int y) {
  moved_by_us = true;
  mouse_driver::feed_position(x, y);
}

void arrow(control c, bool fine) {
  const int x = mouse_driver::pointer_x(), y = mouse_driver::pointer_y();
  if (fine) {
    const int dx = c == control::left ? -1 : c == control::right ? 1 : 0;
    const int dy = c == control::up ? -1 : c == control::down ? 1 : 0;
    move_to(x + dx * FINE_STEP, y + dy * FINE_STEP);
    return;
  }
  int tx = 0, ty = 0;
  if (next_target(x, y, direction_of(c), tx, ty))
    move_to(tx, ty);
  else
    moved_by_us = true;  // the arrow shows where it is, though nothing lies that way
}

result button(control c, bool down) {
  int& holders = c == control::left_button ? left_holders : right_holders;
  if (down)
    ++holders;
  else if (holders > 0)
    --holders;
  else
    return result::not_taken;
  feed_buttons();
  return result::button;
}

}  // namespace

result key(control c, bool down, bool fine, bool repeat) {
  if (!down) return is_arrow(c) ? result::not_taken : button(c, false);
  if (!taking()) return result::not_taken;
  if (!is_arrow(c)) return repeat ? result::moved : button(c, true);
  arrow(c, fine);
  return result::moved;
}

result pad(control c, bool down, nanoseconds t) {
  if (is_arrow(c)) {
    if (!down) {
      if (dpad_held && dpad_control == c) dpad_held = false, dpad_next = NO_DEADLINE;
      return result::not_taken;
    }
    if (!taking()) return result::not_taken;
    dpad_held = true, dpad_control = c, dpad_next = t + REPEAT_AFTER;
    arrow(c, false);
    return result::moved;
  }
  if (down && !taking()) {
    // A player with the pad alone ends a name entry with A, as Enter: no name is left unended.
    if (graphics_mode() && c == control::left_button) return queue_keys({13}), result::moved;
    return result::not_taken;
  }
  return button(c, down);
}

void stick(double x, double y, nanoseconds t) {
  const double tilt = std::min(1.0, std::hypot(x, y));
  if (tilt <= DEAD_ZONE) {
    stick_x = stick_y = 0;
    stick_last = NO_DEADLINE;
    return;
  }
  const double u = (tilt - DEAD_ZONE) / (1 - DEAD_ZONE);
  const double speed = SLOWEST + (FASTEST - SLOWEST) * u * u;
  if (stick_last == NO_DEADLINE) {
    stick_last = t;
    sub_x = mouse_driver::pointer_x() + 0.5, sub_y = mouse_driver::pointer_y() + 0.5;
  }
  stick_x = x / tilt * speed, stick_y = y / tilt * speed;
}

nanoseconds due() {
  const nanoseconds stick_due = stick_last == NO_DEADLINE ? NO_DEADLINE : stick_last + STICK_STEP;
  return std::min(stick_due, dpad_held ? dpad_next : NO_DEADLINE);
}

bool step(nanoseconds t) {
  bool moved = false;
  if (dpad_held && t >= dpad_next) {
    dpad_next = std::max(dpad_next + REPEAT_EVERY, t);
    if (taking()) arrow(dpad_control, false), moved = true;
  }
  if (stick_last != NO_DEADLINE && t >= stick_last + SHORTEST_STEP) {
    const double dt = static_cast<double>(std::min(t - stick_last, LONGEST_STEP)) / SECOND;
    stick_last = t;
    const int x = mouse_driver::pointer_x(), y = mouse_driver::pointer_y();
    // The mouse or a key may have moved the pointer since: go on from where it is.
    if (static_cast<int>(std::floor(sub_x)) != x || static_cast<int>(std::floor(sub_y)) != y)
      sub_x = x + 0.5, sub_y = y + 0.5;
    if (taking()) {
      sub_x = std::clamp(sub_x + stick_x * dt, 0.0, SCREEN_W - 0.5);
      sub_y = std::clamp(sub_y + stick_y * dt, 0.0, SCREEN_H - 0.5);
      const int nx = static_cast<int>(std::floor(sub_x)), ny = static_cast<int>(std::floor(sub_y));
      if (nx != x || ny != y) {
        move_to(nx, ny);
        moved = true;
      }
    }
  }
  return moved;
}

void mouse_moved() { moved_by_us = false; }

bool steered() { return moved_by_us; }

void key_wait(bool waiting) { in_key_wait = waiting; }

void release_all() {
  left_holders = right_holders = 0;
  stick_x = stick_y = 0;
  stick_last = NO_DEADLINE;
  dpad_held = false, dpad_next = NO_DEADLINE;
  feed_buttons();
}

}  // namespace pastolovina::platform::steering
