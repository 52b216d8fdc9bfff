// SPDX-License-Identifier: MIT
// Build tool: takes the 8 x 8 glyphs of code page 852 from PSF1 console fonts and writes them as C++.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input/cp852.h"
#include "platform/tools/psf.h"

namespace {

using pastolovina::tools::psf_font;

psf_font read_font(const char* path) {
  psf_font f;
  std::string error;
  if (!pastolovina::tools::read_psf(path, 8, f, error)) {
    std::fprintf(stderr, "make_font8x8: %s\n", error.c_str());
    std::exit(1);
  }
  return f;
}

// Where no font has a picture character, its nearest look-alike.
const std::map<char32_t, char32_t> look_alike = {
    {0x25BA, 0x25B6},  // ► as ▶
    {0x25C4, 0x25C0},  // ◄ as ◀
};

// The glyph a font has for u or its look-alike; false when it has neither.
bool find(const psf_font& f, char32_t u, size_t& glyph, char32_t& drawn) {
  for (char32_t c : {u, look_alike.count(u) ? look_alike.at(u) : u}) {
    auto it = f.glyph_of.find(c);
    if (it != f.glyph_of.end()) {
      glyph = it->second, drawn = c;
      return true;
    }
  }
  return false;
}

}  // namespace

// The glyphs come from the first font. Where it draws a character only with
// the glyph of another character of the code page (the first font shows ▶ as
// →, ▲ as ↑ and ║ as │), the second font's glyph of its own is taken instead.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_font8x8 FONT.psf.gz SECOND.psf.gz OUT.cpp\n");
    return 2;
  }
  const psf_font main_font = read_font(argv[1]);
  const psf_font second = read_font(argv[2]);
  std::set<char32_t> page;
  for (int code = 1; code < 256; ++code) page.insert(pastolovina::platform::cp852_unicode[code]);

  std::ofstream out(argv[3]);
  out << "// Generated at build time from " << argv[1] << " and " << argv[2] << "; not to be edited.\n"
      << "namespace pastolovina::platform {\nextern const unsigned char font8x8[256][8];\n"
      << "const unsigned char font8x8[256][8] = {\n";
  for (int code = 0; code < 256; ++code) {
    const char32_t u = pastolovina::platform::cp852_unicode[code];
    const unsigned char* rows = nullptr;
    if (code != 0) {
      size_t g = 0;
      char32_t drawn = 0;
      if (!find(main_font, u, g, drawn)) {
        std::fprintf(stderr, "make_font8x8: no glyph for code %d (U+%04X)\n", code, unsigned(u));
        return 1;
      }
      rows = main_font.rows(g);
      const char32_t owner = main_font.own.at(g);
      size_t g2 = 0;
      char32_t drawn2 = 0;
      if (owner != drawn && page.count(owner) && find(second, u, g2, drawn2) && second.own.at(g2) == drawn2)
        rows = second.rows(g2);
    }
    out << "  {";
    for (int r = 0; r < 8; ++r) out << (r ? ", " : "") << int(rows ? rows[r] : 0);
    out << "},\n";
  }
  out << "};\n}  // namespace pastolovina::platform\n";
  return out ? 0 : 1;
}
