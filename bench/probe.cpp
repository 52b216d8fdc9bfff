// SPDX-License-Identifier: MIT
// Recording measuring points of the benchmark build: every pointer motion and every present, written to probe.log at exit.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl/probe.h"

namespace pastolovina::sdl::probe {

namespace {

// The monotonic clock, which the benchmark's injector reads too.
std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// 'm' motion (x, y), 'p' present (x, y of the painted pointer, a: painted,
// b: whole window), 'f' the first present of a picture with anything drawn
// in it, 'b' a present began.
struct record {
  char what;
  std::int64_t at;
  int x, y;
  int a, b;
};

// Written when the process ends the orderly way (exit runs static destructors).
struct journal {
  std::vector<record> records;
  journal() { records.reserve(1 << 18); }
  ~journal() {
    FILE* f = std::fopen("probe.log", "w");
    if (!f) return;
    for (const record& r : records)
      std::fprintf(f, "%c %lld %d %d %d %d\n", r.what, static_cast<long long>(r.at), r.x, r.y, r.a, r.b);
    std::fclose(f);
  }
};

journal& kept() {
  static journal j;
  return j;
}

bool drawn_seen = false;

}  // namespace

void motion(int x, int y) { kept().records.push_back({'m', monotonic_ns(), x, y, 1, 0}); }

void present_began() { kept().records.push_back({'b', monotonic_ns(), 0, 0, 0, 0}); }

void presented(bool pointer_shown, int x, int y, bool whole) {
  const std::int64_t at = monotonic_ns();
  kept().records.push_back({'p', at, x, y, pointer_shown ? 1 : 0, whole ? 1 : 0});
  if (!drawn_seen) {
    const std::uint8_t* fb = platform::framebuffer();
    drawn_seen = std::any_of(fb, fb + SCREEN_W * SCREEN_H, [](std::uint8_t c) { return c != 0; });
    if (drawn_seen) kept().records.push_back({'f', at, 0, 0, 0, 0});
  }
}

// PASTOLOVINA_BENCH_POINTER=desktop or painted measures that way instead of the game's.
bool desktop_pointer(bool kept) {
  const char* way = std::getenv("PASTOLOVINA_BENCH_POINTER");
  if (way && std::strcmp(way, "desktop") == 0) return true;
  if (way && std::strcmp(way, "painted") == 0) return false;
  return kept;
}

}  // namespace pastolovina::sdl::probe
