// SPDX-License-Identifier: MIT
// The build tools' reader of gzip-compressed PSF1 console fonts with their Unicode tables.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace pastolovina::tools {

// A PSF1 font: each glyph is `height` bytes, one a row. A glyph's entry in
// the Unicode table lists first the character it was drawn for and then the
// characters it stands in for; sequences after 0xFFFE are not single characters.
struct psf_font {
  std::vector<unsigned char> data;
  int height = 0;
  std::map<char32_t, std::size_t> glyph_of;  // the first glyph that lists each character
  std::map<std::size_t, char32_t> own;       // each glyph's first character
  const unsigned char* rows(std::size_t glyph) const { return &data[4 + glyph * height]; }
};

inline bool read_gz(const char* path, std::vector<unsigned char>& data) {
  gzFile f = gzopen(path, "rb");
  if (!f) return false;
  unsigned char buf[4096];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  gzclose(f);
  return n == 0;
}

// Reads the font at path, which must have glyphs of the given height and a
// Unicode table; false with the reason in error otherwise.
inline bool read_psf(const char* path, int height, psf_font& f, std::string& error) {
  f = psf_font{};
  f.height = height;
  if (!read_gz(path, f.data)) {
    error = std::string("cannot read ") + path;
    return false;
  }
  const std::vector<unsigned char>& d = f.data;
  const std::size_t glyphs = d.size() >= 4 && (d[2] & 0x01) ? 512 : 256;
  if (d.size() < 4 + glyphs * height || d[0] != 0x36 || d[1] != 0x04 || !(d[2] & 0x02) || d[3] != height) {
    error = std::string(path) + " is not a " + std::to_string(height) + "-row PSF1 font with a Unicode table";
    return false;
  }
  std::size_t pos = 4 + glyphs * height;
  for (std::size_t g = 0; g < glyphs && pos + 1 < d.size(); ++g) {
    bool in_sequence = false;
    while (pos + 1 < d.size()) {
      const char32_t u = d[pos] | (d[pos + 1] << 8);
      pos += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) in_sequence = true;
      if (in_sequence) continue;
      if (!f.own.count(g)) f.own[g] = u;
      if (!f.glyph_of.count(u)) f.glyph_of[u] = g;
    }
  }
  return true;
}

}  // namespace pastolovina::tools
