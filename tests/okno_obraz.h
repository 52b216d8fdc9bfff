// SPDX-License-Identifier: MIT
// Test helper: a window's pixels, read back from the X server of $DISPLAY; for the window
// tests and the window_helper program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skript.h"

namespace testy {

// 0xRRGGBB, row by row; w and h are 0 when the window cannot be read. The window
// is named by its id in decimal, or in hexadecimal after 0x; it is on the X
// server named by display, or on $DISPLAY's when that is empty.
struct obraz {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
};
obraz sejmi(const std::string& window_id, const std::string& display = "");
// The 16 VGA colours as 0xRRGGBB, written out here rather than taken from the code under test.
extern const std::uint32_t VGA[16];
// How many window pixels differ from the picture s drawn at the largest whole scale that fits the
// window, centred, with black bars around it.
long rozdilu(const obraz& o, const snimek& s);

// Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
bool zavri(const std::string& window_id);

// Holds a connection to the X server while it lives. An X server resets
// (pointer back in the middle, buttons up) when its last client goes, so a
// test that sets the pointer up with xdotool before the game starts keeps one.
class spojeni {
 public:
  // To the X server named by display, or to $DISPLAY's when that is empty.
  explicit spojeni(const std::string& display = "");
  ~spojeni();
  spojeni(const spojeni&) = delete;
  spojeni& operator=(const spojeni&) = delete;

 private:
  void* display_;
};

}  // namespace testy
