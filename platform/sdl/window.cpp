// SPDX-License-Identifier: MIT
// Window back end: the SDL window, and presenting the changed parts of the picture when the poll policy says.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "identity.h"
#include "replay_window.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/pointer_arrow.h"
#include "platform/poll_policy.h"
#include "probe.h"
#include "services.h"
#include "x11_scaled.h"

namespace pastolovina {

namespace {

constexpr const char* TITLE = "Pastolovina";
constexpr const char* REPLAY_TITLE = "Pastolovina (replay)";
// Rectangles one present sends: the picture's changes and the two places of the pointer.
constexpr int MAX_RECTS = platform::MAX_CHANGES + 2;

SDL_Window* window = nullptr;
// Where SDL offers no window surface (Wayland, unless the player asks for
// SDL's own texture framebuffer), the picture goes through a streaming
// texture of 640 x 480 that a renderer scales into the window.
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
SDL_PixelFormat* texture_format = nullptr;

using platform::arrow;
using platform::ARROW_H;
using platform::ARROW_W;

// Where the picture lies in the window: scaled by the largest whole factor
// that fits the window's pixels, centred, the rest black bars.
// A window smaller than the picture (a window manager that ignores the
// minimum size) shows it shrunk to fit, never cropped: scale 1 with the
// picture squeezed into fit_w x fit_h.
struct layout {
  int scale = 1, ox = 0, oy = 0;
  int w = 0, h = 0;        // the window in pixels
  double per_point = 1.0;  // pixels per window coordinate (high-density screens)
  bool shrunk = false;
  int fit_w = SCREEN_W, fit_h = SCREEN_H;
} view;

// The layout for a window of pw x ph pixels.
void layout_for(int pw, int ph) {
  int cw = 0, ch = 0;
  SDL_GetWindowSize(window, &cw, &ch);
  view.w = pw, view.h = ph;
  view.scale = std::max(1, std::min(pw / SCREEN_W, ph / SCREEN_H));
  view.shrunk = pw < SCREEN_W || ph < SCREEN_H;
  view.fit_w = SCREEN_W * view.scale, view.fit_h = SCREEN_H * view.scale;
  if (view.shrunk) {
    view.fit_w = std::max(1, std::min(pw, ph * SCREEN_W / SCREEN_H));
    view.fit_h = std::max(1, std::min(ph, pw * SCREEN_H / SCREEN_W));
  }
  view.ox = (pw - view.fit_w) / 2;
  view.oy = (ph - view.fit_h) / 2;
  view.per_point = cw > 0 ? static_cast<double>(pw) / cw : 1.0;
}

void measure_layout() {
  int pw = 0, ph = 0;
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  layout_for(pw, ph);
}

struct pointer_look {
  bool shown;
  int x, y;
  bool operator==(const pointer_look& o) const { return shown == o.shown && (!shown || (x == o.x && y == o.y)); }
};

pointer_look current_pointer() {
  return {mouse_driver::pointer_visible(), mouse_driver::pointer_x(), mouse_driver::pointer_y()};
}

// The pointer is the desktop's own, showing the game's arrow at the window's
// scale, when the desktop can show a colour cursor; otherwise the back end
// paints the arrow into what it presents.
bool desktop_pointer = false;
SDL_Cursor* cursor = nullptr;
int cursor_scale = 0;

// What the window shows now, to tell whether a present would change anything.
pointer_look shown_pointer{false, 0, 0};
bool damaged = true;

bool pointer_changed() {
  const pointer_look now = current_pointer();
  if (desktop_pointer) return now.shown != shown_pointer.shown;
  return !(now == shown_pointer);
}

bool something_changed() { return damaged || platform::picture_changed() || pointer_changed(); }

char arrow_at(const pointer_look& p, int x, int y) {
  const int col = x - p.x, row = y - p.y;
  if (!p.shown || col < 0 || col >= ARROW_W || row < 0 || row >= ARROW_H) return '.';
  return arrow[row][col];
}

platform::box arrow_box(const pointer_look& p) {
  return {std::max(p.x, 0), std::max(p.y, 0), std::min(p.x + ARROW_W, SCREEN_W) - 1,
          std::min(p.y + ARROW_H, SCREEN_H) - 1};
}

// Pixels to convert the picture into: the window surface, with the picture
// at the window's scale and place, or a locked part of the texture, which
// holds the picture at scale 1 (ox, oy: where the picture's origin lies
// relative to the pixels given).
struct target {
  std::uint8_t* pixels;
  int pitch;
  const SDL_PixelFormat* format;
  int w, h;
  int scale, ox, oy;
};

target surface_target(SDL_Surface* surface) {
  return {static_cast<std::uint8_t*>(surface->pixels),
          surface->pitch,
          surface->format,
          surface->w,
          surface->h,
          view.scale,
          view.ox,
          view.oy};
}

// Converts the box of the picture (and the painted pointer over it) into the
// target's pixel format, each picture pixel a scale x scale block.
// Returns false when none of the box lies inside the target (a window
// smaller than the picture shows only the part that fits).
bool convert(const target& t, platform::box b, const pointer_look& p, SDL_Rect& out) {
  const int s = t.scale, bpp = t.format->BytesPerPixel;
  auto first_inside = [s](int o) { return o >= 0 ? 0 : (-o + s - 1) / s; };
  b.x1 = std::max(b.x1, first_inside(t.ox)), b.y1 = std::max(b.y1, first_inside(t.oy));
  b.x2 = std::min(b.x2, (t.w - t.ox) / s - 1), b.y2 = std::min(b.y2, (t.h - t.oy) / s - 1);
  if (b.x1 > b.x2 || b.y1 > b.y2) return false;
  Uint32 lut[16];
  for (int c = 0; c < 16; ++c) {
    const std::uint32_t rgb = platform::vga_palette[c];
    lut[c] = SDL_MapRGB(t.format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  const std::uint8_t* fb = platform::framebuffer();
  std::uint8_t* pixels = t.pixels;
  const int row_bytes = (b.x2 - b.x1 + 1) * s * bpp;
  std::uint8_t colours[SCREEN_W];
  for (int y = b.y1; y <= b.y2; ++y) {
    const int n = b.x2 - b.x1 + 1;
    std::memcpy(colours, fb + y * SCREEN_W + b.x1, n);
    // The painted arrow goes over the picture's colours of its rows.
    if (p.shown && !desktop_pointer && y >= p.y && y < p.y + ARROW_H)
      for (int x = std::max(b.x1, p.x); x <= std::min(b.x2, p.x + ARROW_W - 1); ++x) {
        const char a = arrow_at(p, x, y);
        if (a != '.') colours[x - b.x1] = a == 'X' ? BLACK : WHITE;
      }
    std::uint8_t* dst = pixels + (t.oy + y * s) * t.pitch + (t.ox + b.x1 * s) * bpp;
    if (bpp == 4) {
      auto* o = reinterpret_cast<Uint32*>(dst);
      for (int i = 0; i < n; ++i) {
        const Uint32 v = lut[colours[i] & 15];
        for (int k = 0; k < s; ++k) *o++ = v;
      }
    } else {
      std::uint8_t* o = dst;
      for (int i = 0; i < n; ++i) {
        const Uint32 v = lut[colours[i] & 15];
        for (int k = 0; k < s; ++k, o += bpp) std::memcpy(o, &v, bpp);  // little-endian byte order
      }
    }
    for (int k = 1; k < s; ++k) std::memcpy(dst + k * t.pitch, dst, row_bytes);
  }
  out = {t.ox + b.x1 * s, t.oy + b.y1 * s, (b.x2 - b.x1 + 1) * s, (b.y2 - b.y1 + 1) * s};
  return true;
}

// The game's arrow as a colour cursor at the window's scale.
SDL_Cursor* make_cursor(int s) {
  SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, ARROW_W * s, ARROW_H * s, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!img) return nullptr;
  for (int y = 0; y < img->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(img->pixels) + y * img->pitch);
    for (int x = 0; x < img->w; ++x) {
      const char a = arrow[y / s][x / s];
      row[x] = a == '.' ? 0x00000000u : a == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
  SDL_Cursor* c = SDL_CreateColorCursor(img, 0, 0);
  SDL_FreeSurface(img);
  return c;
}

// The desktop's pointer follows the driver's visibility, switched only when
// a present is made, so a hide, draw and show between two polls never shows.
// A desktop that refuses the colour cursor gets the painted arrow instead.
void switch_desktop_pointer(bool shown) {
  if (!desktop_pointer) return;
  if (cursor_scale != view.scale) {
    SDL_Cursor* c = make_cursor(view.scale);
    if (!c) {
      desktop_pointer = false;
      SDL_ShowCursor(SDL_DISABLE);
      damaged = true;
      return;
    }
    SDL_SetCursor(c);
    if (cursor) SDL_FreeCursor(cursor);
    cursor = c, cursor_scale = view.scale;
  }
  const int wanted = shown ? SDL_ENABLE : SDL_DISABLE;
  if (SDL_ShowCursor(SDL_QUERY) != wanted) SDL_ShowCursor(wanted);
}

// The whole picture squeezed into a window smaller than it, pixel by
// nearest pixel; the surface must hold fit_w x fit_h.
void convert_shrunk(SDL_Surface* surface, const pointer_look& p) {
  if (surface->w < view.ox + view.fit_w || surface->h < view.oy + view.fit_h) return;
  const int bpp = surface->format->BytesPerPixel;
  const std::uint8_t* fb = platform::framebuffer();
  const bool pointer_here = p.shown && !desktop_pointer;
  Uint32 lut[16];
  for (int c = 0; c < 16; ++c) {
    const std::uint32_t rgb = platform::vga_palette[c];
    lut[c] = SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  for (int dy = 0; dy < view.fit_h; ++dy) {
    const int y = dy * SCREEN_H / view.fit_h;
    std::uint8_t* o = static_cast<std::uint8_t*>(surface->pixels) + (view.oy + dy) * surface->pitch + view.ox * bpp;
    for (int dx = 0; dx < view.fit_w; ++dx, o += bpp) {
      const int x = dx * SCREEN_W / view.fit_w;
      std::uint8_t c = fb[y * SCREEN_W + x] & 15;
      const char a = pointer_here ? arrow_at(p, x, y) : '.';
      if (a != '.') c = a == 'X' ? BLACK : WHITE;
      std::memcpy(o, &lut[c], bpp);  // little-endian byte order
    }
  }
}

// The black bars around the picture in a window of w x h pixels.
void bars_around(int w, int h, SDL_Rect (&bars)[4]) {
  const int pw = SCREEN_W * view.scale, ph = SCREEN_H * view.scale;
  bars[0] = {0, 0, w, view.oy};
  bars[1] = {0, view.oy + ph, w, h - view.oy - ph};
  bars[2] = {0, view.oy, view.ox, ph};
  bars[3] = {view.ox + pw, view.oy, w - view.ox - pw, ph};
}

// After a resize, an expose or a full-screen switch: the bars and the whole picture.
void present_all(SDL_Surface* surface, const pointer_look& p) {
  SDL_Rect bars[4];
  bars_around(surface->w, surface->h, bars);
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
  SDL_Rect r;
  if (view.shrunk)
    convert_shrunk(surface, p);
  else
    convert(surface_target(surface), {0, 0, SCREEN_W - 1, SCREEN_H - 1}, p, r);
  platform::take_changes();
  SDL_UpdateWindowSurface(window);
}

// The boxes a present sends: the picture's changes, and the old and the new
// place of a painted arrow (the pixels under the old one come back from the picture).
int boxes_to_send(const pointer_look& p, bool whole, platform::box (&boxes)[MAX_RECTS]) {
  const platform::changes c = platform::take_changes();
  if (whole) {
    boxes[0] = {0, 0, SCREEN_W - 1, SCREEN_H - 1};
    return 1;
  }
  int n = 0;
  for (int i = 0; i < c.count; ++i) boxes[n++] = c.boxes[i];
  if (!desktop_pointer && !(p == shown_pointer)) {
    if (shown_pointer.shown) boxes[n++] = arrow_box(shown_pointer);
    if (p.shown) boxes[n++] = arrow_box(p);
  }
  return n;
}

void present_changes(SDL_Surface* surface, const pointer_look& p) {
  platform::box boxes[MAX_RECTS];
  const int count = boxes_to_send(p, false, boxes);
  const target t = surface_target(surface);
  SDL_Rect rects[MAX_RECTS];
  int n = 0;
  for (int i = 0; i < count; ++i) n += convert(t, boxes[i], p, rects[n]);
  if (n > 0) SDL_UpdateWindowSurfaceRects(window, rects, n);
}

// On a server without shared memory: the boxes are converted at scale 1
// and sent so, and the server scales them into the window.
bool scaled_way() { return sdl::scaled_active() && !view.shrunk && view.scale > 1; }

void present_scaled(const pointer_look& p, bool whole) {
  platform::box boxes[MAX_RECTS];
  const int count = boxes_to_send(p, whole, boxes);
  const sdl::scaled_pixels to = sdl::scaled_picture();
  const target t{to.pixels, to.pitch, to.format, SCREEN_W, SCREEN_H, 1, 0, 0};
  SDL_Rect parts[MAX_RECTS];
  int n = 0;
  for (int i = 0; i < count; ++i) n += convert(t, boxes[i], p, parts[n]);
  if (whole) {
    SDL_Rect bars[4];
    bars_around(view.w, view.h, bars);
    sdl::scaled_black(bars, 4);
  }
  if (n == 0 && !whole) return;
  sdl::scaled_send(parts, n, view.scale, view.ox, view.oy);
  sdl::scaled_done();
}

// Through the texture: each box is converted into its own locked part of
// the texture (so only that part is uploaded), then the renderer draws the
// bars and the picture, scaled or shrunk, and presents the whole window.
void present_through_texture(const pointer_look& p, bool whole) {
  platform::box boxes[MAX_RECTS];
  const int count = boxes_to_send(p, whole, boxes);
  for (int i = 0; i < count; ++i) {
    const platform::box& b = boxes[i];
    const SDL_Rect part{b.x1, b.y1, b.x2 - b.x1 + 1, b.y2 - b.y1 + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (part.w <= 0 || part.h <= 0 || SDL_LockTexture(texture, &part, &pixels, &pitch) != 0) continue;
    const target t{static_cast<std::uint8_t*>(pixels), pitch, texture_format, part.w, part.h, 1, -part.x, -part.y};
    SDL_Rect done;
    convert(t, b, p, done);
    SDL_UnlockTexture(texture);
  }
  if (count == 0 && !whole) return;
  const SDL_Rect picture{view.ox, view.oy, view.fit_w, view.fit_h};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &picture);
  SDL_RenderPresent(renderer);
}

void present() {
  sdl::probe::present_began();
  const pointer_look p = current_pointer();
  const bool whole = damaged;
  if (damaged) measure_layout();
  switch_desktop_pointer(p.shown);
  if (renderer) {
    int pw = 0, ph = 0;
    // A size that changed after the last resize event was taken in.
    if (SDL_GetRendererOutputSize(renderer, &pw, &ph) == 0 && (pw != view.w || ph != view.h)) {
      layout_for(pw, ph);
      damaged = true;
    }
    present_through_texture(p, damaged);
    damaged = false;
    shown_pointer = p;
    sdl::probe::presented(p.shown && !desktop_pointer, p.x, p.y, whole);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  // A size that changed after the last resize event was taken in.
  if (surface && (surface->w != view.w || surface->h != view.h)) {
    layout_for(surface->w, surface->h);
    damaged = true;
  }
  if (surface && SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (!surface) {
    damaged = true;
  } else if (scaled_way()) {
    present_scaled(p, damaged);
    damaged = false;
  } else if (damaged || view.shrunk) {
    damaged = false;
    present_all(surface, p);
  } else {
    present_changes(surface, p);
  }
  if (surface && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  shown_pointer = p;
  sdl::probe::presented(p.shown && !desktop_pointer, p.x, p.y, whole);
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

// The hints SDL reads when video starts or the window is made.
void prepare_video() {
  // The back end catches the signals itself, also in text mode.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // On X11 the window surface is a shared-memory image the X server reads
  // directly: no OpenGL, no renderer threads, no probing window at start-up.
  // The player's environment may still ask for the other way.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The first click into an inactive window counts, as it did on the PC.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Without the end-of-poll marker the wait for events really waits.
  SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
  sdl::name_app();
}

bool fail(std::string& reason) {
  reason = SDL_GetError();
  sdl::close_window();
  return false;
}

// What the texture way made, gone with the window.
void free_texture_way(bool lost) {
  if (!lost) {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
  }
  if (texture_format) SDL_FreeFormat(texture_format);
  texture = nullptr, renderer = nullptr, texture_format = nullptr;
}

SDL_Window* make_window(const sdl::window_plan& plan, Uint32 flags) {
  SDL_Window* w = SDL_CreateWindow(sdl::replay_prepared() ? REPLAY_TITLE : TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, plan.w, plan.h, flags);
  if (w) {
    sdl::window_created(w);
    sdl::set_icon(w);
  }
  return w;
}

// The one window, made with the flags it keeps: nothing later may need
// another kind of window (a renderer asking for OpenGL would replace it).
// Which way the picture goes is what SDL reports for the window, made
// hidden first: its window surface where it has one (X11's shared-memory
// image, or SDL's texture framebuffer when the player asks for it),
// otherwise (Wayland) a renderer, for which the hidden window, never shown,
// is made again as an OpenGL window.
SDL_Window* create_window() {
  // The window's class and icon are set here, around its creation.
  const sdl::window_plan plan = sdl::plan_window();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (plan.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A player may ask for SDL's texture framebuffer: then SDL presents the
  // surface through an OpenGL texture, which needs an OpenGL window from the start.
  const char* accel = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (accel && std::strcmp(accel, "0") != 0 && SDL_strcasecmp(accel, "false") != 0 &&
      SDL_strcasecmp(accel, "software") != 0)
    flags |= SDL_WINDOW_OPENGL;
  SDL_Window* w = make_window(plan, flags | SDL_WINDOW_HIDDEN);
  if (!w) return nullptr;
  if (SDL_GetWindowSurface(w)) {
    SDL_ShowWindow(w);
    return w;
  }
  if (!(flags & SDL_WINDOW_OPENGL)) {
    SDL_DestroyWindow(w);
    w = make_window(plan, flags | SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return nullptr;
  }
  // Scaled pixel by pixel, and presented at once rather than at the display's refresh.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  renderer = SDL_CreateRenderer(w, -1, 0);
  if (renderer)
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H);
  if (texture) texture_format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  if (texture_format) {
    SDL_ShowWindow(w);
    return w;
  }
  const std::string why = SDL_GetError();
  free_texture_way(false);
  SDL_DestroyWindow(w);
  SDL_SetError("%s", why.c_str());
  return nullptr;
}

}  // namespace

namespace sdl {

// Called by main before the program runs: whether a window could be opened.
// The display found stays connected for the window, so the game does not pay
// for a second start of the video driver when graphics begin.
bool display_available(std::string& reason) {
  prepare_video();
  if (start_video(reason)) return true;
  SDL_Quit();
  return false;
}

bool open_window(std::string& reason) {
  prepare_video();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && !start_video(reason)) {
    SDL_Quit();
    return false;
  }
  signal_wakeups(true);
  prepare_display_watch();
  window = create_window();
  if (!window) return fail(reason);
  watch_display(window);
  if (!renderer) scaled_open(window, SCREEN_W, SCREEN_H);
  measure_layout();
  desktop_pointer = probe::desktop_pointer(true);
  cursor_scale = 0;
  SDL_ShowCursor(SDL_DISABLE);
  shown_pointer = {false, 0, 0};
  damaged = true;
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  take_start_state(wx, wy);
  return true;
}

void close_window() {
  const bool lost = display_lost();
  signal_wakeups(false);
  if (window) keep_window_state(window);
  scaled_close(lost);
  watch_text_screen();
  unwatch_display();
  if (lost) {
    // Nothing more goes to a lost display: SDL_Quit would close the
    // connection through Xlib, and Xlib ends the process when that fails.
    free_texture_way(true);
    window = nullptr, cursor = nullptr, cursor_scale = 0;
    reset_input();
    return;
  }
  free_texture_way(false);
  if (window) {
    // A wait for events that ended by its timeout leaves SDL's note of the
    // window to wake; an event added while the window goes would then be
    // sent to a window that is gone, and Xlib ends the process for that.
    // A wait that finds an event clears the note.
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
    SDL_WaitEventTimeout(&e, 1);
    SDL_DestroyWindow(window);
  }
  if (cursor) SDL_FreeCursor(cursor);
  window = nullptr, cursor = nullptr, cursor_scale = 0;
  reset_input();
  SDL_Quit();
}

bool window_open() { return window != nullptr && !display_lost(); }

// Decorations a client draws itself (libdecor on Wayland) show only with the
// window surface's next commit, which is a present: after a configure (seen
// as a move) or a change of focus, a window drawn through the texture
// presents whole once more, or its title bar may never appear.
void window_state_changed() {
  if (renderer) damaged = true;
}

void damage() {
  damaged = true;
  if (window) measure_layout();
}

void to_picture(int wx, int wy, int& x, int& y) {
  const double px = wx * view.per_point - view.ox, py = wy * view.per_point - view.oy;
  x = static_cast<int>(std::floor(px * SCREEN_W / view.fit_w));
  y = static_cast<int>(std::floor(py * SCREEN_H / view.fit_h));
}

void toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  damage();
}

bool picture_unshown() { return window_open() && something_changed(); }

// The poll policy decides.
nanos present_due(nanos t) { return policy().present_due(t, picture_unshown()); }

void present_if_due(nanos t) {
  if (present_due(t) > t) return;
  present();
  policy().presented(t);
}

}  // namespace sdl

namespace platform {

bool backend_open(std::string& reason) { return sdl::open_window(reason); }

void backend_close() { sdl::close_window(); }

bool backend_stroked_font_available() { return true; }

}  // namespace platform

}  // namespace pastolovina
