// SPDX-License-Identifier: MIT
// Window back end: the pointer, the game's arrow painted into the picture or shown by the desktop as a colour cursor.
#include <SDL.h>

#include <algorithm>

#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/input/steering.h"
#include "platform/picture/pointer_arrow.h"
#include "probe.h"
#include "window_parts.h"

namespace pastolovina::sdl {

namespace {

using platform::arrow;
using platform::ARROW_H;
using platform::ARROW_W;

// The pointer is the desktop's own, showing the game's arrow at the window's
// scale, when the desktop can show a colour cursor; otherwise the back end
// paints the arrow into what it presents.
bool desktop_pointer = false;
SDL_Cursor* cursor = nullptr;
int cursor_scale = 0;

// What the window shows now, to tell whether a present would change anything.
pointer_look shown_pointer{false, 0, 0};
bool shown_painted = false;

// The desktop's pointer is where the mouse is; a pointer the keys or the pad
// moved is painted where the mouse driver has it, until the mouse moves.
bool desktop_shows() { return desktop_pointer && !platform::steering::steered(); }

char arrow_at(const pointer_look& p, int x, int y) {
  const int col = x - p.x, row = y - p.y;
  if (!p.shown || col < 0 || col >= ARROW_W || row < 0 || row >= ARROW_H) return '.';
  return arrow[row][col];
}

platform::box arrow_box(const pointer_look& p) {
  return {std::max(p.x, 0), std::max(p.y, 0), std::min(p.x + ARROW_W, SCREEN_W) - 1,
          std::min(p.y + ARROW_H, SCREEN_H) - 1};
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

}  // namespace

pointer_look current_pointer() {
  return {mouse_driver::pointer_visible(), mouse_driver::pointer_x(), mouse_driver::pointer_y()};
}

void pointer_opened() {
  desktop_pointer = probe::desktop_pointer(true);
  cursor_scale = 0;
  SDL_ShowCursor(SDL_DISABLE);
  shown_pointer = {false, 0, 0};
  shown_painted = false;
}

void pointer_closed(bool lost) {
  if (cursor && !lost) SDL_FreeCursor(cursor);
  cursor = nullptr, cursor_scale = 0;
}

bool pointer_painted() { return !desktop_shows(); }

bool pointer_changed() {
  const pointer_look now = current_pointer();
  if (pointer_painted() != shown_painted) return true;
  if (desktop_shows()) return now.shown != shown_pointer.shown;
  return !(now == shown_pointer);
}

// The desktop's pointer follows the driver's visibility, switched only when
// a present is made, so a hide, draw and show between two polls never shows.
// A desktop that refuses the colour cursor gets the painted arrow instead.
bool switch_desktop_pointer(bool shown, int scale) {
  if (!desktop_pointer) return true;
  if (cursor_scale != scale) {
    SDL_Cursor* c = make_cursor(scale);
    if (!c) {
      desktop_pointer = false;
      SDL_ShowCursor(SDL_DISABLE);
      return false;
    }
    SDL_SetCursor(c);
    if (cursor) SDL_FreeCursor(cursor);
    cursor = c, cursor_scale = scale;
  }
  const int wanted = shown && desktop_shows() ? SDL_ENABLE : SDL_DISABLE;
  if (SDL_ShowCursor(SDL_QUERY) != wanted) SDL_ShowCursor(wanted);
  return true;
}

// The painted arrow goes over the picture's colours of its rows.
void paint_arrow(const pointer_look& p, int y, int x1, int x2, std::uint8_t* colours) {
  if (!p.shown || desktop_shows() || y < p.y || y >= p.y + ARROW_H) return;
  for (int x = std::max(x1, p.x); x <= std::min(x2, p.x + ARROW_W - 1); ++x) {
    const char a = arrow_at(p, x, y);
    if (a != '.') colours[x - x1] = a == 'X' ? BLACK : WHITE;
  }
}

int arrow_boxes(const pointer_look& p, platform::box (&boxes)[2]) {
  int n = 0;
  const bool painted = pointer_painted();
  if (painted != shown_painted || (painted && !(p == shown_pointer))) {
    if (shown_painted && shown_pointer.shown) boxes[n++] = arrow_box(shown_pointer);
    if (painted && p.shown) boxes[n++] = arrow_box(p);
  }
  return n;
}

void pointer_presented(const pointer_look& p) {
  shown_pointer = p;
  shown_painted = pointer_painted();
}

}  // namespace pastolovina::sdl
