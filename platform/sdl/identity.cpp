// SPDX-License-Identifier: MIT
// The window back end's identity on the desktop: the window class and the icon the build cut out.
#include "identity.h"

#include <SDL.h>

#include <cstdint>

namespace pastolovina::sdl {

const char* const APP_ID = PASTOLOVINA_ID;
const char* const VERSION = PASTOLOVINA_VERSION;

// Generated at build time from a screenshot of the game (make_icon), as 0xAARRGGBB.
extern const std::uint32_t icon_pixels[16 * 16];

namespace {
// Each icon pixel becomes a square of this side: sharp where the desktop shows it at 64.
constexpr int ICON_SCALE = 4;
}  // namespace

void name_app() {
  SDL_SetHint(SDL_HINT_APP_NAME, APP_ID);
  // SDL 2.26's X11 driver takes the window class from this variable alone, not
  // from the app name; one the player set is left as it is.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", APP_ID, 0);
}

void set_icon(SDL_Window* window) {
  constexpr int n = 16 * ICON_SCALE;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  auto* px = static_cast<std::uint32_t*>(icon->pixels);
  const int pitch = icon->pitch / 4;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) px[y * pitch + x] = icon_pixels[(y / ICON_SCALE) * 16 + x / ICON_SCALE];
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace pastolovina::sdl
