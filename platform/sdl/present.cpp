// SPDX-License-Identifier: MIT
// Window back end: where the picture lies in the window, its conversion into the window's pixels, and the presents the poll policy asks for.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics.h"
#include "platform/driver/poll_policy.h"
#include "probe.h"
#include "services.h"
#include "window_parts.h"
#include "x11_scaled.h"

namespace pastolovina::sdl {

namespace {

// Rectangles one present sends: the picture's changes and the two places of the pointer.
constexpr int MAX_RECTS = platform::MAX_CHANGES + 2;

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

// Whether the window must be presented whole: its contents were lost or its size changed.
bool damaged = true;

// The layout for a window of pw x ph pixels.
void layout_for(int pw, int ph) {
  int cw = 0, ch = 0;
  SDL_GetWindowSize(current_window().window, &cw, &ch);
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
  SDL_GetWindowSizeInPixels(current_window().window, &pw, &ph);
  layout_for(pw, ph);
}

bool something_changed() { return damaged || platform::picture_changed() || pointer_changed(); }

// The 16 colours in a pixel format.
void map_palette(const SDL_PixelFormat* format, Uint32 (&lut)[16]) {
  for (int c = 0; c < 16; ++c) {
    const std::uint32_t rgb = platform::vga_palette[c];
    lut[c] = SDL_MapRGB(format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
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
  map_palette(t.format, lut);
  const std::uint8_t* fb = platform::framebuffer();
  std::uint8_t* pixels = t.pixels;
  const int row_bytes = (b.x2 - b.x1 + 1) * s * bpp;
  std::uint8_t colours[SCREEN_W];
  for (int y = b.y1; y <= b.y2; ++y) {
    const int n = b.x2 - b.x1 + 1;
    std::memcpy(colours, fb + y * SCREEN_W + b.x1, n);
    paint_arrow(p, y, b.x1, b.x2, colours);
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

// The whole picture squeezed into a window smaller than it, pixel by
// nearest pixel; the surface must hold fit_w x fit_h.
void convert_shrunk(SDL_Surface* surface, const pointer_look& p) {
  if (surface->w < view.ox + view.fit_w || surface->h < view.oy + view.fit_h) return;
  const int bpp = surface->format->BytesPerPixel;
  const std::uint8_t* fb = platform::framebuffer();
  Uint32 lut[16];
  map_palette(surface->format, lut);
  std::uint8_t colours[SCREEN_W];
  for (int dy = 0; dy < view.fit_h; ++dy) {
    const int y = dy * SCREEN_H / view.fit_h;
    std::memcpy(colours, fb + y * SCREEN_W, SCREEN_W);
    paint_arrow(p, y, 0, SCREEN_W - 1, colours);
    std::uint8_t* o = static_cast<std::uint8_t*>(surface->pixels) + (view.oy + dy) * surface->pitch + view.ox * bpp;
    for (int dx = 0; dx < view.fit_w; ++dx, o += bpp) {
      const int x = dx * SCREEN_W / view.fit_w;
      std::memcpy(o, &lut[colours[x] & 15], bpp);  // little-endian byte order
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
  SDL_UpdateWindowSurface(current_window().window);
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
  platform::box arrow[2];
  const int a = arrow_boxes(p, arrow);
  for (int i = 0; i < a; ++i) boxes[n++] = arrow[i];
  return n;
}

void present_changes(SDL_Surface* surface, const pointer_look& p) {
  platform::box boxes[MAX_RECTS];
  const int count = boxes_to_send(p, false, boxes);
  const target t = surface_target(surface);
  SDL_Rect rects[MAX_RECTS];
  int n = 0;
  for (int i = 0; i < count; ++i) n += convert(t, boxes[i], p, rects[n]);
  if (n > 0) SDL_UpdateWindowSurfaceRects(current_window().window, rects, n);
}

// On a server without shared memory: the boxes are converted at scale 1
// and sent so, and the server scales them into the window.
bool scaled_way() { return scaled_active() && !view.shrunk && view.scale > 1; }

void present_scaled(const pointer_look& p, bool whole) {
  platform::box boxes[MAX_RECTS];
  const int count = boxes_to_send(p, whole, boxes);
  const scaled_pixels to = scaled_picture();
  const target t{to.pixels, to.pitch, to.format, SCREEN_W, SCREEN_H, 1, 0, 0};
  SDL_Rect parts[MAX_RECTS];
  int n = 0;
  for (int i = 0; i < count; ++i) n += convert(t, boxes[i], p, parts[n]);
  if (whole) {
    SDL_Rect bars[4];
    bars_around(view.w, view.h, bars);
    scaled_black(bars, 4);
  }
  if (n == 0 && !whole) return;
  scaled_send(parts, n, view.scale, view.ox, view.oy);
  scaled_done();
}

// Through the texture: each box is converted into its own locked part of
// the texture (so only that part is uploaded), then the renderer draws the
// bars and the picture, scaled or shrunk, and presents the whole window.
void present_through_texture(const pointer_look& p, bool whole) {
  const window_parts& w = current_window();
  platform::box boxes[MAX_RECTS];
  const int count = boxes_to_send(p, whole, boxes);
  for (int i = 0; i < count; ++i) {
    const platform::box& b = boxes[i];
    const SDL_Rect part{b.x1, b.y1, b.x2 - b.x1 + 1, b.y2 - b.y1 + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (part.w <= 0 || part.h <= 0 || SDL_LockTexture(w.texture, &part, &pixels, &pitch) != 0) continue;
    const target t{static_cast<std::uint8_t*>(pixels), pitch, w.texture_format, part.w, part.h, 1, -part.x, -part.y};
    SDL_Rect done;
    convert(t, b, p, done);
    SDL_UnlockTexture(w.texture);
  }
  if (count == 0 && !whole) return;
  const SDL_Rect picture{view.ox, view.oy, view.fit_w, view.fit_h};
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, nullptr, &picture);
  SDL_RenderPresent(w.renderer);
}

// Through the renderer, which reports the size it draws at.
void present_rendered(const pointer_look& p) {
  int pw = 0, ph = 0;
  // A size that changed after the last resize event was taken in.
  if (SDL_GetRendererOutputSize(current_window().renderer, &pw, &ph) == 0 && (pw != view.w || ph != view.h)) {
    layout_for(pw, ph);
    damaged = true;
  }
  present_through_texture(p, damaged);
  damaged = false;
}

// Into the window surface: whole, the changed boxes alone, or through the X server's scaling.
void present_to_surface(const pointer_look& p) {
  SDL_Surface* surface = SDL_GetWindowSurface(current_window().window);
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
}

void present() {
  probe::present_began();
  const pointer_look p = current_pointer();
  const bool whole = damaged;
  if (damaged) measure_layout();
  if (!switch_desktop_pointer(p.shown, view.scale)) damaged = true;
  if (current_window().renderer)
    present_rendered(p);
  else
    present_to_surface(p);
  pointer_presented(p);
  probe::presented(p.shown && pointer_painted(), p.x, p.y, whole);
}

}  // namespace

// Decorations a client draws itself (libdecor on Wayland) show only with the
// window surface's next commit, which is a present: after a configure (seen
// as a move) or a change of focus, a window drawn through the texture
// presents whole once more, or its title bar may never appear.
void window_state_changed() {
  if (current_window().renderer) damaged = true;
}

void damage() {
  damaged = true;
  if (current_window().window) measure_layout();
}

void to_picture(int wx, int wy, int& x, int& y) {
  const double px = wx * view.per_point - view.ox, py = wy * view.per_point - view.oy;
  x = static_cast<int>(std::floor(px * SCREEN_W / view.fit_w));
  y = static_cast<int>(std::floor(py * SCREEN_H / view.fit_h));
}

bool picture_unshown() { return window_open() && something_changed(); }

// The poll policy decides.
nanos present_due(nanos t) { return policy().present_due(t, picture_unshown()); }

void present_if_due(nanos t) {
  if (present_due(t) > t) return;
  present();
  policy().presented(t);
}

}  // namespace pastolovina::sdl
