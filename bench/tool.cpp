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

// The reference windows: a bare SDL window of the game's size with a window
// surface, shown once, ended by SIGTERM through SDL's own signal handling.
SDL_Window* bare_window() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  SDL_Window* w = SDL_CreateWindow("Pastolovina", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 2 * PICTURE_W,
                                   2 * PICTURE_H, SDL_WINDOW_RESIZABLE);
  if (!w) return nullptr;
  SDL_Surface* s = SDL_GetWindowSurface(w);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0x55, 0x55, 0x55));
  SDL_UpdateWindowSurface(w);
  return w;
}

// The floor of the idle figures: waiting in SDL_WaitEvent with no timeout.
int sdl_idle() {
  if (!bare_window()) return 1;
  SDL_Event e;
  while (SDL_WaitEvent(&e))
    if (e.type == SDL_QUIT) break;
  SDL_Quit();
  return 0;
}

// The floor of the moving and latency figures: on every motion it presents
// what a painted pointer needs, the arrow-sized rectangle left and the one
// entered, and keeps a journal in the probe build's format (probe.log).
int sdl_present() {
  SDL_Window* w = bare_window();
  if (!w) return 1;
  std::vector<std::string> journal;
  journal.reserve(1 << 16);
  auto note = [&](char what, int x, int y) {
    journal.push_back(std::string(1, what) + " " + std::to_string(monotonic_ns()) + " " + std::to_string(x) + " " +
                      std::to_string(y) + " 1 0");
  };
  note('f', 0, 0);
  int px = -100, py = -100;
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      SDL_Surface* s = SDL_GetWindowSurface(w);
      if (s) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0x55, 0x55, 0x55)), SDL_UpdateWindowSurface(w);
    }
    if (e.type != SDL_MOUSEMOTION) continue;
    SDL_Surface* s = SDL_GetWindowSurface(w);
    if (!s) continue;
    const int k = std::max(1, std::min(s->w / PICTURE_W, s->h / PICTURE_H));
    const int ox = (s->w - PICTURE_W * k) / 2, oy = (s->h - PICTURE_H * k) / 2;
    const int x = (e.motion.x - ox) / k, y = (e.motion.y - oy) / k;
    note('b', 0, 0);
    SDL_Rect r[2] = {{ox + px * k, oy + py * k, 11 * k, 17 * k}, {ox + x * k, oy + y * k, 11 * k, 17 * k}};
    for (SDL_Rect& c : r) SDL_IntersectRect(&c, &(const SDL_Rect&)SDL_Rect{0, 0, s->w, s->h}, &c);
    SDL_FillRect(s, &r[0], SDL_MapRGB(s->format, 0x55, 0x55, 0x55));
    SDL_FillRect(s, &r[1], SDL_MapRGB(s->format, 0xFF, 0xFF, 0xFF));
    SDL_UpdateWindowSurfaceRects(w, r, 2);
    note('p', x, y);
    px = x, py = y;
  }
  SDL_Quit();
  if (std::FILE* f = std::fopen("probe.log", "w")) {
    for (const std::string& line : journal) std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
  return 0;
}

int usage() {
  std::fputs(
      "usage: pastolovina-bench now\n"
      "       pastolovina-bench click|tap WINDOW X Y [X Y ...]\n"
      "       pastolovina-bench sweep WINDOW SECONDS HZ\n"
      "       pastolovina-bench moves WINDOW FIRST COUNT GAP_MIN_MS GAP_MAX_MS SENT_LOG\n"
      "       pastolovina-bench latency SENT_LOG PROBE_LOG present|motion\n"
      "       pastolovina-bench presents PROBE_LOG FROM_NS TO_NS\n"
      "       pastolovina-bench durations PROBE_LOG FROM_NS TO_NS whole|part\n"
      "       pastolovina-bench first PROBE_LOG\n"
      "       pastolovina-bench releases WINDOW ROUNDS X Y AGAIN_X AGAIN_Y SENT_LOG\n"
      "       pastolovina-bench answers SENT_LOG PROBE_LOG\n"
      "       pastolovina-bench sdl-idle\n"
      "       pastolovina-bench sdl-present\n",
      stderr);
  return 2;
}

// Where the picture lies on the X screen: the window's origin and the whole factor.
struct placement {
  int ox, oy, s;
};

placement place(Display* d, Window window) {
  XWindowAttributes at{};
  XGetWindowAttributes(d, window, &at);
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &rx, &ry, &child);
  const int s = std::max(1, std::min(at.width / PICTURE_W, at.height / PICTURE_H));
  return {rx + (at.width - PICTURE_W * s) / 2, ry + (at.height - PICTURE_H * s) / 2, s};
}

void move_to(Display* d, const placement& p, int x, int y) {
  XTestFakeMotionEvent(d, DefaultScreen(d), p.ox + x * p.s + p.s / 2, p.oy + y * p.s + p.s / 2, CurrentTime);
  XFlush(d);
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Left clicks at picture points, each after a hover, as a player clicks
// (click), or quickly one after another (tap, for the cells of a board).
int click(int argc, char** a, bool quick) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  const placement p = place(d, std::strtoul(a[0], nullptr, 0));
  for (int i = 1; i + 1 < argc; i += 2) {
    move_to(d, p, std::atoi(a[i]), std::atoi(a[i + 1]));
    pause_ms(quick ? 30 : 120);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XFlush(d);
    pause_ms(quick ? 30 : 60);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
    pause_ms(quick ? 40 : 250);
  }
  XCloseDisplay(d);
  return 0;
}

// Moves the pointer HZ times a second for SECONDS along a figure that
// crosses the whole picture, over buttons, board and empty parts alike.
int sweep(char** a) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  const placement p = place(d, std::strtoul(a[0], nullptr, 0));
  const double seconds = std::atof(a[1]), hz = std::atof(a[2]);
  const std::int64_t start = monotonic_ns(), step = static_cast<std::int64_t>(1e9 / hz);
  for (std::int64_t i = 0;; ++i) {
    const std::int64_t at = start + i * step;
    if (at - start > static_cast<std::int64_t>(seconds * 1e9)) break;
    const double t = static_cast<double>(i) / hz;
    move_to(d, p, 320 + static_cast<int>(300 * std::sin(t * 0.9)), 240 + static_cast<int>(220 * std::sin(t * 1.3)));
    const std::int64_t left = at + step - monotonic_ns();
    if (left > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(left));
  }
  XCloseDisplay(d);
  return 0;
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
  const placement p = place(d, window);
  std::FILE* out = std::fopen(a[5], "w");
  if (!out) return 1;
  std::uint32_t seed = 12345;
  for (int i = first; i < first + count; ++i) {
    const auto [x, y] = target(i);
    const std::int64_t sent = monotonic_ns();
    move_to(d, p, x, y);
    std::fprintf(out, "%lld %d %d\n", static_cast<long long>(sent), x, y);
    seed = seed * 1103515245u + 12345u;
    const int gap = gap_min + static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(gap_max - gap_min + 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(gap));
  }
  std::fclose(out);
  XCloseDisplay(d);
  return 0;
}

// Rounds of a press and release at X Y (a cell of the board), each followed by
// a click on the game's "Konec" (for a game the release did not end) and one
// at AGAIN_X AGAIN_Y ("Znovu" of the end dialog, a new game); writes when each
// release was sent.
int releases(char** a) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  const placement p = place(d, std::strtoul(a[0], nullptr, 0));
  const int rounds = std::atoi(a[1]);
  const int x = std::atoi(a[2]), y = std::atoi(a[3]), ax = std::atoi(a[4]), ay = std::atoi(a[5]);
  std::FILE* out = std::fopen(a[6], "w");
  if (!out) return 1;
  for (int i = 0; i < rounds; ++i) {
    move_to(d, p, x, y);
    pause_ms(150);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XFlush(d);
    pause_ms(100);
    const std::int64_t sent = monotonic_ns();
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
    std::fprintf(out, "%lld\n", static_cast<long long>(sent));
    pause_ms(400);
    for (const auto& [cx, cy] : {std::pair{605, 460}, std::pair{ax, ay}}) {
      move_to(d, p, cx, cy);
      pause_ms(120);
      XTestFakeButtonEvent(d, 1, True, CurrentTime);
      XFlush(d);
      pause_ms(60);
      XTestFakeButtonEvent(d, 1, False, CurrentTime);
      XFlush(d);
      pause_ms(300);
    }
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

struct entry {
  char what;
  std::int64_t at;
  int x, y, a, b;
};

std::vector<entry> read_entries(const char* path) {
  std::vector<entry> all;
  std::ifstream in(path);
  entry e{};
  long long at = 0;
  while (in >> e.what >> at >> e.x >> e.y >> e.a >> e.b) {
    e.at = at;
    all.push_back(e);
  }
  return all;
}

std::vector<present> read_journal(const char* path, char what) {
  std::vector<present> all;
  for (const entry& e : read_entries(path))
    if (e.what == what) all.push_back({e.at, e.x, e.y, e.a != 0});
  return all;
}

// Mean and 99th percentile of the presents' durations in a span, whole-window or not.
int durations(char** a) {
  const long long from = std::atoll(a[1]), to = std::atoll(a[2]);
  const bool whole = std::string(a[3]) == "whole";
  std::vector<double> ms;
  std::int64_t began = -1;
  for (const entry& e : read_entries(a[0])) {
    if (e.what == 'b') began = e.at;
    if (e.what != 'p' || began < 0) continue;
    if (e.at >= from && e.at < to && (e.b != 0) == whole) ms.push_back(static_cast<double>(e.at - began) / 1e6);
    began = -1;
  }
  if (ms.empty()) {
    std::printf("none\n");
    return 0;
  }
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  const double p99 = ms[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(ms.size()))) - 1];
  std::printf("%.3f %.3f %zu\n", sum / static_cast<double>(ms.size()), p99, ms.size());
  return 0;
}

int first(char** a) {
  for (const entry& e : read_entries(a[0]))
    if (e.what == 'f') {
      std::printf("%lld\n", static_cast<long long>(e.at));
      return 0;
    }
  return 1;
}

// For each move, the time until the first present that shows the pointer
// where this move or a later one put it ("present"), or until the program
// took the motion in ("motion": the desktop draws the pointer itself).
int latency(char** a) {
  const bool motion = std::string(a[2]) == "motion";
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
  const std::vector<present> presents = read_journal(a[1], motion ? 'm' : 'p');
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

// For each release, the time to the last present of its answer, and how many
// presents the answer took. The answer's presents follow the release with
// gaps under 20 ms: the program draws the whole answer, then waits for input
// (or for the clock's next tick, at least 55 ms later, when the game goes on).
int answers(char** a) {
  constexpr std::int64_t GAP_NS = 20'000'000;
  std::vector<std::int64_t> sent;
  {
    std::ifstream in(a[0]);
    long long at = 0;
    while (in >> at) sent.push_back(at);
  }
  const std::vector<present> presents = read_journal(a[1], 'p');
  std::vector<double> ms;
  size_t count = 0;
  for (const std::int64_t s : sent) {
    std::int64_t last = -1;
    for (const present& p : presents)
      if (p.at > s && p.at <= (last < 0 ? s : last) + GAP_NS) last = p.at, ++count;
    if (last >= 0) ms.push_back(static_cast<double>(last - s) / 1e6);
  }
  if (ms.empty()) {
    std::printf("no release was answered (%zu sent)\n", sent.size());
    return 1;
  }
  std::sort(ms.begin(), ms.end());
  const double p99 = ms[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(ms.size()))) - 1];
  std::printf("median %.2f ms, 99th percentile %.2f ms, %.1f presents an answer (%zu releases)\n", ms[ms.size() / 2],
              p99, static_cast<double>(count) / static_cast<double>(ms.size()), ms.size());
  return 0;
}

int presents_between(char** a) {
  const long long from = std::atoll(a[1]), to = std::atoll(a[2]);
  long long n = 0;
  for (const present& p : read_journal(a[0], 'p'))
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
  if (what == "click" && argc >= 5) return click(argc - 2, argv + 2, false);
  if (what == "tap" && argc >= 5) return click(argc - 2, argv + 2, true);
  if (what == "sweep" && argc == 5) return sweep(argv + 2);
  if (what == "moves" && argc == 8) return moves(argv + 2);
  if (what == "latency" && argc == 5) return latency(argv + 2);
  if (what == "presents" && argc == 5) return presents_between(argv + 2);
  if (what == "durations" && argc == 6) return durations(argv + 2);
  if (what == "first" && argc == 3) return first(argv + 2);
  if (what == "releases" && argc == 9) return releases(argv + 2);
  if (what == "answers" && argc == 4) return answers(argv + 2);
  if (what == "sdl-idle" && argc == 2) return sdl_idle();
  if (what == "sdl-present" && argc == 2) return sdl_present();
  return usage();
}
