// SPDX-License-Identifier: MIT
// The places a click can go, gathered from the program's bevels, and the search for the next one.
#include "platform/input/screen_targets.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/targets.h"

namespace pastolovina::platform {

namespace {

struct place {
  int x1, y1, x2, y2;
  // The middle pixel, rounded up: a cell raised (15 pixels) and pressed (14) share it.
  int cx() const { return (x1 + x2 + 1) / 2; }
  int cy() const { return (y1 + y2 + 1) / 2; }
};

// The places in slots (a free slot is reused), and for each square of the screen's grid
// the slots of the places over it, so that a bevel or a bar looks only at its neighbours:
// a board of 1000 cells is redrawn cell by cell without going through all of them.
constexpr int SQUARE = 32, SQUARES_X = 640 / SQUARE, SQUARES_Y = 480 / SQUARE;
std::vector<place> slots;
std::vector<bool> alive;
std::vector<int> free_slots;
std::vector<int> squares[SQUARES_X * SQUARES_Y];

// The grid's squares a rectangle touches, clipped to the screen: calls f(square's slots).
template <typename F>
void each_square(const place& p, F f) {
  const int sx1 = std::clamp(p.x1 / SQUARE, 0, SQUARES_X - 1), sx2 = std::clamp(p.x2 / SQUARE, 0, SQUARES_X - 1);
  const int sy1 = std::clamp(p.y1 / SQUARE, 0, SQUARES_Y - 1), sy2 = std::clamp(p.y2 / SQUARE, 0, SQUARES_Y - 1);
  if (p.x2 < 0 || p.y2 < 0) return;
  for (int sy = sy1; sy <= sy2; ++sy)
    for (int sx = sx1; sx <= sx2; ++sx) f(squares[sy * SQUARES_X + sx]);
}

void remove(int slot) {
  alive[slot] = false;
  free_slots.push_back(slot);
}

// The places over the rectangle's squares for which gone holds are removed; the squares
// forget the slots of places removed before.
template <typename F>
void remove_near(const place& p, F gone) {
  each_square(p, [&](std::vector<int>& in) {
    std::erase_if(in, [&](int slot) {
      if (!alive[slot]) return true;
      if (!gone(slots[slot])) return false;
      remove(slot);
      return true;
    });
  });
}

bool overlap(const place& a, const place& b) { return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2; }

bool strictly_inside(const place& p, int x, int y) { return p.x1 < x && x < p.x2 && p.y1 < y && y < p.y2; }

// How a candidate lies from the origin o in direction d: along is its distance that way (positive
// when it lies that way), across its offset the other way, beam whether the two overlap across.
struct bearing {
  int along, across;
  bool beam;
};

bearing bearing_of(const place& o, const place& c, direction d) {
  switch (d) {
    case direction::right: return {c.cx() - o.cx(), std::abs(c.cy() - o.cy()), c.y1 <= o.y2 && o.y1 <= c.y2};
    case direction::left: return {o.cx() - c.cx(), std::abs(c.cy() - o.cy()), c.y1 <= o.y2 && o.y1 <= c.y2};
    case direction::down: return {c.cy() - o.cy(), std::abs(c.cx() - o.cx()), c.x1 <= o.x2 && o.x1 <= c.x2};
    case direction::up: break;
  }
  return {o.cy() - c.cy(), std::abs(c.cx() - o.cx()), c.x1 <= o.x2 && o.x1 <= c.x2};
}

// Smaller is nearer: places in the beam first, then by distance, a step across counting double.
std::int64_t rank(const bearing& b) {
  const std::int64_t distance = b.beam ? b.along * std::int64_t{4096} + b.across : b.along + std::int64_t{2} * b.across;
  return (b.beam ? 0 : std::int64_t{1} << 40) + distance;
}

}  // namespace

void bevel_drawn(int x1, int y1, int x2, int y2) {
  const place p{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  remove_near(p, [&](const place& q) { return overlap(p, q); });
  int slot = static_cast<int>(slots.size());
  // A slot freed earlier, unless a square may still list it (it is forgotten as they are looked at).
  if (!free_slots.empty()) {
    slot = free_slots.back();
    free_slots.pop_back();
    each_square(slots[slot], [&](std::vector<int>& in) { std::erase(in, slot); });
    slots[slot] = p;
    alive[slot] = true;
  } else {
    slots.push_back(p);
    alive.push_back(true);
  }
  each_square(p, [&](std::vector<int>& in) { in.push_back(slot); });
}

void targets_covered(int x1, int y1, int x2, int y2) {
  if (x1 <= 0 && y1 <= 0 && x2 >= 639 && y2 >= 479) return forget_targets();
  remove_near({x1, y1, x2, y2}, [&](const place& q) { return x1 <= q.x1 && q.x2 <= x2 && y1 <= q.y1 && q.y2 <= y2; });
}

void forget_targets() {
  slots.clear();
  alive.clear();
  free_slots.clear();
  for (auto& in : squares) in.clear();
}

bool next_target(int x, int y, direction d, int& tx, int& ty) {
  // From a place, the search starts at its middle with its width across; from elsewhere, at the pointer.
  place here{x, y, x, y};
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (alive[i] && strictly_inside(slots[i], x, y)) here = slots[i];
  const place from{here.cx(), here.cy(), here.cx(), here.cy()};
  const place* best = nullptr;
  std::int64_t best_rank = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!alive[i]) continue;
    const place& c = slots[i];
    bearing b = bearing_of(from, c, d);
    if (b.along <= 0) continue;
    b.beam = bearing_of(here, c, d).beam;
    const std::int64_t r = rank(b);
    if (!best || r < best_rank) best = &c, best_rank = r;
  }
  if (!best) return false;
  tx = best->cx(), ty = best->cy();
  return true;
}

int target_count() { return static_cast<int>(std::count(alive.begin(), alive.end(), true)); }

}  // namespace pastolovina::platform
