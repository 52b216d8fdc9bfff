// SPDX-License-Identifier: MIT
// The 8 x 8 glyphs on screen, checked against the console fonts and code page 852 as iconv knows it (pismo.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game_skript.h"
#include "pismo.h"

using namespace testy;

namespace {
constexpr long S = 1000000005;
}  // namespace

TEST(Glyphs, TypedCodesShowTheConsoleFontsGlyphsOfTheirCharacters) {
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
    const std::uint32_t u = c.u != 0 ? c.u : znak852(static_cast<unsigned char>(c.code));
    ASSERT_NE(u, 0u) << c.code;
    const unsigned char* rows = glyf(u);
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
