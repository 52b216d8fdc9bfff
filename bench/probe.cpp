// SPDX-License-Identifier: MIT
// Recording measuring points of the benchmark build: every pointer motion and every present, written to probe.log at exit.
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/probe.h"

namespace pastolovina::sdl::probe {

namespace {

// The monotonic clock, which the benchmark's injector reads too.
std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

struct record {
  char what;  // 'm' motion, 'p' present
  std::int64_t at;
  int x, y;
  bool shown;
};

// Written when the process ends the orderly way (exit runs static destructors).
struct journal {
  std::vector<record> records;
  journal() { records.reserve(1 << 16); }
  ~journal() {
    FILE* f = std::fopen("probe.log", "w");
    if (!f) return;
    for (const record& r : records)
      std::fprintf(f, "%c %lld %d %d %d\n", r.what, static_cast<long long>(r.at), r.x, r.y, r.shown ? 1 : 0);
    std::fclose(f);
  }
};

journal& kept() {
  static journal j;
  return j;
}

}  // namespace

void motion(int x, int y) { kept().records.push_back({'m', monotonic_ns(), x, y, true}); }

void presented(bool pointer_shown, int x, int y) {
  kept().records.push_back({'p', monotonic_ns(), x, y, pointer_shown});
}

// PASTOLOVINA_BENCH_POINTER=desktop or painted measures that way instead of the game's.
bool desktop_pointer(bool kept) {
  const char* way = std::getenv("PASTOLOVINA_BENCH_POINTER");
  if (way && std::strcmp(way, "desktop") == 0) return true;
  if (way && std::strcmp(way, "painted") == 0) return false;
  return kept;
}

}  // namespace pastolovina::sdl::probe
