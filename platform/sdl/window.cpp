// SPDX-License-Identifier: MIT
// Window back end: the SDL window, and presenting the picture with the driver's pointer on a 60 Hz grid.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "identity.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "probe.h"
#include "services.h"

namespace pastolovina {

namespace {

constexpr const char* TITLE = "Pastolovina";
constexpr int ZOOM = 2;                // the opening size where the desktop has room
constexpr int DECORATION_ROOM = 40;    // title bar and frame the window manager adds
constexpr sdl::nanos FRAME = 1'000'000'000 / 60;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;

// The game's own pointer: an arrow with its hot spot at the tip (top left).
// 'X' is the black outline, 'o' the white body, '.' lets the picture through.
constexpr int ARROW_W = 11, ARROW_H = 17;
// clang-format off
constexpr const char* arrow[ARROW_H] = {
    "X..........",
    "XX.........",
    "XoX........",
    "XooX.......",
    "XoooX......",
    "XooooX.....",
    "XoooooX....",
    "XooooooX...",
    "XoooooooX..",
    "XooooooooX.",
    "XoooooXXXXX",
    "XooXooX....",
    "XoX.XooX...",
    "XX..XooX...",
    "X....XooX..",
    ".....XooX..",
    "......XX...",
};
// clang-format on

struct pointer_look {
  bool shown;
  int x, y;
  bool operator==(const pointer_look& o) const {
    return shown == o.shown && (!shown || (x == o.x && y == o.y));
  }
};

pointer_look current_pointer() {
  return {mouse_driver::pointer_visible(), mouse_driver::pointer_x(), mouse_driver::pointer_y()};
}

// What the window shows now, to tell whether a present would change anything.
std::uint64_t shown_picture = 0;
pointer_look shown_pointer{false, 0, 0};
bool damaged = true;
// The frame grid: the last grid point presented on and when that present was.
sdl::nanos grid = 0;
sdl::nanos last_present = -FRAME;

bool something_changed() {
  return damaged || shown_picture != platform::picture_version() || !(shown_pointer == current_pointer());
}

int opening_zoom() {
  SDL_Rect room;
  if (SDL_GetDisplayUsableBounds(0, &room) != 0) return 1;
  bool fits = room.w >= ZOOM * SCREEN_W && room.h >= ZOOM * SCREEN_H + DECORATION_ROOM;
  return fits ? ZOOM : 1;
}

std::uint32_t argb(int colour) { return 0xFF000000u | platform::vga_palette[colour & 15]; }

void draw_pointer(std::uint32_t* pixels, int pitch_px, const pointer_look& p) {
  for (int row = 0; row < ARROW_H; ++row) {
    int y = p.y + row;
    if (y < 0 || y >= SCREEN_H) continue;
    for (int col = 0; col < ARROW_W; ++col) {
      int x = p.x + col;
      char c = arrow[row][col];
      if (x < 0 || x >= SCREEN_W || c == '.') continue;
      pixels[y * pitch_px + x] = argb(c == 'X' ? BLACK : WHITE);
    }
  }
}

// The 4-bit picture goes straight into the streaming texture; the pointer
// is painted over it there, so the framebuffer never holds it.
bool fill_texture(const pointer_look& p) {
  void* raw = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &raw, &pitch) != 0) return false;
  std::uint32_t lut[16];
  for (int c = 0; c < 16; ++c) lut[c] = argb(c);
  auto* pixels = static_cast<std::uint32_t*>(raw);
  const int pitch_px = pitch / 4;
  const std::uint8_t* fb = platform::framebuffer();
  for (int y = 0; y < SCREEN_H; ++y) {
    std::uint32_t* out = pixels + y * pitch_px;
    const std::uint8_t* in = fb + y * SCREEN_W;
    for (int x = 0; x < SCREEN_W; ++x) out[x] = lut[in[x] & 15];
  }
  if (p.shown) draw_pointer(pixels, pitch_px, p);
  SDL_UnlockTexture(texture);
  return true;
}

void present() {
  const pointer_look p = current_pointer();
  shown_picture = platform::picture_version();
  shown_pointer = p;
  damaged = false;
  if (!fill_texture(p)) return;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  sdl::probe::presented(p.shown, p.x, p.y);
}

// Video drivers whose windows nobody sees. SDL falls back to them when no
// display can be reached, which would leave the game polling a screen that
// is not there.
bool invisible(const char* driver) {
  for (const char* name : {"offscreen", "dummy", "evdev"})
    if (std::strcmp(driver, name) == 0) return true;
  return false;
}

// A driver the user named in SDL_VIDEODRIVER is taken as it is; otherwise
// the first real display that answers, or the reasons why none did.
bool start_video(std::string& reason) {
  if (SDL_getenv("SDL_VIDEODRIVER")) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    reason = SDL_GetError();
    return false;
  }
  std::string why;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (invisible(driver)) continue;
    if (!why.empty()) why += "; ";
    // Probing Wayland without a compositor makes libwayland print its own complaint.
    if (std::strcmp(driver, "wayland") == 0 && !SDL_getenv("WAYLAND_DISPLAY")) {
      why += "wayland: WAYLAND_DISPLAY is not set";
      continue;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    why += SDL_GetError();
  }
  reason = "no display to open a window on (" + why + ")";
  return false;
}

bool fail(std::string& reason) {
  reason = SDL_GetError();
  sdl::close_window();
  return false;
}

}  // namespace

namespace sdl {

// Called by main before the program runs: whether a window could be opened.
bool display_available(std::string& reason) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const bool ok = start_video(reason);
  SDL_Quit();
  return ok;
}

bool open_window(std::string& reason) {
  // The back end catches SIGINT and SIGTERM itself, also in text mode.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A blocking present would stall the polling loop; the grid paces presents.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The first click into an inactive window counts, as it did on the PC.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Without the end-of-poll marker the wait for events really waits.
  SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
  name_app();
  if (!start_video(reason)) {
    SDL_Quit();
    return false;
  }
  const int zoom = opening_zoom();
  window = SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, zoom * SCREEN_W,
                            zoom * SCREEN_H, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return fail(reason);
  set_icon(window);
  SDL_SetWindowMinimumSize(window, SCREEN_W, SCREEN_H);
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return fail(reason);
  // Mouse events arrive in picture coordinates through the logical size.
  if (SDL_RenderSetLogicalSize(renderer, SCREEN_W, SCREEN_H) != 0) return fail(reason);
  SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SCREEN_W,
                              SCREEN_H);
  if (!texture) return fail(reason);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_ShowCursor(SDL_DISABLE);
  damaged = true;
  last_present = now() - FRAME;
  return true;
}

void close_window() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  texture = nullptr, renderer = nullptr, window = nullptr;
  reset_input();
  SDL_Quit();
}

bool window_open() { return window != nullptr; }

void damage() { damaged = true; }

void toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  damaged = true;
}

// At once when nothing was presented during the last frame; otherwise on
// the next point of the grid, which keeps absolute deadlines so that a late
// present does not push the following ones back.
nanos present_due(nanos t) {
  if (!window || !something_changed()) return NEVER;
  if (t - last_present >= FRAME) return t;
  return grid + FRAME;
}

void present_if_due(nanos t) {
  const nanos due = present_due(t);
  if (due > t) return;
  grid = t - last_present >= FRAME ? t : grid + FRAME;
  present();
  last_present = t;
}

}  // namespace sdl

namespace platform {

bool backend_open(std::string& reason) { return sdl::open_window(reason); }

void backend_close() { sdl::close_window(); }

bool backend_stroked_font_available() { return true; }

}  // namespace platform

}  // namespace pastolovina
