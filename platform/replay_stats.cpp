// SPDX-License-Identifier: MIT
// A replay's statistics: the board's 3BV, the game's moves played from the recorded mouse, and the info lines.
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

// The board as the moves leave it.
struct play {
  // free_left counts the free cells still covered, 54 at first for 8 x 8 with 10 mines; uncover
  // ends the play when it reaches 0 or a mine is opened.
  const grid& g;
  std::vector<char> open, flag;
  int free_left;
  bool over = false;
  explicit play(const grid& gr, int mines)
      : g(gr), open(gr.layout.size(), 0), flag(gr.layout.size(), 0), free_left(gr.w * gr.h - mines) {}

  void uncover_one(int x, int y) {
    // Opening a mine, or a cell already open, must not lower the count, or the game would end
    // early.
    if (!open[y * g.w + x] && !g.mine(x, y)) --free_left;
    open[y * g.w + x] = 1;
  }
  // The empty area opens with its rim, flags and all.
  void uncover(int x, int y) {
    uncover_one(x, y);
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
      // Several neighbours can queue a cell before its turn; swept drops the repeats.
      if (swept[cy * g.w + cx]) continue;
      swept[cy * g.w + cx] = 1;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = cx + dx, ny = cy + dy;
          if (!g.inside(nx, ny)) continue;
          uncover_one(nx, ny);
          if (g.around(nx, ny) == 0 && !swept[ny * g.w + nx]) todo.emplace_back(nx, ny);
        }
    }
    if (free_left == 0) over = true;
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

game_summary summarize(const replay& r) {
  game_summary s;
  const grid g{r.width, r.height, r.layout};
  play p(g, r.mines);
  const int ox = board_left(r), oy = board_top(r);
  int held = 0, last_x = 0, last_y = 0;
  bool konec_pressed = false;
  s.end_event = r.events.size();
  s.end_ms = r.duration_ms;
  for (std::size_t i = 0; i < r.events.size() && !p.over; ++i) {
    const replay_event& e = r.events[i];
    if (e.what != observed::mouse) continue;
    // The whole buttons value is compared, not a bit: a change from LEFT to any other value counts
    // as the left button's release.
    const bool left_before = held == mouse_driver::LEFT, right_before = held == mouse_driver::RIGHT;
    const bool left_now = e.a == mouse_driver::LEFT, right_now = e.a == mouse_driver::RIGHT;
    if (!left_before && left_now) {
      ++s.left_clicks;
      konec_pressed = in_konec(e.b, e.c);
    }
    if (!right_before && right_now) ++s.right_clicks;
    if (left_before && !left_now) {
      // Uses the position of the previous mouse event, the last with the button held, not that of
      // the release. The strip just left of and above the board counts as its first column and
      // row, as cell_of gives 0 there.
      const int cx = cell_of(last_x, ox), cy = cell_of(last_y, oy);
      const bool on_board = last_x - ox > -CELL_PIXELS && last_y - oy > -CELL_PIXELS && g.inside(cx, cy);
      if (on_board && !p.flag[cy * g.w + cx]) {
        s.moves.push_back({move_kind::uncover, cx, cy, e.ms});
        p.uncover(cx, cy);
      } else if (!on_board && konec_pressed && in_konec(e.b, e.c)) {
        // Needs the press and the release both in the box; a release on the board does not get
        // here.
        p.over = true;
      }
    }
    if (!right_before && right_now) {
      const int cx = cell_of(e.b, ox), cy = cell_of(e.c, oy);
      const bool on_board = e.b - ox > -CELL_PIXELS && e.c - oy > -CELL_PIXELS && g.inside(cx, cy);
      if (on_board && !p.open[cy * g.w + cx]) {
        char& f = p.flag[cy * g.w + cx];
        s.moves.push_back({f ? move_kind::unflag : move_kind::flag, cx, cy, e.ms});
        f = !f;
      }
    }
    held = e.a, last_x = e.b, last_y = e.c;
    // end_event is one past the deciding event; without one, both keep the values set before the
    // loop.
    if (p.over) s.end_event = i + 1, s.end_ms = e.ms;
  }
  int count = 0;
  const std::vector<int> of = openings(g, count);
  // Opening numbers start at 1, so slot 0 stays 0 and adds nothing to the sum. One open cell is
  // enough to mark an opening, since uncover opens it whole.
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

std::string replay_info(const replay& r) {
  const game_summary s = summarize(r);
  const double seconds = s.end_ms > 0 ? static_cast<double>(s.end_ms) / 1000.0 : 0.0;
  char rate[32] = "0.000";
  // Measured to the deciding event, not by the recorded whole seconds: 12 solved in 8000 ms gives
  // 1.500. With no time passed the text stays 0.000, which avoids dividing by zero.
  if (seconds > 0) std::snprintf(rate, sizeof rate, "%.3f", s.solved_bbbv / seconds);
  std::string out;
  out += "board: " + std::to_string(r.width) + " x " + std::to_string(r.height) + "\n";
  out += "mines: " + std::to_string(r.mines) + "\n";
  out += std::string("result: ") + result_name(r.result) + "\n";
  out += "time: " + std::to_string(r.time) + "\n";
  out += "3BV: " + std::to_string(s.bbbv) + "\n";
  out += "solved 3BV: " + std::to_string(s.solved_bbbv) + "\n";
  out += std::string("3BV/s: ") + rate + "\n";
  out += "left clicks: " + std::to_string(s.left_clicks) + "\n";
  out += "right clicks: " + std::to_string(s.right_clicks) + "\n";
  return out;
}

}  // namespace pastolovina::platform
