// SPDX-License-Identifier: MIT
// Build tool: takes the 8 x 8 glyphs of code page 852 from a PSF1 console font and writes them as C++.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/cp852.h"

namespace {

std::vector<unsigned char> read_gz(const char* path) {
  gzFile f = gzopen(path, "rb");
  if (!f) {
    std::fprintf(stderr, "make_font8x8: cannot open %s\n", path);
    std::exit(1);
  }
  std::vector<unsigned char> data;
  unsigned char buf[4096];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  gzclose(f);
  return data;
}

// Where the console font lacks a picture character, its nearest look-alike.
const std::map<char32_t, char32_t> look_alike = {
    {0x25BA, 0x25B6},  // ► as ▶
    {0x25C4, 0x25C0},  // ◄ as ◀
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_font8x8 FONT.psf.gz OUT.cpp\n");
    return 2;
  }
  std::vector<unsigned char> d = read_gz(argv[1]);
  if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04 || !(d[2] & 0x02) || d[3] != 8) {
    std::fprintf(stderr, "make_font8x8: %s is not an 8-pixel PSF1 font with a Unicode table\n", argv[1]);
    return 1;
  }
  const size_t glyphs = (d[2] & 0x01) ? 512 : 256;
  size_t pos = 4 + glyphs * 8;
  std::map<char32_t, size_t> glyph_of;
  for (size_t g = 0; g < glyphs && pos + 1 < d.size(); ++g) {
    bool in_sequence = false;
    while (pos + 1 < d.size()) {
      char32_t u = d[pos] | (d[pos + 1] << 8);
      pos += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) in_sequence = true;
      if (!in_sequence && !glyph_of.count(u)) glyph_of[u] = g;
    }
  }
  std::ofstream out(argv[2]);
  out << "// Generated at build time from " << argv[1] << "; not to be edited.\n"
      << "namespace pastolovina::platform {\nextern const unsigned char font8x8[256][8];\n"
      << "const unsigned char font8x8[256][8] = {\n";
  for (int code = 0; code < 256; ++code) {
    char32_t u = pastolovina::platform::cp852_unicode[code];
    const unsigned char* rows = nullptr;
    if (code != 0) {
      auto it = glyph_of.find(u);
      if (it == glyph_of.end() && look_alike.count(u)) it = glyph_of.find(look_alike.at(u));
      if (it == glyph_of.end()) {
        std::fprintf(stderr, "make_font8x8: no glyph for code %d (U+%04X)\n", code, unsigned(u));
        return 1;
      }
      rows = &d[4 + it->second * 8];
    }
    out << "  {";
    for (int r = 0; r < 8; ++r) out << (r ? ", " : "") << int(rows ? rows[r] : 0);
    out << "},\n";
  }
  out << "};\n}  // namespace pastolovina::platform\n";
  return out ? 0 : 1;
}
