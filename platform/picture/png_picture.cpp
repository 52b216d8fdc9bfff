// SPDX-License-Identifier: MIT
// The PNG encoder of the screenshots: one IDAT chunk whose zlib stream is a single
// deflate block with the fixed Huffman codes. Every row is stored unfiltered and
// matched only against the previous pixel and the pixel above, which is all the
// game's flat screens need to shrink well.
#include "platform/picture/png_picture.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/graphics.h"
#include "platform/picture/deflate.h"

namespace pastolovina::platform {

namespace {

constexpr std::size_t PIXEL = 3;
using deflate::MAX_MATCH;
using deflate::MIN_MATCH;
using deflate::WINDOW;

// The CRC-32 of PNG chunks (the reflected polynomial 0xEDB88320).
std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// The Adler-32 that ends a zlib stream.
std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The zlib stream of data, whose rows are stride bytes long.
std::vector<std::uint8_t> zlib_stream(const std::vector<std::uint8_t>& data, std::size_t stride) {
  std::vector<std::uint8_t> out{0x78, 0x01};  // deflate, 32 KiB window, no dictionary
  deflate::block_writer block(out);
  const std::size_t n = data.size();
  for (std::size_t i = 0; i < n;) {
    std::size_t best = 0, best_distance = 0;
    for (const std::size_t distance : {PIXEL, stride}) {
      if (distance > i || distance > WINDOW) continue;
      std::size_t length = 0;
      while (length < MAX_MATCH && i + length < n && data[i + length] == data[i + length - distance]) ++length;
      if (length > best) {
        best = length;
        best_distance = distance;
      }
    }
    if (best >= MIN_MATCH) {
      block.match(static_cast<int>(best), static_cast<int>(best_distance));
      i += best;
    } else {
      block.literal(data[i]);
      ++i;
    }
  }
  block.finish();
  put32(out, adler32(data));
  return out;
}

void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
  put32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put32(png, crc32(png.data() + start, png.size() - start));
}

// The image data of w x h pixels: each row unfiltered, the whole compressed.
std::vector<std::uint8_t> image_data(const std::uint8_t* rgb, int width, int height) {
  const std::size_t row = PIXEL * width;
  std::vector<std::uint8_t> rows;
  rows.reserve((row + 1) * height);
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);  // filter type None
    rows.insert(rows.end(), rgb + y * row, rgb + (y + 1) * row);
  }
  return zlib_stream(rows, row + 1);
}

std::vector<std::uint8_t> start_png(int width, int height) {
  std::vector<std::uint8_t> header;
  put32(header, width);
  put32(header, height);
  // 8 bits a sample, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  chunk(png, "IHDR", header);
  return png;
}

void put16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// A frame's control: where it lies, how long it shows (in thousandths of a
// second), nothing disposed of after it, and drawn over what is there.
std::vector<std::uint8_t> frame_control(std::uint32_t sequence, const png_frame& f) {
  std::vector<std::uint8_t> c;
  put32(c, sequence);
  put32(c, f.w);
  put32(c, f.h);
  put32(c, f.x);
  put32(c, f.y);
  put16(c, std::min(f.delay_ms, 65535));
  put16(c, 1000);
  c.push_back(0);  // APNG_DISPOSE_OP_NONE
  c.push_back(0);  // APNG_BLEND_OP_SOURCE
  return c;
}

}  // namespace

std::vector<std::uint8_t> encode_png_rgb(const std::uint8_t* rgb, int width, int height) {
  std::vector<std::uint8_t> png = start_png(width, height);
  chunk(png, "IDAT", image_data(rgb, width, height));
  chunk(png, "IEND", {});
  return png;
}

std::vector<std::uint8_t> encode_apng(int width, int height, const std::vector<png_frame>& frames) {
  std::vector<std::uint8_t> png = start_png(width, height);
  std::vector<std::uint8_t> control;
  put32(control, static_cast<std::uint32_t>(frames.size()));
  put32(control, 0);  // played for ever
  chunk(png, "acTL", control);
  std::uint32_t sequence = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const png_frame& f = frames[i];
    chunk(png, "fcTL", frame_control(sequence++, f));
    std::vector<std::uint8_t> data = image_data(f.rgb.data(), f.w, f.h);
    if (i == 0) {
      chunk(png, "IDAT", data);
      continue;
    }
    std::vector<std::uint8_t> numbered;
    put32(numbered, sequence++);
    numbered.insert(numbered.end(), data.begin(), data.end());
    chunk(png, "fdAT", numbered);
  }
  chunk(png, "IEND", {});
  return png;
}


bool write_picture_png(std::FILE* f) {
  std::vector<std::uint8_t> rgb(PIXEL * SCREEN_W * SCREEN_H);
  const std::uint8_t* fb = framebuffer();
  for (std::size_t i = 0; i < std::size_t{SCREEN_W} * SCREEN_H; ++i) {
    const std::uint32_t colour = vga_palette[fb[i] & 15];
    rgb[PIXEL * i] = static_cast<std::uint8_t>(colour >> 16);
    rgb[PIXEL * i + 1] = static_cast<std::uint8_t>(colour >> 8);
    rgb[PIXEL * i + 2] = static_cast<std::uint8_t>(colour);
  }
  const std::vector<std::uint8_t> png = encode_png_rgb(rgb.data(), SCREEN_W, SCREEN_H);
  return std::fwrite(png.data(), 1, png.size(), f) == png.size();
}

}  // namespace pastolovina::platform
