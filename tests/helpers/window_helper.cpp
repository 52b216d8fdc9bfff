// SPDX-License-Identifier: MIT
// Helper of the window tests: shows a reference message box, and reads a window's pixels.
//   window_helper box TITLE TEXT   shows an error box through SDL, as a failing game does
//   window_helper grab WINDOW      prints the window's size and a hash of its pixels
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int grab(const char* id) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  const Window w = std::strtoul(id, nullptr, 0);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a)) return 1;
  XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!img) return 1;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the pixels
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(img, x, y) & 0xFFFFFF;
      for (int i = 0; i < 3; ++i) hash = (hash ^ ((p >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
  std::printf("%dx%d %016llx\n", a.width, a.height, static_cast<unsigned long long>(hash));
  XDestroyImage(img);
  XCloseDisplay(d);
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
