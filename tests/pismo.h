// SPDX-License-Identifier: MIT
// The tests' own text: code page 852 strings drawn into an expected picture from the installed console
// fonts (mapped with iconv) and the installed Hershey complex roman, never from the program's font tables.
#pragma once

#include <cstdint>
#include <string>

namespace testy {

// The character code page 852 code c shows: by glibc's iconv table, and for the control
// codes the PC's picture characters, which iconv does not know; 0 for code 0 or when iconv gives nothing.
std::uint32_t znak852(unsigned char c);
// The 8 rows of the glyph drawn for Unicode character u, from the first of the two
// console fonts (CONSOLE_FONT, then CONSOLE_FONT_SECOND) that has one; null when neither has.
const unsigned char* glyf(std::uint32_t u);

// Draws the code page 852 bytes t with their top-left corner at (x, y) in colour barva
// into the picture of this process, painting only the glyph pixels, as the screens
// place text. Font 0: the 8 x 8 glyphs, 8 pixels a character, each pixel a square of
// velikost x velikost. Font 8: the stroked font, at size 1 or 4. A character the fonts
// do not have, or another font or size, fails the running test.
void napis(int x, int y, const std::string& t, int barva, int font = 0, int velikost = 1);

}  // namespace testy
