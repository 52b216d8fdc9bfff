// SPDX-License-Identifier: MIT
// Text entry field: keys typed straight onto the graphics screen into a fixed 30-byte name.
#pragma once

namespace pastolovina {

// Reads keys until Enter, drawing each character at (x + 8 * position, y)
// in light grey with the 8 x 8 font in force. Backspace erases the last
// character with the colour pozcol of the surface below. A character is
// taken while fewer than maxchar + 1 and fewer than 29 are held; a cursor or
// function key arrives as 0 and its scan code, two characters. kam (30
// bytes) ends with the characters, spaces up to position 28 and a 0 byte.
void gnacti(int x, int y, int maxchar, int pozcol, char* kam);

}  // namespace pastolovina
