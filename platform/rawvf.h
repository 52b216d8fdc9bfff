// SPDX-License-Identifier: MIT
// A replay as the minesweeper community's RAW video text (RAWVF, revision 6); called by --export-rawvf.
#pragma once

#include <string>

#include "platform/replay.h"

namespace pastolovina::platform {

// The header lines, the board ('*' a mine, '0' a free cell) and the game's
// mouse events (lc, lr, rc, rr, mv) with the seconds since the set-up to the
// millisecond, the cell's column and row from 1, and the pointer's position
// relative to the board scaled to squares of 16 pixels, as the format's
// parsers count them. After the mouse events of each read, the board events
// of the cells it changed (numberN, blast, flag, questionmark), a
// "nonstandard" line before each the community's model of a game would not
// have made. Only the game's own events are written: the end dialog's are
// not.
std::string export_rawvf(const replay& r);

// A holder's name, bytes of the PC code page, as UTF-8: the letters as they
// are, control bytes left out, trailing spaces cut; "Anonymous" for none.
std::string rawvf_player(const std::string& name);

}  // namespace pastolovina::platform
