// SPDX-License-Identifier: MIT
// The picture and its drawing calls, shared by the three back ends (window, headless runner, page): pixel-exact,
// clipped, no allocation.
#include "platform/graphics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/input/screen_targets.h"
#include "platform/picture/stroked.h"

namespace pastolovina {

namespace platform {
extern const unsigned char font8x8[256][8];

const std::uint32_t vga_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
}  // namespace platform

namespace {

std::uint8_t picture[SCREEN_H][SCREEN_W];
std::uint64_t version = 0;
bool open = false;
platform::changes record;

// Two boxes merge when their union covers at most this many pixels more
// than the two do: neighbouring cells and the lines of one button become one
// box, while a change far from another stays apart.
constexpr long MERGE_SLACK = 32 * 32;

long area(const platform::box& b) { return long(b.x2 - b.x1 + 1) * (b.y2 - b.y1 + 1); }

platform::box unite(const platform::box& a, const platform::box& b) {
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

bool inside(const platform::box& a, const platform::box& b) {
  return a.x1 >= b.x1 && a.y1 >= b.y1 && a.x2 <= b.x2 && a.y2 <= b.y2;
}

// Widens the record by the box (x1, y1)-(x2, y2), corners in any order.
void touched(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  platform::box b{std::max(x1, 0), std::max(y1, 0), std::min(x2, SCREEN_W - 1), std::min(y2, SCREEN_H - 1)};
  if (b.x1 > b.x2 || b.y1 > b.y2) return;
  // Most drawing lands inside a box already recorded (a board being redrawn
  // cell by cell grows one box): nothing to widen.
  for (int i = 0; i < record.count; ++i)
    if (inside(b, record.boxes[i])) return;
  for (;;) {
    int best = -1;
    long best_growth = 0;
    for (int i = 0; i < record.count; ++i) {
      const long growth = area(unite(record.boxes[i], b)) - area(record.boxes[i]) - area(b);
      if (best < 0 || growth < best_growth) best = i, best_growth = growth;
    }
    if (best < 0 || (best_growth > MERGE_SLACK && record.count < platform::MAX_CHANGES)) {
      record.boxes[record.count++] = b;
      return;
    }
    // The union may now meet another box: take it out and add it again.
    b = unite(record.boxes[best], b);
    record.boxes[best] = record.boxes[--record.count];
  }
}

std::uint8_t draw_colour = WHITE;
std::uint8_t fill_colour = WHITE;
int font = DEFAULT_FONT;
int font_size = 1;
int cp_x = 0, cp_y = 0;

// Stroked font metrics, in font units: the row that top-justified text
// starts at, and the magnification of each character size.
constexpr int STROKED_TOP = -16;
constexpr double stroked_scale[11] = {0.6, 0.6, 0.7, 0.85, 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

inline void put(int x, int y, std::uint8_t c) {
  if (static_cast<unsigned>(x) < SCREEN_W && static_cast<unsigned>(y) < SCREEN_H) picture[y][x] = c;
}

// A row of the picture from x1 to x2 (in either order), clipped.
void plain_row(int x1, int x2, int y, std::uint8_t c) {
  if (static_cast<unsigned>(y) >= SCREEN_H) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0), x2 = std::min(x2, SCREEN_W - 1);
  if (x1 <= x2) std::memset(&picture[y][x1], c, x2 - x1 + 1);
}

void plain_line(int x1, int y1, int x2, int y2, std::uint8_t c) {
  // The bevels of cells and buttons are rows and columns: no stepping needed.
  if (y1 == y2) return plain_row(x1, x2, y1, c);
  if (x1 == x2) {
    if (static_cast<unsigned>(x1) >= SCREEN_W) return;
    if (y1 > y2) std::swap(y1, y2);
    for (int y = std::max(y1, 0); y <= std::min(y2, SCREEN_H - 1); ++y) picture[y][x1] = c;
    return;
  }
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    put(x1, y1, c);
    if (x1 == x2 && y1 == y2) return;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

int glyph_index(unsigned char ch) { return (ch < 32 || ch > 126) ? 0 : ch - 32; }

double stroked_advance(unsigned char ch) {
  const platform::stroked_glyph& g = platform::stroked_glyphs[glyph_index(ch)];
  return (g.right - g.left) * stroked_scale[font_size];
}

// Draws one stroked character and widens the box (bx1, by1)-(bx2, by2) by its points.
void stroked_char(double x, int y, unsigned char ch, int& bx1, int& by1, int& bx2, int& by2) {
  const platform::stroked_glyph& g = platform::stroked_glyphs[glyph_index(ch)];
  const double f = stroked_scale[font_size];
  bool pen_down = false;
  int lx = 0, ly = 0;
  for (unsigned i = 0; i < g.count; ++i) {
    const platform::stroked_point& p = platform::stroked_points[g.first + i];
    if (p.x == platform::STROKED_PEN_UP) {
      pen_down = false;
      continue;
    }
    int px = static_cast<int>(std::lround(x + (p.x - g.left) * f));
    int py = y + static_cast<int>(std::lround((p.y - STROKED_TOP) * f));
    bx1 = std::min(bx1, px), by1 = std::min(by1, py), bx2 = std::max(bx2, px), by2 = std::max(by2, py);
    if (pen_down) plain_line(lx, ly, px, py, draw_colour);
    lx = px, ly = py, pen_down = true;
  }
}

void bitmap_char(int x, int y, unsigned char ch) {
  for (int r = 0; r < 8; ++r) {
    unsigned bits = platform::font8x8[ch][r];
    for (int c = 0; c < 8; ++c)
      if (bits & (0x80u >> c))
        for (int i = 0; i < font_size; ++i)
          for (int j = 0; j < font_size; ++j) put(x + c * font_size + j, y + r * font_size + i, draw_colour);
  }
}

// Draws text with its top-left corner at (x, y); returns the width drawn.
int draw_text(int x, int y, const char* text) {
  ++version;
  if (font == COMPLEX_FONT) {
    double pen = x;
    int bx1 = INT_MAX, by1 = INT_MAX, bx2 = INT_MIN, by2 = INT_MIN;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
      stroked_char(pen, y, *p, bx1, by1, bx2, by2);
      pen += stroked_advance(*p);
    }
    if (bx1 <= bx2) touched(bx1, by1, bx2, by2);
    return static_cast<int>(std::lround(pen - x));
  }
  int n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p, ++n)
    bitmap_char(x + n * 8 * font_size, y, *p);
  if (n > 0) touched(x, y, x + n * 8 * font_size - 1, y + 8 * font_size - 1);
  return n * 8 * font_size;
}

}  // namespace

// Changed from the original: No screen. A screen that cannot be opened ends
// the process with one line and status 1, where graphics errors went unexamined.
void initgraph(int* driver, int* mode, const char*) {
  std::string reason;
  if (!platform::backend_open(reason)) {
    std::fprintf(stderr, "pastolovina: cannot start graphics: %s\n", reason.c_str());
    std::fflush(stdout);
    std::_Exit(1);
  }
  open = true;
  platform::forget_targets();
  if (driver) *driver = 9;  // VGA
  if (mode) *mode = 2;      // 640 x 480, 16 colours
  draw_colour = fill_colour = WHITE;
  font = DEFAULT_FONT, font_size = 1;
  cp_x = cp_y = 0;
  for (auto& row : picture)
    for (auto& p : row) p = BLACK;
  ++version;
  touched(0, 0, SCREEN_W - 1, SCREEN_H - 1);
}

void closegraph() {
  if (!open) return;
  open = false;
  platform::forget_targets();
  platform::backend_close();
}

void setcolor(int colour) { draw_colour = static_cast<std::uint8_t>(colour & 15); }

void setfillstyle(int, int colour) { fill_colour = static_cast<std::uint8_t>(colour & 15); }

void settextstyle(int f, int, int size) {
  bool stroked_ok = f == COMPLEX_FONT && platform::backend_stroked_font_available();
  if (f == DEFAULT_FONT || stroked_ok) {
    font = f;
    font_size = size < 1 ? 1 : (size > 10 ? 10 : size);
  } else {
    font = DEFAULT_FONT;
    font_size = 1;
  }
}

void bar(int x1, int y1, int x2, int y2) {
  ++version;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  platform::targets_covered(x1, y1, x2, y2);
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, SCREEN_W - 1), y2 = std::min(y2, SCREEN_H - 1);
  touched(x1, y1, x2, y2);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) picture[y][x] = fill_colour;
}

void line(int x1, int y1, int x2, int y2) {
  ++version;
  touched(x1, y1, x2, y2);
  plain_line(x1, y1, x2, y2, draw_colour);
}

void rectangle(int x1, int y1, int x2, int y2) {
  line(x1, y1, x2, y1);
  line(x2, y1, x2, y2);
  line(x2, y2, x1, y2);
  line(x1, y2, x1, y1);
}

void circle(int cx, int cy, int r) {
  ++version;
  if (r >= 0) touched(cx - r, cy - r, cx + r, cy + r);
  int x = 0, y = r, d = 1 - r;
  while (x <= y) {
    const int pts[8][2] = {{x, y}, {y, x}, {-x, y}, {-y, x}, {x, -y}, {y, -x}, {-x, -y}, {-y, -x}};
    for (auto [dx, dy] : pts) put(cx + dx, cy + dy, draw_colour);
    ++x;
    if (d < 0) {
      d += 2 * x + 1;
    } else {
      --y;
      d += 2 * (x - y) + 1;
    }
  }
}

// Breadth-first over the 4-connected area, each pixel queued at most once,
// so the fixed queue of one entry a pixel can never overflow.
void floodfill(int x, int y, int border) {
  ++version;
  static std::uint32_t queue[SCREEN_W * SCREEN_H];
  static bool seen[SCREEN_H][SCREEN_W];  // all false between calls
  const std::uint8_t edge = static_cast<std::uint8_t>(border & 15);
  if (static_cast<unsigned>(x) >= SCREEN_W || static_cast<unsigned>(y) >= SCREEN_H) return;
  if (picture[y][x] == edge) return;
  size_t head = 0, tail = 0;
  auto visit = [&](int px, int py) {
    if (static_cast<unsigned>(px) >= SCREEN_W || static_cast<unsigned>(py) >= SCREEN_H) return;
    if (seen[py][px] || picture[py][px] == edge) return;
    seen[py][px] = true;
    queue[tail++] = static_cast<std::uint32_t>(py * SCREEN_W + px);
  };
  visit(x, y);
  int bx1 = x, by1 = y, bx2 = x, by2 = y;
  while (head < tail) {
    int px = static_cast<int>(queue[head] % SCREEN_W), py = static_cast<int>(queue[head] / SCREEN_W);
    ++head;
    bx1 = std::min(bx1, px), by1 = std::min(by1, py), bx2 = std::max(bx2, px), by2 = std::max(by2, py);
    picture[py][px] = fill_colour;
    visit(px - 1, py);
    visit(px + 1, py);
    visit(px, py - 1);
    visit(px, py + 1);
  }
  for (size_t i = 0; i < tail; ++i) seen[queue[i] / SCREEN_W][queue[i] % SCREEN_W] = false;
  touched(bx1, by1, bx2, by2);
}

void outtextxy(int x, int y, const char* text) { draw_text(x, y, text); }

void moveto(int x, int y) { cp_x = x, cp_y = y; }

void outtext(const char* text) { cp_x += draw_text(cp_x, cp_y, text); }

namespace platform {

const std::uint8_t* framebuffer() { return &picture[0][0]; }

std::uint8_t pixel(int x, int y) {
  if (static_cast<unsigned>(x) >= SCREEN_W || static_cast<unsigned>(y) >= SCREEN_H) return 0;
  return picture[y][x];
}

std::uint64_t picture_version() { return version; }

changes take_changes() {
  const changes taken = record;
  record.count = 0;
  return taken;
}

bool picture_changed() { return record.count > 0; }

bool graphics_mode() { return open; }

int text_width(const char* text) {
  if (font != COMPLEX_FONT) return static_cast<int>(std::strlen(text)) * 8 * font_size;
  double w = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) w += stroked_advance(*p);
  return static_cast<int>(std::lround(w));
}

}  // namespace platform
}  // namespace pastolovina
