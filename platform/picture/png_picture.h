// SPDX-License-Identifier: MIT
// The picture as an 8-bit RGB PNG in the VGA palette, pointer never drawn: the
// headless runner's screenshots and the window's screenshot key write the same bytes.
// The encoder is our own (png_picture.cpp), so the game needs no image library.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace pastolovina::platform {

// A whole PNG file of width x height pixels given as 8-bit R, G, B, row by row
// from the top; both sizes at least 1. The tests call it on pictures of their own.
std::vector<std::uint8_t> encode_png_rgb(const std::uint8_t* rgb, int width, int height);

// One frame of an animated PNG: a rectangle of the picture at (x, y), w x h
// pixels of 8-bit R, G, B, shown for delay_ms and then left in place for
// the next frame to be drawn over.
struct png_frame {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  int delay_ms = 100;
};
// A whole animated PNG (APNG: the acTL, fcTL and fdAT chunks) of width x
// height pixels, played once over and over. The first frame must cover the
// whole picture; it is also the still image that a viewer without
// animation shows. Called by the headless runner's --apng.
std::vector<std::uint8_t> encode_apng(int width, int height, const std::vector<png_frame>& frames);

// Writes the current picture to f, which stays open; false when writing fails
// (errno tells why). Called by the headless runner's shot and the window's screenshot key.
bool write_picture_png(std::FILE* f);

}  // namespace pastolovina::platform
