// SPDX-License-Identifier: MIT
// The icons the build cut out of the game's own picture: every size an exact whole-factor enlargement of the 16 x 16 cut-out.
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

// The icon's pixels as 0xRRGGBB, with its size; empty when unreadable.
std::vector<std::uint32_t> nacti_ikonu(const std::string& path, int& w, int& h) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
  img.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) return {};
  w = static_cast<int>(img.width), h = static_cast<int>(img.height);
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < px.size(); ++i) px[i] = rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
  return px;
}

TEST(Icon, EverySizeIsTheFlaggedCellOfTheGameScaledWithoutBlur) {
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

  for (int n : {16, 32, 48, 64, 128, 256}) {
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
        if (px[y * n + x] != pastolovina::platform::vga_palette[s.at(CUTX + x / f, CUTY + y / f)]) ++spatne;
    EXPECT_EQ(spatne, 0) << n << "x" << n << ": pixels that are not the cut-out's";
  }
}

}  // namespace
