// SPDX-License-Identifier: MIT
// The game's own pointer, which the window and the page show: an arrow with its
// hot spot at the tip (top left).
#pragma once

namespace pastolovina::platform {

// 'X' is the black outline, 'o' the white body, '.' lets the picture through;
// each row ends with a zero, so the rows lie ARROW_W + 1 bytes apart.
constexpr int ARROW_W = 11, ARROW_H = 17;
// clang-format off
inline constexpr char arrow[ARROW_H][ARROW_W + 1] = {
    "X..........",
    "XX.........",
    "XoX........",
    "XooX.......",
    "XoooX......",
    "XooooX.....",
    "XoooooX....",
    "XooooooX...",
    "XoooooooX..",
    "XooooooooX.",
    "XoooooXXXXX",
    "XooXooX....",
    "XoX.XooX...",
    "XX..XooX...",
    "X....XooX..",
    ".....XooX..",
    "......XX...",
};
// clang-format on

}  // namespace pastolovina::platform
