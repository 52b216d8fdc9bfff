// SPDX-License-Identifier: MIT
// The picture as an 8-bit RGB PNG in the VGA palette, pointer never drawn: the
// headless runner's screenshots and the window's screenshot key write the same bytes.
// Only the back ends that write screenshots include it, and they link libpng.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/graphics.h"

namespace pastolovina::platform {

// Writes the current picture to f, which stays open; false when libpng fails.
inline bool write_picture_png(std::FILE* f) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(SCREEN_W * 3);
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, SCREEN_W, SCREEN_H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::uint8_t* fb = framebuffer();
  for (int y = 0; y < SCREEN_H; ++y) {
    for (int x = 0; x < SCREEN_W; ++x) {
      const std::uint32_t rgb = vga_palette[fb[y * SCREEN_W + x] & 15];
      row[3 * x] = static_cast<png_byte>(rgb >> 16);
      row[3 * x + 1] = static_cast<png_byte>(rgb >> 8);
      row[3 * x + 2] = static_cast<png_byte>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace pastolovina::platform
