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
  // Codes typed into a name, whose characters znak852 gives (the PC's pictures for control codes).
  const int cases[] = {
      'a',  'e',  'o',  'Z', 0x82, 0xA1,  // é, í
      0x9F, 0xFD, 0xD8,                   // č, ř, ě
      0xBA, 0xCD,                         // ║ and ═, not │ and ─
      16,   17,   27,   30,  31,   26,   24,
  };
  std::string keys = "key";
  for (int c : cases) keys += " " + std::to_string(c);
  nastaveni n;
  n.sirka = n.vyska = 8, n.miny = 10;
  auto b = hraj(n, dohry() + vyhraj(rozlozeni(S, 8, 8, 10)) + keys + "\nshot typed.png\n", S);
  auto shot = nacti(b.dir + "/typed.png");
  ASSERT_TRUE(shot.ok()) << b.err;

  for (size_t i = 0; i < std::size(cases); ++i) {
    const int c = cases[i];
    const std::uint32_t u = znak852(static_cast<unsigned char>(c));
    ASSERT_NE(u, 0u) << c;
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
    EXPECT_EQ(got, want) << "code " << c << " U+" << std::hex << u;
  }
}
