// SPDX-License-Identifier: MIT
// The RAWVF export: the header, the board and the game's mouse events in the format's text.
#include "rawvf.h"

#include <cstdio>

#include "platform/mouse_driver.h"
#include "platform/printable.h"
#include "platform/replay_stats.h"

namespace pastolovina::platform {

namespace {

constexpr int SQUARE = 16;  // the format's parsers take squares of 16 pixels
const char* const LEVELS[4] = {"Custom", "Beginner", "Intermediate", "Expert"};

std::string seconds(std::int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000));
  return text;
}

// A name in the format's text: printable ASCII as it is, every other byte as '?'.
std::string plain(const std::string& name) {
  std::string out;
  for (unsigned char ch : name) out += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '?';
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.empty() ? "Anonymous" : out;
}

// One event line at pointer (x, y) of the screen.
std::string event_line(std::int64_t ms, const char* what, int x, int y, int ox, int oy) {
  const int dx = (x - ox) * SQUARE / CELL_PIXELS, dy = (y - oy) * SQUARE / CELL_PIXELS;
  return seconds(ms) + " " + what + " " + std::to_string(cell_of(x, ox) + 1) + " " + std::to_string(cell_of(y, oy) + 1) +
         " (" + std::to_string(dx) + " " + std::to_string(dy) + ")\n";
}

}  // namespace

std::string export_rawvf(const replay& r) {
  const game_summary s = summarize(r);
  std::string out = "RawVF_Version: Rev6\nProgram: Pastolovina\nVersion: " + printable(r.version) + "\n";
  out += "Player: " + plain(r.holder_set ? r.holder : "") + "\n";
  out += std::string("Level: ") + LEVELS[replay_category(r)] + "\n";
  out += "Width: " + std::to_string(r.width) + "\nHeight: " + std::to_string(r.height) + "\n";
  out += "Mines: " + std::to_string(r.mines) + "\nMarks: off\n";
  out += "Time: " + seconds(s.end_ms) + "\nBBBV: " + std::to_string(s.bbbv) + "\n";
  out += "Board:\n";
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) out += r.layout[static_cast<std::size_t>(y) * r.width + x] == '*' ? '*' : '0';
    out += "\n";
  }
  out += "Events:\n";
  const int ox = board_left(r), oy = board_top(r);
  int held = 0, px = -100000, py = -100000;
  for (std::size_t i = 0; i < s.end_event; ++i) {
    const replay_event& e = r.events[i];
    if (e.what != observed::mouse) continue;
    if (e.b != px || e.c != py) out += event_line(e.ms, "mv", e.b, e.c, ox, oy);
    const int pressed = e.a & ~held, released = held & ~e.a;
    if (released & mouse_driver::LEFT) out += event_line(e.ms, "lr", e.b, e.c, ox, oy);
    if (released & mouse_driver::RIGHT) out += event_line(e.ms, "rr", e.b, e.c, ox, oy);
    if (pressed & mouse_driver::LEFT) out += event_line(e.ms, "lc", e.b, e.c, ox, oy);
    if (pressed & mouse_driver::RIGHT) out += event_line(e.ms, "rc", e.b, e.c, ox, oy);
    held = e.a, px = e.b, py = e.c;
  }
  return out;
}

}  // namespace pastolovina::platform
