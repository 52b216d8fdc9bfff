// SPDX-License-Identifier: MIT
// The 8 x 8 glyphs on screen, checked against the console fonts read here and code page 852 as iconv knows it.
#include <gtest/gtest.h>
#include <iconv.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game_skript.h"

using namespace testy;

namespace {

// A PSF1 font: 256 or 512 glyphs of 8 rows, then for each glyph its
// characters as UTF-16 units, ended by 0xFFFF; the first is the one it was drawn for.
struct psf {
  std::vector<unsigned char> bytes;
  std::map<std::uint32_t, int> drawn_for;  // character -> the glyph drawn for it
  bool ok = false;
};

psf read_psf(const char* path) {
  psf f;
  gzFile in = gzopen(path, "rb");
  if (in == nullptr) return f;
  unsigned char buf[1 << 14];
  for (int n; (n = gzread(in, buf, sizeof buf)) > 0;) f.bytes.insert(f.bytes.end(), buf, buf + n);
  gzclose(in);
  const auto& b = f.bytes;
  if (b.size() < 4 || b[0] != 0x36 || b[1] != 0x04 || b[3] != 8 || !(b[2] & 2)) return f;
  const int count = (b[2] & 1) ? 512 : 256;
  size_t at = 4 + static_cast<size_t>(count) * 8;
  for (int g = 0; g < count && at + 1 < b.size(); ++g) {
    bool first = true;
    for (std::uint32_t u; at + 1 < b.size() && (u = b[at] | b[at + 1] << 8, at += 2, u != 0xFFFF);) {
      if (first && u != 0xFFFE && !f.drawn_for.count(u)) f.drawn_for[u] = g;
      first = false;
    }
  }
  f.ok = true;
  return f;
}

// What code page 852 code c stands for, by glibc's table.
std::uint32_t iconv852(unsigned char c) {
  iconv_t cd = iconv_open("UTF-32LE", "CP852");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char in[1] = {static_cast<char>(c)};
  unsigned char out[4] = {};
  char *ip = in, *op = reinterpret_cast<char*>(out);
  size_t il = 1, ol = 4;
  const bool done = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
  iconv_close(cd);
  return done ? out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24 : 0;
}

constexpr long S = 1000000005;
}  // namespace

TEST(Glyphs, TypedCodesShowTheConsoleFontsGlyphsOfTheirCharacters) {
  const psf fonts[] = {read_psf(CONSOLE_FONT), read_psf(CONSOLE_FONT_SECOND)};
  ASSERT_TRUE(fonts[0].ok && fonts[1].ok);
  // The PC's picture characters for control codes are not in iconv's table.
  // Code 16's ► is in no console font; its look-alike ▶ stands in.
  const struct {
    int code;
    std::uint32_t u;  // 0: ask iconv
  } cases[] = {
      {'a', 0},     {'e', 0},     {'o', 0},     {'Z', 0},     {0x82, 0},    {0xA1, 0},  // é, í
      {0x9F, 0},    {0xFD, 0},    {0xD8, 0},                                            // č, ř, ě typed in a name
      {0xBA, 0},    {0xCD, 0},                                                          // ║ and ═, not │ and ─
      {16, 0x25B6}, {17, 0x25C0}, {27, 0x2190}, {30, 0x25B2}, {31, 0x25BC}, {26, 0x2192}, {24, 0x2191},
  };
  std::string keys = "key";
  for (const auto& c : cases) keys += " " + std::to_string(c.code);
  nastaveni n;
  n.sirka = n.vyska = 8, n.miny = 10;
  auto b = hraj(n, dohry() + vyhraj(rozlozeni(S, 8, 8, 10)) + keys + "\nshot typed.png\n", S);
  auto shot = nacti(b.dir + "/typed.png");
  ASSERT_TRUE(shot.ok()) << b.err;

  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const std::uint32_t u = c.u != 0 ? c.u : iconv852(static_cast<unsigned char>(c.code));
    ASSERT_NE(u, 0u) << c.code;
    // The glyph drawn for the character in the first font that has one.
    const unsigned char* rows = nullptr;
    for (const psf& f : fonts) {
      auto it = f.drawn_for.find(u);
      if (it != f.drawn_for.end()) {
        rows = &f.bytes[4 + static_cast<size_t>(it->second) * 8];
        break;
      }
    }
    ASSERT_NE(rows, nullptr) << "U+" << std::hex << u;
    // The name is typed at (210, 25), 8 pixels a character, light grey on the strip's face.
    std::string want, got;
    for (int r = 0; r < 8; ++r) {
      for (int col = 0; col < 8; ++col) {
        want += (rows[r] >> (7 - col) & 1) ? '#' : '.';
        got += shot.at(210 + 8 * static_cast<int>(i) + col, 25 + r) == 7 ? '#' : '.';
      }
      want += '\n', got += '\n';
    }
    EXPECT_EQ(got, want) << "code " << c.code << " U+" << std::hex << u;
  }
}
