// SPDX-License-Identifier: MIT
// The screenshots' PNG encoder, read back by libpng and zlib: the pixels, the chunks' CRCs and the zlib stream.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/picture/png_picture.h"

using namespace pastolovina;

namespace {

using bytes = std::vector<std::uint8_t>;

std::uint32_t be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The file's chunks by type, each checked against its CRC with zlib's crc32; empty when malformed.
std::map<std::string, bytes> chunks(const bytes& png) {
  std::map<std::string, bytes> found;
  const bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin())) return {};
  for (std::size_t at = 8; at < png.size();) {
    if (png.size() - at < 12) return {};
    const std::uint32_t n = be32(&png[at]);
    if (png.size() - at - 12 < n) return {};
    const std::uint8_t* type = &png[at + 4];
    if (crc32(0, type, n + 4) != be32(type + 4 + n)) return {};
    found[std::string(type, type + 4)].assign(type + 4, type + 4 + n);
    at += 12 + n;
  }
  return found;
}

// The RGB pixels as libpng decodes them; empty when it refuses the file.
bytes decoded(const bytes& png, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGB;
  bytes rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) return {};
  return rgb;
}

// Checks one encoded file against the pixels it was made of, at every level.
void expect_file_of(const bytes& png, const bytes& rgb, int width, int height) {
  const auto parts = chunks(png);
  ASSERT_EQ(parts.size(), 3u) << "IHDR, IDAT and IEND with good CRCs";
  const bytes& header = parts.at("IHDR");
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(be32(&header[0]), static_cast<std::uint32_t>(width));
  EXPECT_EQ(be32(&header[4]), static_cast<std::uint32_t>(height));
  EXPECT_EQ(bytes(header.begin() + 8, header.end()), (bytes{8, 2, 0, 0, 0})) << "8-bit RGB, not interlaced";
  EXPECT_TRUE(parts.at("IEND").empty());

  // zlib's uncompress checks the Adler-32 too; every row is unfiltered.
  const std::size_t row = 3 * static_cast<std::size_t>(width);
  bytes rows((row + 1) * height + 1);
  uLongf n = rows.size();
  const bytes& stream = parts.at("IDAT");
  ASSERT_EQ(uncompress(rows.data(), &n, stream.data(), stream.size()), Z_OK);
  ASSERT_EQ(n, (row + 1) * height);
  for (int y = 0; y < height; ++y) EXPECT_EQ(rows[y * (row + 1)], 0) << "filter of row " << y;

  const bytes pixels = decoded(png, width, height);
  ASSERT_EQ(pixels.size(), rgb.size()) << "libpng reads the file";
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    ASSERT_TRUE(pixels[i] == rgb[i] && pixels[i + 1] == rgb[i + 1] && pixels[i + 2] == rgb[i + 2])
        << "pixel " << i / 3 % width << "," << i / 3 / width;
  }
}

// The current picture as the screenshot writes it.
bytes screenshot() {
  std::FILE* f = std::tmpfile();
  if (!f) return {};
  bytes png;
  if (platform::write_picture_png(f)) {
    png.resize(std::ftell(f));
    std::rewind(f);
    png.resize(std::fread(png.data(), 1, png.size(), f));
  }
  std::fclose(f);
  return png;
}

bytes picture_rgb() {
  bytes rgb;
  for (int y = 0; y < SCREEN_H; ++y)
    for (int x = 0; x < SCREEN_W; ++x) {
      const std::uint32_t c = platform::vga_palette[platform::pixel(x, y)];
      rgb.insert(rgb.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
    }
  return rgb;
}

}  // namespace

// Bands of all sixteen colours, lines across them and a patch of noise: long runs,
// rows repeated, short repeats and lone pixels.
TEST(PngPicture, ScreenshotHoldsEveryPixelInTheVgaPalette) {
  for (int c = 0; c < 16; ++c) {
    setfillstyle(SOLID_FILL, c);
    bar(0, c * 30, 639, c * 30 + 29);
  }
  for (int c = 0; c < 16; ++c) {
    setcolor(15 - c);
    line(c * 40, 0, 639 - c * 40, 479);
  }
  std::mt19937 noise(7);
  for (int y = 200; y < 264; ++y)
    for (int x = 300; x < 364; ++x) {
      setfillstyle(SOLID_FILL, static_cast<int>(noise() % 16));
      bar(x, y, x, y);
    }
  const bytes png = screenshot();
  ASSERT_FALSE(png.empty());
  expect_file_of(png, picture_rgb(), SCREEN_W, SCREEN_H);
}

// A plain screen is the common case: it must not cost the 900 kB of stored pixels.
TEST(PngPicture, PlainScreenIsSmall) {
  setfillstyle(SOLID_FILL, LIGHTGRAY);
  bar(0, 0, 639, 479);
  const bytes png = screenshot();
  expect_file_of(png, picture_rgb(), SCREEN_W, SCREEN_H);
  EXPECT_LT(png.size(), 16000u);
}

// Any bytes, not only the palette's: every literal code, runs of every length
// from the pixel before and rows copied from above, in sizes from a single pixel
// to rows too long for a match with the row above.
TEST(PngPicture, EncodesAnyPixelsOfAnySize) {
  struct size {
    int width, height;
  };
  for (const size s : {size{1, 1}, size{2, 3}, size{7, 5}, size{300, 40}, size{11000, 3}}) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    std::mt19937 random(s.width * 31 + s.height);
    const std::size_t row = 3 * static_cast<std::size_t>(s.width);
    bytes rgb(row * s.height);
    // Stretches of one kind, short or long enough for several longest matches.
    for (std::size_t i = 0; i < rgb.size();) {
      const unsigned kind = random() % 3;
      const std::size_t end = std::min(rgb.size(), i + 3 * (1 + random() % (random() % 2 ? 4 : 300)));
      for (; i < end; ++i) {
        if (kind == 0 && i >= 3) {
          rgb[i] = rgb[i - 3];
        } else if (kind == 1 && i >= row) {
          rgb[i] = rgb[i - row];
        } else {
          rgb[i] = static_cast<std::uint8_t>(random());
        }
      }
    }
    expect_file_of(platform::encode_png_rgb(rgb.data(), s.width, s.height), rgb, s.width, s.height);
  }
}
