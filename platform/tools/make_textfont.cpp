// SPDX-License-Identifier: MIT
// Build tool of the web page: takes the 8 x 16 glyphs of code page 852 for its text screen from a
// PSF1 console font with a Unicode table and writes them as C++. A character the font lacks
// (some of the PC's picture characters) stays blank; the program prints none of them.
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/input/cp852.h"
#include "platform/tools/psf.h"

constexpr int ROWS = 16;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_textfont FONT.psf.gz OUT.cpp\n");
    return 2;
  }
  pastolovina::tools::psf_font font;
  std::string error;
  if (!pastolovina::tools::read_psf(argv[1], ROWS, font, error)) {
    std::fprintf(stderr, "make_textfont: %s\n", error.c_str());
    return 1;
  }
  const auto& glyph_of = font.glyph_of;
  std::ofstream out(argv[2]);
  out << "// Generated at build time from " << argv[1] << "; not to be edited.\n"
      << "namespace pastolovina::platform {\nextern const unsigned char font8x16[256][16];\n"
      << "const unsigned char font8x16[256][16] = {\n";
  for (int code = 0; code < 256; ++code) {
    const auto it = code == 0 ? glyph_of.end() : glyph_of.find(pastolovina::platform::cp852_unicode[code]);
    out << "  {";
    for (int r = 0; r < ROWS; ++r) out << (r ? ", " : "") << int(it == glyph_of.end() ? 0 : font.rows(it->second)[r]);
    out << "},\n";
  }
  out << "};\n}  // namespace pastolovina::platform\n";
  return out ? 0 : 1;
}
