// SPDX-License-Identifier: MIT
// A replay's statistics: the board's 3BV, the game's moves played from the recorded mouse, the clicks as
// the community counts them, and the info lines.
#include "replay_stats.h"

#include <cstdio>
#include <vector>

#include "platform/mouse_driver.h"

namespace pastolovina::platform {

namespace {

// "Konec" in the game, its open hit box.
constexpr int KONEC_X1 = 580, KONEC_Y1 = 450, KONEC_X2 = 630, KONEC_Y2 = 470;

// A view of a board: layout is held by reference, so the string must outlive the grid, and it must
// hold w * h bytes. On a board 8 wide, cell (3, 2) is byte 19. mine checks no bounds, so around
// asks inside first.
struct grid {
  int w, h;
  const std::string& layout;
  bool mine(int x, int y) const { return layout[static_cast<std::size_t>(y) * w + x] == '*'; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  int around(int x, int y) const {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if ((dx || dy) && inside(x + dx, y + dy) && mine(x + dx, y + dy)) ++n;
    return n;
  }
};

// Each cell's opening (from 1), 0 for none: the zero cells joined through
// their eight neighbours.
std::vector<int> openings(const grid& g, int& count) {
  std::vector<int> of(static_cast<std::size_t>(g.w) * g.h, 0);
  count = 0;
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      // A mine with no mine beside it also has around 0, so mines are ruled out on their own.
      if (g.mine(x, y) || g.around(x, y) != 0 || of[y * g.w + x]) continue;
      ++count;
      std::vector<std::pair<int, int>> todo{{x, y}};
      of[y * g.w + x] = count;
      while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = cx + dx, ny = cy + dy;
            if (!g.inside(nx, ny) || of[ny * g.w + nx] || g.mine(nx, ny) || g.around(nx, ny) != 0) continue;
            of[ny * g.w + nx] = count;
            todo.emplace_back(nx, ny);
          }
      }
    }
  return of;
}

// Whether a numbered cell lies on an opening's rim.
bool on_rim(const grid& g, const std::vector<int>& of, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (g.inside(x + dx, y + dy) && of[(y + dy) * g.w + x + dx]) return true;
  return false;
}

// The board as the moves leave it, and the cells each move changed.
struct play {
  const grid& g;
  std::vector<char> open, flag;
  int free_left;
  bool over = false;
  std::vector<cell_change>& changes;
  play(const grid& gr, int mines, std::vector<cell_change>& ch)
      : g(gr), open(gr.layout.size(), 0), flag(gr.layout.size(), 0), free_left(gr.w * gr.h - mines), changes(ch) {}

  void uncover_one(int x, int y, std::size_t event, bool beyond) {
    char& o = open[y * g.w + x];
    if (o) return;
    o = 1;
    if (!g.mine(x, y)) --free_left;
    // The game's flood opens a flagged neighbour too (docs/quirks.md), which
    // the community's model of a game never does.
    const bool flagged = flag[y * g.w + x] != 0;
    changes.push_back({event, x, y, cell_state::uncovered, g.mine(x, y) ? -1 : g.around(x, y), beyond || flagged});
  }
  // The empty area opens with its rim, flags and all.
  void uncover(int x, int y, std::size_t event, bool beyond) {
    uncover_one(x, y, event, beyond);
    if (g.mine(x, y)) {
      over = true;
      return;
    }
    std::vector<std::pair<int, int>> todo;
    if (g.around(x, y) == 0) todo.emplace_back(x, y);
    std::vector<char> swept(open.size(), 0);
    while (!todo.empty()) {
      const auto [cx, cy] = todo.back();
      todo.pop_back();
      if (swept[cy * g.w + cx]) continue;
      swept[cy * g.w + cx] = 1;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = cx + dx, ny = cy + dy;
          if (!g.inside(nx, ny)) continue;
          uncover_one(nx, ny, event, beyond);
          if (g.around(nx, ny) == 0 && !swept[ny * g.w + nx]) todo.emplace_back(nx, ny);
        }
    }
    if (free_left == 0) over = true;
  }
  void toggle_flag(int x, int y, std::size_t event, bool beyond) {
    char& f = flag[y * g.w + x];
    f = !f;
    changes.push_back({event, x, y, f ? cell_state::flagged : cell_state::unflagged, 0, beyond});
  }
};

// The edges are outside: x counts from 581 to 629, y from 451 to 469.
bool in_konec(int x, int y) { return KONEC_X1 < x && x < KONEC_X2 && KONEC_Y1 < y && y < KONEC_Y2; }

}  // namespace

int bbbv(int width, int height, const std::string& layout) {
  const grid g{width, height, layout};
  int count = 0;
  const std::vector<int> of = openings(g, count);
  // count already holds one for each opening; the numbered cells that no opening uncovers are
  // added. An 8 x 8 board with a single mine in a corner gives 1, as its three numbered cells
  // touch the opening.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!g.mine(x, y) && g.around(x, y) != 0 && !on_rim(g, of, x, y)) ++count;
  return count;
}

int board_left(const replay& r) { return (640 - CELL_PIXELS * r.width) / 2; }
int board_top(const replay& r) { return (480 - CELL_PIXELS * r.height) / 2; }
// Division truncates toward zero, so a pixel less than one cell before the origin gives cell 0,
// not -1.
int cell_of(int pixel, int origin) { return (pixel - origin) / CELL_PIXELS; }

namespace {

constexpr int LEFT = mouse_driver::LEFT, RIGHT = mouse_driver::RIGHT, BOTH = LEFT | RIGHT;

// Whether a pointer coordinate pair falls on a cell as the game maps it.
bool on_cell(const replay& r, int x, int y) {
  const int ox = board_left(r), oy = board_top(r);
  const int cx = cell_of(x, ox), cy = cell_of(y, oy);
  return x - ox > -CELL_PIXELS && y - oy > -CELL_PIXELS && cx >= 0 && cy >= 0 && cx < r.width && cy < r.height;
}

// The game's moves from the mouse reads: the buttons counted "alone" as the
// game's leftbutton and rightbutton see them.
void play_moves(const replay& r, const grid& g, game_summary& s, play& p) {
  const int ox = board_left(r), oy = board_top(r);
  int held = 0, last_x = 0, last_y = 0;
  bool after_both = false;  // the left held alone again after a press of both
  for (std::size_t i = 0; i < r.events.size() && !p.over; ++i) {
    const replay_event& e = r.events[i];
    if (e.what != observed::mouse) continue;
    if (held == LEFT && e.a != LEFT) {
      const int cx = cell_of(last_x, ox), cy = cell_of(last_y, oy);
      if (on_cell(r, last_x, last_y) && !p.flag[cy * g.w + cx]) {
        s.moves.push_back({move_kind::uncover, cx, cy, e.ms});
        p.uncover(cx, cy, i, after_both || (e.a & RIGHT) != 0);
      } else if (!on_cell(r, last_x, last_y) && in_konec(last_x, last_y)) {
        p.over = true;
      }
    }
    if (held != RIGHT && e.a == RIGHT) {
      const int cx = cell_of(e.b, ox), cy = cell_of(e.c, oy);
      if (on_cell(r, e.b, e.c) && !p.open[cy * g.w + cx]) {
        s.moves.push_back({p.flag[cy * g.w + cx] ? move_kind::unflag : move_kind::flag, cx, cy, e.ms});
        p.toggle_flag(cx, cy, i, (held & BOTH) == BOTH);
      }
    }
    if (e.a == LEFT && held != LEFT) after_both = (held & BOTH) == BOTH;
    held = e.a, last_x = e.b, last_y = e.c;
    if (p.over) s.end_event = i + 1, s.end_ms = e.ms;
  }
}

// The clicks as the community's tools count them from the exported lines
// (releases before presses within one read, as the export writes them).
void count_clicks(const replay& r, game_summary& s) {
  bool left = false, right = false, after_both = false;
  int held = 0, x = 0, y = 0;
  for (std::size_t i = 0; i < s.end_event; ++i) {
    const replay_event& e = r.events[i];
    if (e.what != observed::mouse) continue;
    const int pressed = e.a & ~held, released = held & ~e.a;
    const bool cell = on_cell(r, e.b, e.c);
    if (released & LEFT) {
      left = false;
      if (!cell) {
        if (!right) ++s.presses_beside;
        after_both = false;
      } else if (right) {
        ++s.both_clicks, after_both = true;
      } else if (after_both) {
        after_both = false;
      } else {
        ++s.left_clicks;
      }
    }
    if (released & RIGHT) {
      right = false;
      if (!cell) {
        after_both = left;
      } else if (left) {
        ++s.both_clicks, after_both = true;
      } else {
        after_both = false;
      }
    }
    if (pressed & LEFT) left = true;
    if (pressed & RIGHT) {
      right = true;
      if (cell && !left) ++s.right_clicks, after_both = false;
    }
    held = e.a, x = e.b, y = e.c;
  }
  // A game ended by the left button's uncovering as the right joined it:
  // the export ends before either release, yet the click was made.
  if (left && right && !after_both && on_cell(r, x, y)) ++s.both_clicks;
}

}  // namespace

game_summary summarize(const replay& r) {
  game_summary s;
  const grid g{r.width, r.height, r.layout};
  play p(g, r.mines, s.changes);
  s.end_event = r.events.size();
  s.end_ms = r.duration_ms;
  play_moves(r, g, s, p);
  count_clicks(r, s);
  int count = 0;
  const std::vector<int> of = openings(g, count);
  std::vector<char> solved(static_cast<std::size_t>(count) + 1, 0);
  s.bbbv = bbbv(r.width, r.height, r.layout);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      if (!p.open[y * g.w + x] || g.mine(x, y)) continue;
      if (of[y * g.w + x]) {
        solved[of[y * g.w + x]] = 1;
      } else if (!on_rim(g, of, x, y)) {
        ++s.solved_bbbv;
      }
    }
  for (char c : solved) s.solved_bbbv += c;
  return s;
}

std::string seconds_text(std::int64_t ms) {
  char text[32];
  const char* sign = ms < 0 ? "-" : "";
  const unsigned long long m =
      ms < 0 ? 0ULL - static_cast<unsigned long long>(ms) : static_cast<unsigned long long>(ms);
  std::snprintf(text, sizeof text, "%s%llu.%03llu", sign, m / 1000, m % 1000);
  return text;
}

std::string bbbv_per_second(int solved_bbbv, std::int64_t ms) {
  if (ms <= 0 || solved_bbbv <= 0) return "0.000";
  // Thousandths, truncated: the tools cut the figure, they do not round it.
  const long long thousandths = static_cast<long long>(solved_bbbv) * 1000000LL / ms;
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld", thousandths / 1000, thousandths % 1000);
  return text;
}

std::string replay_info(const replay& r) {
  const game_summary s = summarize(r);
  std::string out;
  out += "board: " + std::to_string(r.width) + " x " + std::to_string(r.height) + "\n";
  out += "mines: " + std::to_string(r.mines) + "\n";
  out += std::string("result: ") + result_name(r.result) + "\n";
  out += "time: " + std::to_string(r.time) + "\n";
  out += "exact time: " + seconds_text(s.end_ms) + "\n";
  out += "3BV: " + std::to_string(s.bbbv) + "\n";
  out += "solved 3BV: " + std::to_string(s.solved_bbbv) + "\n";
  out += "3BV/s: " + bbbv_per_second(s.solved_bbbv, s.end_ms) + "\n";
  out += "left clicks: " + std::to_string(s.left_clicks) + "\n";
  out += "right clicks: " + std::to_string(s.right_clicks) + "\n";
  out += "both-button clicks: " + std::to_string(s.both_clicks) + "\n";
  out += "clicks: " + std::to_string(s.clicks()) + "\n";
  out += "presses beside the board: " + std::to_string(s.presses_beside) + "\n";
  return out;
}

}  // namespace pastolovina::platform
