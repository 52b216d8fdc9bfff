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

// Writes the current picture to f, which stays open; false when writing fails
// (errno tells why). Called by the headless runner's shot and the window's screenshot key.
bool write_picture_png(std::FILE* f);

}  // namespace pastolovina::platform
