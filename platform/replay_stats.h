// SPDX-License-Identifier: MIT
// What a replay tells of its game: the board's 3BV, the moves the game's rules make of the
// recorded mouse, the clicks as the minesweeper community counts them, and the lines
// --replay-info prints. Called by --replay-info, --export-rawvf, the games' statistics and
// the tests.
#pragma once

#include <cstddef>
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

// One cell the board changed: uncovered (showing its count, or the mine),
// flagged, or its flag taken away (the game then draws a "?", a picture
// only). event is the index in the replay's events of the mouse read that
// did it. beyond_the_rules is true where the community's model of a game
// (the one their tools replay the mouse events with) would not have made the
// change: the opening's flood uncovering a flagged cell, the left button
// uncovering when the right joins it, and a button going on alone at the end
// of a press of both.
enum class cell_state { uncovered, flagged, unflagged };
struct cell_change {
  std::size_t event;
  int column, row;
  cell_state now;
  int count;  // uncovered: the mines around, or -1 for a mine
  bool beyond_the_rules;
};

// The game as its rules play it from the recorded mouse: the left button
// uncovers at its release (or when the right joins it) the cell it was
// last held over; a right press alone flags a covered cell or takes its
// flag away; the game ends at a mine, at the last free cell or at "Konec".
struct game_summary {
  int bbbv = 0;
  int solved_bbbv = 0;
  // The clicks as the community's tools count them on the exported mouse
  // events, up to the end of the game: a left click is a left release on a
  // cell with the right button up (not the last release of a press of both);
  // a right click a right press on a cell with the left up; a press of both
  // buttons one both-button click, counted at its first release on a cell
  // (or when the game ends with both held over a cell). Presses beside the
  // board and on "Konec" are no clicks: they are counted apart.
  int left_clicks = 0, right_clicks = 0, both_clicks = 0;
  int presses_beside = 0;   // left releases off the board, "Konec" included
  std::int64_t end_ms = 0;  // when it ended, from the set-up
  std::vector<board_move> moves;
  std::vector<cell_change> changes;
  std::size_t end_event = 0;  // the events before this one are the game's
  int clicks() const { return left_clicks + right_clicks + both_clicks; }
};
game_summary summarize(const replay& r);

// Solved 3BV by the seconds, truncated to three decimals as the community's
// tools print it ("0.928" for 2 in 2154 ms); "0.000" for no time.
std::string bbbv_per_second(int solved_bbbv, std::int64_t ms);
// Milliseconds as seconds with three decimals: "2.154".
std::string seconds_text(std::int64_t ms);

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
