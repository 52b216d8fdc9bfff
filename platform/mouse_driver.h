// SPDX-License-Identifier: MIT
// Mouse driver contract: the services of the PC mouse driver the program needs, with their register results.
#pragma once

#include <cstdint>

namespace pastolovina::mouse_driver {

// Button word bits, as the driver reports them.
constexpr std::int16_t LEFT = 1;
constexpr std::int16_t RIGHT = 2;
constexpr std::int16_t MIDDLE = 4;

struct status {
  std::int16_t buttons;
  std::int16_t x;
  std::int16_t y;
};

// Service 0: reset. Returns 0 when no driver is installed, else -1 (FFFFh).
// Leaves the pointer hidden. Called by mouseexist at start-up.
std::int16_t reset();
// Service 1: raises the visibility counter, never above the visible level.
void show();
// Service 2: lowers the visibility counter.
void hide();
// Service 3: buttons and position. Every call is one poll: the back end
// services its input first, so the program's busy loops stay responsive.
status read();
// Services 7 and 8: the ranges the pointer is kept in, both ends included.
void set_horizontal(std::int16_t min, std::int16_t max);
void set_vertical(std::int16_t min, std::int16_t max);

// For the back ends: the pointer is drawn only while this is true.
bool pointer_visible();
// For the back ends: where the input put the pointer and which buttons are held.
// Positions are clamped to the ranges of services 7 and 8.
void feed_position(int x, int y);
void feed_buttons(std::int16_t buttons);
// For the keyboard and the pad (platform/input/steering.h): the buttons they hold, reported
// together with the mouse's own.
void feed_steered_buttons(std::int16_t buttons);
void feed_installed(bool installed);
// Position of the pointer as last fed (clamped), for drawing it.
int pointer_x();
int pointer_y();
// Increases whenever the pointer moved or changed visibility.
std::uint64_t pointer_version();

}  // namespace pastolovina::mouse_driver
