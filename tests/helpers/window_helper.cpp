// SPDX-License-Identifier: MIT
// Helper of the window tests: shows a reference message box, and reads a window's pixels.
//   window_helper box TITLE TEXT   shows an error box through SDL, as a failing game does
//   window_helper grab WINDOW      prints the window's size and a hash of its pixels
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "box") == 0)
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, argv[2], argv[3], nullptr) == 0 ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "grab") == 0) return grab(argv[2]);
  std::fprintf(stderr, "usage: window_helper box TITLE TEXT | grab WINDOW\n");
  return 2;
}
