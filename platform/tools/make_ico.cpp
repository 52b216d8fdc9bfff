// SPDX-License-Identifier: MIT
// Build tool: puts the icon's PNG pictures into one Windows .ico file, each picture stored whole as PNG.
// usage: make_ico OUT.ico IN.png...  (each IN a square PNG of at most 256 pixels)
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<std::uint8_t>;

constexpr std::size_t HEADER = 6, ENTRY = 16;
constexpr std::uint32_t MAX_SIDE = 256;

bool read_all(const char* path, bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return in.good() || in.eof();
}

std::uint32_t big32(const bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// The width and height from the PNG's header chunk, which comes first.
bool png_size(const bytes& b, std::uint32_t& w, std::uint32_t& h) {
  static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 33) return false;
  for (int i = 0; i < 8; ++i)
    if (b[i] != SIGNATURE[i]) return false;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
  w = big32(b, 16), h = big32(b, 20);
  return w >= 1 && h >= 1 && w <= MAX_SIDE && h <= MAX_SIDE;
}

void little16(bytes& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void little32(bytes& out, std::uint32_t v) {
  little16(out, v & 0xFFFF);
  little16(out, v >> 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_ico OUT.ico IN.png...\n");
    return 2;
  }
  std::vector<bytes> pictures;
  bytes ico;
  const int count = argc - 2;
  little16(ico, 0), little16(ico, 1), little16(ico, static_cast<unsigned>(count));  // reserved, an icon, how many
  std::uint32_t offset = static_cast<std::uint32_t>(HEADER + ENTRY * static_cast<std::size_t>(count));
  for (int i = 2; i < argc; ++i) {
    bytes png;
    std::uint32_t w = 0, h = 0;
    if (!read_all(argv[i], png) || !png_size(png, w, h)) {
      std::fprintf(stderr, "make_ico: %s is no PNG of at most %u pixels a side\n", argv[i], MAX_SIDE);
      return 1;
    }
    ico.push_back(static_cast<std::uint8_t>(w == MAX_SIDE ? 0 : w));  // 0 stands for 256
    ico.push_back(static_cast<std::uint8_t>(h == MAX_SIDE ? 0 : h));
    ico.push_back(0), ico.push_back(0);         // no palette, reserved
    little16(ico, 1), little16(ico, 32);        // planes, bits per pixel
    little32(ico, static_cast<std::uint32_t>(png.size()));
    little32(ico, offset);
    offset += static_cast<std::uint32_t>(png.size());
    pictures.push_back(std::move(png));
  }
  for (const bytes& p : pictures) ico.insert(ico.end(), p.begin(), p.end());
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::fprintf(stderr, "make_ico: cannot write %s\n", argv[1]);
    return 1;
  }
  const bool ok = std::fwrite(ico.data(), 1, ico.size(), out) == ico.size();
  return std::fclose(out) == 0 && ok ? 0 : 1;
}
