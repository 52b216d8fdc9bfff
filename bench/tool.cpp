// SPDX-License-Identifier: MIT
// pastolovina-bench: the benchmark's helper; injects pointer moves through XTest, reads the probe build's journal, idles a bare SDL window.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int PICTURE_W = 640, PICTURE_H = 480;

std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Move i goes to its own point of the empty strip left of the menu's
// buttons, so a present shows which move it answered and nothing redraws.
std::pair<int, int> target(int i) { return {20 + (i * 7) % 160, 10 + (i / 160) % 150 * 3}; }

// The floor the idle figure is measured against: a bare SDL window of the
// game's size doing nothing but wait for events in 10 ms steps.
int sdl_idle(char** a) {
  const int seconds = std::atoi(a[0]);
  SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("Pastolovina", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960, 0);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  if (!r) return 1;
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds) * 1000;
  SDL_Event e;
  while (SDL_GetTicks64() < end)
    if (SDL_WaitEventTimeout(&e, 10) && e.type == SDL_QUIT) break;
  SDL_Quit();
  return 0;
}

int usage() {
  std::fputs(
      "usage: pastolovina-bench now\n"
      "       pastolovina-bench moves WINDOW FIRST COUNT GAP_MIN_MS GAP_MAX_MS SENT_LOG\n"
      "       pastolovina-bench latency SENT_LOG PROBE_LOG\n"
      "       pastolovina-bench presents PROBE_LOG FROM_NS TO_NS\n"
      "       pastolovina-bench sdl-idle SECONDS\n",
      stderr);
  return 2;
}

// Moves the real pointer over the game's picture with XTest, one move every
// GAP_MIN..GAP_MAX ms (varied, so the moves fall at every phase of the
// frame grid), and writes when each was sent and where in the picture it went.
int moves(char** a) {
  const Window window = std::strtoul(a[0], nullptr, 0);
  const int first = std::atoi(a[1]), count = std::atoi(a[2]);
  const int gap_min = std::atoi(a[3]), gap_max = std::max(gap_min, std::atoi(a[4]));
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fputs("pastolovina-bench: cannot open the display\n", stderr);
    return 1;
  }
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event_base, &error_base, &major, &minor)) {
    std::fputs("pastolovina-bench: the X server has no XTest\n", stderr);
    return 1;
  }
  XWindowAttributes at{};
  XGetWindowAttributes(d, window, &at);
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &rx, &ry, &child);
  const int s = std::max(1, std::min(at.width / PICTURE_W, at.height / PICTURE_H));
  const int ox = rx + (at.width - PICTURE_W * s) / 2, oy = ry + (at.height - PICTURE_H * s) / 2;
  std::FILE* out = std::fopen(a[5], "w");
  if (!out) return 1;
  std::uint32_t seed = 12345;
  for (int i = first; i < first + count; ++i) {
    const auto [x, y] = target(i);
    const std::int64_t sent = monotonic_ns();
    XTestFakeMotionEvent(d, DefaultScreen(d), ox + x * s + s / 2, oy + y * s + s / 2, CurrentTime);
    XFlush(d);
    std::fprintf(out, "%lld %d %d\n", static_cast<long long>(sent), x, y);
    seed = seed * 1103515245u + 12345u;
    const int gap = gap_min + static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(gap_max - gap_min + 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(gap));
  }
  std::fclose(out);
  XCloseDisplay(d);
  return 0;
}

struct present {
  std::int64_t at;
  int x, y;
  bool shown;
};

std::vector<present> read_presents(const char* path) {
  std::vector<present> all;
  std::ifstream in(path);
  char what = 0;
  long long at = 0;
  int x = 0, y = 0, shown = 0;
  while (in >> what >> at >> x >> y >> shown)
    if (what == 'p') all.push_back({at, x, y, shown != 0});
  return all;
}

// For each move, the time until the first present that shows the pointer
// where this move or a later one put it.
int latency(char** a) {
  std::vector<std::pair<std::int64_t, std::pair<int, int>>> sent;
  std::map<std::pair<int, int>, size_t> index;
  {
    std::ifstream in(a[0]);
    long long at = 0;
    int x = 0, y = 0;
    while (in >> at >> x >> y) {
      index[{x, y}] = sent.size();
      sent.push_back({at, {x, y}});
    }
  }
  const std::vector<present> presents = read_presents(a[1]);
  std::vector<double> ms;
  size_t p = 0;
  for (size_t i = 0; i < sent.size(); ++i) {
    while (p < presents.size() && presents[p].at < sent[i].first) ++p;
    for (size_t q = p; q < presents.size(); ++q) {
      auto it = index.find({presents[q].x, presents[q].y});
      if (presents[q].shown && it != index.end() && it->second >= i) {
        ms.push_back(static_cast<double>(presents[q].at - sent[i].first) / 1e6);
        break;
      }
    }
  }
  if (ms.empty()) {
    std::printf("no move was presented (%zu sent)\n", sent.size());
    return 1;
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double p99 = ms[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(ms.size()))) - 1];
  std::printf("median %.2f ms, 99th percentile %.2f ms (%zu of %zu moves presented)\n", median, p99, ms.size(),
              sent.size());
  return 0;
}

int presents_between(char** a) {
  const long long from = std::atoll(a[1]), to = std::atoll(a[2]);
  long long n = 0;
  for (const present& p : read_presents(a[0]))
    if (p.at >= from && p.at < to) ++n;
  std::printf("%lld\n", n);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "now" && argc == 2) {
    std::printf("%lld\n", static_cast<long long>(monotonic_ns()));
    return 0;
  }
  if (what == "moves" && argc == 8) return moves(argv + 2);
  if (what == "latency" && argc == 4) return latency(argv + 2);
  if (what == "presents" && argc == 5) return presents_between(argv + 2);
  if (what == "sdl-idle" && argc == 3) return sdl_idle(argv + 2);
  return usage();
}
