// SPDX-License-Identifier: MIT
// The RAWVF export: the header, the board, the game's mouse events and the board events in the format's text.
#include "rawvf.h"

#include <cstdio>

#include "platform/cp852.h"
#include "platform/mouse_driver.h"
#include "platform/replay_stats.h"

namespace pastolovina::platform {

namespace {

constexpr int SQUARE = 16;  // the format's parsers take squares of 16 pixels
const char* const LEVELS[4] = {"Custom", "Beginner", "Intermediate", "Expert"};

// One character as UTF-8; the code page reaches no further than three bytes.
void utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A board event line: the cell's picture and its column and row from 1.
std::string board_line(const cell_change& c) {
  std::string what;
  switch (c.now) {
    case cell_state::uncovered: what = c.count < 0 ? "blast" : "number" + std::to_string(c.count); break;
    case cell_state::flagged: what = "flag"; break;
    case cell_state::unflagged: what = "questionmark"; break;
  }
  return what + " " + std::to_string(c.column + 1) + " " + std::to_string(c.row + 1) + "\n";
}

// One event line at pointer (x, y) of the screen.
std::string event_line(std::int64_t ms, const char* what, int x, int y, int ox, int oy) {
  const int dx = (x - ox) * SQUARE / CELL_PIXELS, dy = (y - oy) * SQUARE / CELL_PIXELS;
  return seconds_text(ms) + " " + what + " " + std::to_string(cell_of(x, ox) + 1) + " " +
         std::to_string(cell_of(y, oy) + 1) + " (" + std::to_string(dx) + " " + std::to_string(dy) + ")\n";
}

}  // namespace

std::string rawvf_player(const std::string& name) {
  std::string out;
  for (unsigned char ch : name)
    if (ch >= 0x20 && ch != 0x7F) utf8(cp852_unicode[ch], out);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.empty() ? "Anonymous" : out;
}

std::string export_rawvf(const replay& r) {
  const game_summary s = summarize(r);
  std::string out = "RawVF_Version: Rev6\nProgram: Pastolovina\nVersion: " + r.version + "\n";
  out += "Player: " + rawvf_player(r.holder_set ? r.holder : "") + "\n";
  out += std::string("Level: ") + LEVELS[replay_category(r)] + "\n";
  out += "Width: " + std::to_string(r.width) + "\nHeight: " + std::to_string(r.height) + "\n";
  out += "Mines: " + std::to_string(r.mines) + "\nMarks: off\n";
  out += "Time: " + seconds_text(s.end_ms) + "\nBBBV: " + std::to_string(s.bbbv) + "\n";
  out += "Board:\n";
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) out += r.layout[static_cast<std::size_t>(y) * r.width + x] == '*' ? '*' : '0';
    out += "\n";
  }
  out += "Events:\n";
  const int ox = board_left(r), oy = board_top(r);
  int held = 0, px = -100000, py = -100000;
  std::size_t next = 0;  // the first board change not yet written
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
    for (; next < s.changes.size() && s.changes[next].event == i; ++next) {
      if (s.changes[next].beyond_the_rules) out += "nonstandard\n";
      out += board_line(s.changes[next]);
    }
  }
  return out;
}

}  // namespace pastolovina::platform
