// SPDX-License-Identifier: MIT
// Screenshots of the headless runner: the picture in the VGA palette as an 8-bit RGB PNG.
#include <cstdio>

#include "headless.h"
#include "platform/picture/png_picture.h"

namespace pastolovina::headless {

bool write_png(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = platform::write_picture_png(f);
  return std::fclose(f) == 0 && written;
}

}  // namespace pastolovina::headless
