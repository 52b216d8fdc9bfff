// SPDX-License-Identifier: MIT
// Stroke tables of the stroked font, generated at build time from a Hershey roman.
#pragma once

namespace pastolovina::platform {

// A point of a glyph in font units, y downward; x = -50 lifts the pen.
struct stroked_point {
  signed char x, y;
};
// Characters 32..126: left and right bearing and the run of points.
struct stroked_glyph {
  signed char left, right;
  unsigned short first, count;
};
constexpr int STROKED_PEN_UP = -50;
extern const stroked_point stroked_points[];
extern const stroked_glyph stroked_glyphs[95];

}  // namespace pastolovina::platform
