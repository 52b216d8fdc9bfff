// SPDX-License-Identifier: MIT
// Helper of the window tests: shows a reference message box, and reads a window's pixels.
//   window_helper box TITLE TEXT   shows an error box through SDL, as a failing game does
//   window_helper grab WINDOW      prints the window's size and a hash of its pixels
//   window_helper match WINDOW PNG prints how many pixels of the 640 x 480 picture PNG differ from the
//                                  window's, at its largest whole scale, centred; ends with 0 when few do
//                                  (the pointer drawn in the window), 1 otherwise
//   window_helper close WINDOW     asks the window to close, as a window manager's close button does
#include <SDL.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include <algorithm>

#include "okno_obraz.h"

namespace {

int grab(const char* id) {
  const testy::obraz o = testy::sejmi(id);
  if (o.w == 0) return 1;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the pixels
  for (const std::uint32_t p : o.px)
    for (int i = 0; i < 3; ++i) hash = (hash ^ ((p >> (8 * i)) & 0xFF)) * 1099511628211ull;
  std::printf("%dx%d %016llx\n", o.w, o.h, static_cast<unsigned long long>(hash));
  return 0;
}

// As many differing pixels as the pointer's arrow may cover, and some.
constexpr long FEW = 400;

int match(const char* id, const char* path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return 2;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) || image.width != 640 || image.height != 480)
    return 2;
  const testy::obraz o = testy::sejmi(id);
  const int scale = std::min(o.w / 640, o.h / 480);
  if (scale < 1) {
    std::printf("window %dx%d\n", o.w, o.h);
    return 1;
  }
  const int x0 = (o.w - 640 * scale) / 2, y0 = (o.h - 480 * scale) / 2;
  long differ = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t* p = &rgb[3 * (y * 640 + x)];
      const std::uint32_t want = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
      const std::uint32_t got = o.px[static_cast<std::size_t>((y0 + y * scale + scale / 2) * o.w + x0 + x * scale + scale / 2)];
      if ((got & 0xFFFFFF) != want) ++differ;
    }
  std::printf("%ld\n", differ);
  return differ <= FEW ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "box") == 0)
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, argv[2], argv[3], nullptr) == 0 ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "grab") == 0) return grab(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "match") == 0) return match(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "close") == 0) return testy::zavri(argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: window_helper box TITLE TEXT | grab WINDOW | match WINDOW PNG | close WINDOW\n");
  return 2;
}
