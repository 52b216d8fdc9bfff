// SPDX-License-Identifier: MIT
// The icons the build cut out of the game's own picture, on a transparent ground: the small sizes exact whole-factor
// enlargements of the 16 x 16 cut-out, 128 and 256 the same cell drawn anew with finer detail, and the Windows .ico
// holding them all.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "skript.h"

namespace {

constexpr int CUTX = 245, CUTY = 165, CUT = 16;

std::string skript() {
  std::ifstream in(SOURCE_DIR "/data/icon.script");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The icon's pixels as 0xAARRGGBB, with its size; empty when unreadable.
std::vector<std::uint32_t> nacti_ikonu(const std::string& path, int& w, int& h) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
  img.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) return {};
  w = static_cast<int>(img.width), h = static_cast<int>(img.height);
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < px.size(); ++i)
    px[i] = std::uint32_t{rgba[4 * i + 3]} << 24 | rgba[4 * i] << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2];
  return px;
}

// The cut-out's pixel as the icon should have it: the black ring around the cell transparent.
std::uint32_t ocekavany(const testy::snimek& s, int x, int y) {
  const bool okraj = x == 0 || y == 0 || x == CUT - 1 || y == CUT - 1;
  const int barva = s.at(CUTX + x, CUTY + y);
  return okraj && barva == pastolovina::BLACK ? 0 : 0xFF000000u | pastolovina::platform::vga_palette[barva];
}

TEST(Icon, TheSmallSizesAreTheFlaggedCellOfTheGameScaledWithoutBlurOnATransparentGround) {
  // The same script the build runs, so the picture is the game's own drawing.
  const testy::beh b = testy::spustcisty(skript());
  ASSERT_EQ(b.status, 0) << b.err;
  const testy::snimek s = testy::nacti(b.dir + "/shot.png");
  ASSERT_TRUE(s.ok());
  // The cut-out is a flagged cell: some of the flag's red, framed in black.
  bool cervena = false;
  for (int y = 0; y < CUT; ++y)
    for (int x = 0; x < CUT; ++x) cervena |= s.at(CUTX + x, CUTY + y) == pastolovina::RED;
  EXPECT_TRUE(cervena);
  for (int i = 0; i < CUT; ++i) {
    EXPECT_EQ(s.at(CUTX + i, CUTY), pastolovina::BLACK);
    EXPECT_EQ(s.at(CUTX, CUTY + i), pastolovina::BLACK);
  }

  for (int n : {16, 32, 48, 64}) {
    int w = 0, h = 0;
    const std::string path = ICON_DIR "/" + std::to_string(n) + "x" + std::to_string(n) + ".png";
    const std::vector<std::uint32_t> px = nacti_ikonu(path, w, h);
    ASSERT_FALSE(px.empty()) << path;
    ASSERT_EQ(w, n);
    ASSERT_EQ(h, n);
    const int f = n / CUT;
    int spatne = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        if (px[y * n + x] != ocekavany(s, x / f, y / f)) ++spatne;
    EXPECT_EQ(spatne, 0) << n << "x" << n << ": pixels that are not the cut-out's";
  }
}

// 128 and 256: the same cell in the game's colours, drawn at the size: transparent around it, the
// face's grey in the middle, the flag's red where the cut-out has it, and smooth edges (pixels
// partly covered, blends of two colours) that no enlargement of 16 pixels has.
TEST(Icon, TheLargeSizesAreTheCellDrawnWithFinerDetail) {
  const testy::beh b = testy::spustcisty(skript());
  ASSERT_EQ(b.status, 0) << b.err;
  const testy::snimek s = testy::nacti(b.dir + "/shot.png");
  ASSERT_TRUE(s.ok());
  const std::uint32_t sede = 0xFF000000u | pastolovina::platform::vga_palette[pastolovina::DARKGRAY];
  const std::uint32_t cervena = 0xFF000000u | pastolovina::platform::vga_palette[pastolovina::RED];
  for (int n : {128, 256}) {
    int w = 0, h = 0;
    const std::string path = ICON_DIR "/" + std::to_string(n) + "x" + std::to_string(n) + ".png";
    const std::vector<std::uint32_t> px = nacti_ikonu(path, w, h);
    ASSERT_FALSE(px.empty()) << path;
    ASSERT_EQ(w, n);
    const int f = n / CUT;
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * n + x]; };
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(at(i, 0) >> 24, 0u) << n << ": the top row is not transparent at " << i;
      EXPECT_EQ(at(0, i) >> 24, 0u) << n << ": the left column is not transparent at " << i;
    }
    EXPECT_EQ(at(12 * f, 12 * f), sede) << n;
    int castecne = 0, rozdilne = 0, vlajka = 0, vlajkavykroji = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const std::uint32_t p = at(x, y), a = p >> 24;
        // A blend of two of the game's colours, or a pixel the cell covers in part.
        bool paletova = false;
        for (std::uint32_t c : pastolovina::platform::vga_palette) paletova |= (p & 0xFFFFFF) == c;
        castecne += (a > 0 && a < 255) || (a == 255 && !paletova);
        rozdilne += p != ocekavany(s, x / f, y / f);
        if (ocekavany(s, x / f, y / f) == cervena) vlajkavykroji += 1, vlajka += p == cervena;
      }
    EXPECT_GT(castecne, n) << n << ": no smooth edges";
    EXPECT_GT(rozdilne, n * n / 50) << n << ": a mere enlargement";
    EXPECT_GT(vlajka, vlajkavykroji / 2) << n << ": the flag is not where the cut-out has it";
  }
}

// The Windows icon: every picture above in one .ico, each stored as its PNG.
TEST(Icon, TheWindowsIconHoldsEverySizeAsItsPng) {
  std::ifstream in(ICON_DIR "/pastolovina.ico", std::ios::binary);
  const std::string ico((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GE(ico.size(), 6u);
  auto u16 = [&](std::size_t at) { return static_cast<unsigned char>(ico[at]) | static_cast<unsigned char>(ico[at + 1]) << 8; };
  auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16; };
  EXPECT_EQ(u16(0), 0);
  EXPECT_EQ(u16(2), 1);  // an icon, not a cursor
  ASSERT_EQ(u16(4), 6);
  int i = 0;
  for (int n : {16, 32, 48, 64, 128, 256}) {
    const std::size_t e = 6 + 16 * static_cast<std::size_t>(i++);
    ASSERT_LE(e + 16, ico.size());
    EXPECT_EQ(static_cast<unsigned char>(ico[e]), n == 256 ? 0 : n);
    const std::uint32_t size = u32(e + 8), offset = u32(e + 12);
    ASSERT_LE(std::size_t{offset} + size, ico.size());
    std::ifstream png(ICON_DIR "/" + std::to_string(n) + "x" + std::to_string(n) + ".png", std::ios::binary);
    EXPECT_EQ(ico.substr(offset, size), std::string((std::istreambuf_iterator<char>(png)), {})) << n;
  }
}

}  // namespace
