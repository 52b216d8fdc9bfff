// SPDX-License-Identifier: MIT
// Build tool of the web page: takes the 8 x 16 glyphs of code page 852 for its text screen from a
// PSF1 console font with a Unicode table and writes them as C++. A character the font lacks
// (some of the PC's picture characters) stays blank; the program prints none of them.
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

#include "platform/cp852.h"

namespace {

constexpr int ROWS = 16;

bool read_gz(const char* path, std::vector<unsigned char>& data) {
  gzFile f = gzopen(path, "rb");
  if (!f) return false;
  unsigned char buf[4096];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  gzclose(f);
  return n == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_textfont FONT.psf.gz OUT.cpp\n");
    return 2;
  }
  std::vector<unsigned char> d;
  if (!read_gz(argv[1], d) || d.size() < 4 || d[0] != 0x36 || d[1] != 0x04 || !(d[2] & 0x02) || d[3] != ROWS) {
    std::fprintf(stderr, "make_textfont: %s is not a 16-row PSF1 font with a Unicode table\n", argv[1]);
    return 1;
  }
  const size_t glyphs = (d[2] & 0x01) ? 512 : 256;
  std::map<char32_t, size_t> glyph_of;
  size_t pos = 4 + glyphs * ROWS;
  for (size_t g = 0; g < glyphs && pos + 1 < d.size(); ++g) {
    bool in_sequence = false;
    while (pos + 1 < d.size()) {
      const char32_t u = d[pos] | (d[pos + 1] << 8);
      pos += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) in_sequence = true;
      if (!in_sequence && !glyph_of.count(u)) glyph_of[u] = g;
    }
  }
  std::ofstream out(argv[2]);
  out << "// Generated at build time from " << argv[1] << "; not to be edited.\n"
      << "namespace pastolovina::platform {\nextern const unsigned char font8x16[256][16];\n"
      << "const unsigned char font8x16[256][16] = {\n";
  for (int code = 0; code < 256; ++code) {
    const auto it = code == 0 ? glyph_of.end() : glyph_of.find(pastolovina::platform::cp852_unicode[code]);
    out << "  {";
    for (int r = 0; r < ROWS; ++r)
      out << (r ? ", " : "") << int(it == glyph_of.end() ? 0 : d[4 + it->second * ROWS + r]);
    out << "},\n";
  }
  out << "};\n}  // namespace pastolovina::platform\n";
  return out ? 0 : 1;
}
