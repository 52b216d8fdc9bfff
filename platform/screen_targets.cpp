// SPDX-License-Identifier: MIT
// The places a click can go, gathered from the program's bevels, and the search for the next one.
#include "platform/screen_targets.h"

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

std::vector<place> places;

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
  std::erase_if(places, [&](const place& q) { return overlap(p, q); });
  places.push_back(p);
}

void targets_covered(int x1, int y1, int x2, int y2) {
  std::erase_if(places, [&](const place& q) { return x1 <= q.x1 && q.x2 <= x2 && y1 <= q.y1 && q.y2 <= y2; });
}

void forget_targets() { places.clear(); }

bool next_target(int x, int y, direction d, int& tx, int& ty) {
  // From a place, the search starts at its middle with its width across; from elsewhere, at the pointer.
  place here{x, y, x, y};
  for (const place& p : places)
    if (strictly_inside(p, x, y)) here = p;
  const place from{here.cx(), here.cy(), here.cx(), here.cy()};
  const place* best = nullptr;
  std::int64_t best_rank = 0;
  for (const place& c : places) {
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

int target_count() { return static_cast<int>(places.size()); }

}  // namespace pastolovina::platform
