// SPDX-License-Identifier: MIT
// What a replay tells of its game: the board's 3BV, the moves the game's rules make of the
// recorded mouse, and the lines --replay-info prints. Called by --replay-info, --export-rawvf
// and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay.h"

namespace pastolovina::platform {

// The board's 3BV, the fewest clicks that uncover it: each opening (an area
// of cells no mine touches, joined through any of their eight neighbours,
// with its rim) counts one, and each numbered cell on no opening's rim one.
// layout is row by row, '*' a mine.
int bbbv(int width, int height, const std::string& layout);

// One move of the game, as its rules make it of the mouse.
enum class move_kind { uncover, flag, unflag };
struct board_move {
  move_kind what;
  int column, row;
  std::int64_t ms;
};

// The game as its rules play it from the recorded mouse: the left button
// uncovers at its release (or when the right joins it) the cell it was
// last held over; a right press alone flags a covered cell or takes its
// flag away; the game ends at a mine, at the last free cell or at "Konec".
struct game_summary {
  int bbbv = 0;
  int solved_bbbv = 0;
  int left_clicks = 0, right_clicks = 0;  // presses until the game ended
  std::int64_t end_ms = 0;                // when it ended, from the set-up
  std::vector<board_move> moves;
  std::size_t end_event = 0;              // the events before this one are the game's
};
game_summary summarize(const replay& r);

// The board's pixel corner: the game centres it on the 640 x 480 screen in
// cells of 15 x 15 pixels.
int board_left(const replay& r);
int board_top(const replay& r);
constexpr int CELL_PIXELS = 15;
// The column (or row) under a pointer coordinate, as the game maps it:
// the division truncates toward zero, so less than a cell off the left or
// top edge still counts as the first.
int cell_of(int pixel, int origin);

// The lines of --replay-info: "key: value", one a line.
std::string replay_info(const replay& r);

}  // namespace pastolovina::platform
