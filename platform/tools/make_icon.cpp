// SPDX-License-Identifier: MIT
// Build tool: the icon, from the flagged cell a screenshot of the headless runner shows, on a transparent ground.
// It writes OUTDIR/NxN.png (RGBA) for each size given: below FINE pixels each pixel of the
// 16 x 16 cut-out as an exact N/16 square, the black around the cell transparent; from FINE
// on, the same cell drawn anew at that size in the cut-out's own colours, with a thinner
// bevel and a smooth flag. And a C++ table of the cut-out's pixels (0xAARRGGBB) for the
// window icon.
//   make_icon SHOT.png X Y OUTDIR OUT.cpp SIZE...   (each SIZE a multiple of 16)
// A SIZE written mN (N at least FINE) is a maskable icon, OUTDIR/maskable-NxN.png.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int CUT = 16;
constexpr int FINE = 128;   // from this size on the cell is drawn, not enlarged
constexpr int SAMPLES = 4;  // per side of a pixel, for the drawn edges
constexpr std::uint32_t CLEAR = 0;

struct picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
};

bool read_png(const char* path, picture& p) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  p.w = static_cast<int>(image.width), p.h = static_cast<int>(image.height);
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr) != 0;
}

// n x n pixels as 0xAARRGGBB.
bool write_png(const std::string& path, const std::vector<std::uint32_t>& argb, int n) {
  std::vector<std::uint8_t> rgba(4 * argb.size());
  for (std::size_t i = 0; i < argb.size(); ++i) {
    rgba[4 * i] = static_cast<std::uint8_t>(argb[i] >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(argb[i] >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(argb[i]);
    rgba[4 * i + 3] = static_cast<std::uint8_t>(argb[i] >> 24);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(n), image.height = static_cast<png_uint_32>(n);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// The cut-out: the cell's pixels opaque, the black ring around it (the board's
// grid) transparent.
using cutout = std::vector<std::uint32_t>;

cutout cut(const picture& shot, int x0, int y0) {
  cutout c(CUT * CUT);
  for (int y = 0; y < CUT; ++y)
    for (int x = 0; x < CUT; ++x) {
      const std::uint8_t* p = &shot.rgb[3 * ((y0 + y) * shot.w + x0 + x)];
      const std::uint32_t rgb = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
      const bool ring = x == 0 || y == 0 || x == CUT - 1 || y == CUT - 1;
      c[y * CUT + x] = ring && rgb == 0 ? CLEAR : 0xFF000000u | rgb;
    }
  return c;
}

cutout enlarged(const cutout& c, int n) {
  const int f = n / CUT;
  cutout out(static_cast<std::size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) out[y * n + x] = c[(y / f) * CUT + x / f];
  return out;
}

// The cell's colours, as the game drew them: bevel, face, flag and pole.
struct colours {
  std::uint32_t light, face, red, black;
};

colours colours_of(const cutout& c) {
  // Row 1 is the light bevel, the centre of the lower half the face; the flag
  // is the reddest pixel, its pole and outline the darkest inside the ring.
  colours k{c[1 * CUT + 2], c[13 * CUT + 12], 0, 0xFF000000u};
  int best = -1;
  for (std::uint32_t p : c) {
    const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF);
    if ((p >> 24) != 0 && r - g > best) best = r - g, k.red = p;
  }
  return k;
}

// The drawing, in the cut-out's units (0 to 16 across): which colour covers a point.
// The cell's square with a light bevel at the top and the left and a dark one
// at the bottom and the right; the flag's pole standing on a foot; the flag a
// red triangle outlined in black.
struct point {
  double x, y;
};

double side(point a, point b, point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

bool in_triangle(point a, point b, point c, point p) {
  const double d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

double distance_to_segment(point a, point b, point p) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

std::uint32_t drawn_at(const colours& k, point p) {
  constexpr double LO = 1.0, HI = 15.0, BEVEL = 0.6, ROUND = 0.5;
  if (p.x < LO || p.y < LO || p.x >= HI || p.y >= HI) return CLEAR;
  // Rounded corners of the cell.
  const double cx = std::clamp(p.x, LO + ROUND, HI - ROUND), cy = std::clamp(p.y, LO + ROUND, HI - ROUND);
  if (std::hypot(p.x - cx, p.y - cy) > ROUND) return CLEAR;
  const point flag_a{6.0, 2.8}, flag_b{11.2, 5.0}, flag_c{6.0, 7.2};
  constexpr double OUTLINE = 0.32, POLE = 0.38;
  if (std::abs(p.x - 5.7) <= POLE && p.y >= 2.5 && p.y <= 12.4) return k.black;
  if (p.y >= 11.9 && p.y <= 12.8 && std::abs(p.x - 5.7) <= 2.2 - (p.y - 11.9)) return k.black;  // the foot
  const double edge = std::min({distance_to_segment(flag_a, flag_b, p), distance_to_segment(flag_b, flag_c, p),
                                distance_to_segment(flag_c, flag_a, p)});
  if (edge <= OUTLINE) return k.black;
  if (in_triangle(flag_a, flag_b, flag_c, p)) return k.red;
  if (p.x - LO < BEVEL || p.y - LO < BEVEL) return p.x - LO + p.y - LO < HI - LO ? k.light : k.black;
  if (HI - p.x < BEVEL || HI - p.y < BEVEL) return k.black;
  return k.face;
}

// Each pixel the average of SAMPLES x SAMPLES points, colour weighted by cover.
cutout drawn(const colours& k, int n) {
  cutout out(static_cast<std::size_t>(n) * n);
  const double unit = static_cast<double>(CUT) / n;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double a = 0, r = 0, g = 0, b = 0;
      for (int sy = 0; sy < SAMPLES; ++sy)
        for (int sx = 0; sx < SAMPLES; ++sx) {
          const point p{(x + (sx + 0.5) / SAMPLES) * unit, (y + (sy + 0.5) / SAMPLES) * unit};
          const std::uint32_t c = drawn_at(k, p);
          if ((c >> 24) == 0) continue;
          a += 1, r += c >> 16 & 0xFF, g += c >> 8 & 0xFF, b += c & 0xFF;
        }
      if (a == 0) continue;
      const auto channel = [&](double v) { return static_cast<std::uint32_t>(std::lround(v / a)); };
      const auto alpha = static_cast<std::uint32_t>(std::lround(255.0 * a / (SAMPLES * SAMPLES)));
      out[y * n + x] = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
  return out;
}

bool write_table(const char* path, const char* shot, const cutout& c) {
  FILE* cpp = std::fopen(path, "w");
  if (!cpp) return false;
  std::fprintf(cpp, "// Generated by make_icon from %s: the icon's pixels as 0xAARRGGBB.\n", shot);
  std::fprintf(cpp, "#include <cstdint>\nnamespace pastolovina::sdl {\nextern const std::uint32_t icon_pixels[%d];\n",
               CUT * CUT);
  std::fprintf(cpp, "const std::uint32_t icon_pixels[%d] = {\n", CUT * CUT);
  for (int y = 0; y < CUT; ++y) {
    for (int x = 0; x < CUT; ++x) std::fprintf(cpp, "0x%08X,", static_cast<unsigned>(c[y * CUT + x]));
    std::fprintf(cpp, "\n");
  }
  std::fprintf(cpp, "};\n}  // namespace pastolovina::sdl\n");
  return std::fclose(cpp) == 0;
}

}  // namespace

// A maskable icon of n pixels: the drawn cell inside the safe zone (the middle circle of
// 0.8 n across, which every launcher's mask keeps) on an opaque black ground.
cutout masked(const colours& k, int n) {
  const int inner = n * 9 / 16, at = (n - inner) / 2;
  const cutout cell = drawn(k, inner);
  cutout out(static_cast<std::size_t>(n) * n, 0xFF000000u);
  for (int y = 0; y < inner; ++y)
    for (int x = 0; x < inner; ++x) {
      const std::uint32_t p = cell[y * inner + x];
      const std::uint32_t a = p >> 24;
      // Over black: each channel weighted by the pixel's cover.
      const auto over = [&](int shift) { return ((p >> shift & 0xFF) * a / 255) << shift; };
      out[(at + y) * n + at + x] = 0xFF000000u | over(16) | over(8) | over(0);
    }
  return out;
}

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: make_icon SHOT.png X Y OUTDIR OUT.cpp SIZE...\n");
    return 2;
  }
  picture shot;
  if (!read_png(argv[1], shot)) {
    std::fprintf(stderr, "make_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  const int x0 = std::stoi(argv[2]), y0 = std::stoi(argv[3]);
  if (x0 < 0 || y0 < 0 || x0 + CUT > shot.w || y0 + CUT > shot.h) {
    std::fprintf(stderr, "make_icon: the cut-out lies outside %s\n", argv[1]);
    return 1;
  }
  const cutout c = cut(shot, x0, y0);
  const colours k = colours_of(c);
  for (int i = 6; i < argc; ++i) {
    const bool maskable = argv[i][0] == 'm';
    const int n = std::stoi(argv[i] + (maskable ? 1 : 0));
    if (n < CUT || n % CUT != 0 || (maskable && n < FINE)) {
      std::fprintf(stderr, "make_icon: size %s is not a whole multiple of %d (a maskable one at least %d)\n", argv[i],
                   CUT, FINE);
      return 2;
    }
    const std::string path = std::string(argv[4]) + "/" + (maskable ? "maskable-" : "") + std::to_string(n) + "x" +
                             std::to_string(n) + ".png";
    if (!write_png(path, maskable ? masked(k, n) : n < FINE ? enlarged(c, n) : drawn(k, n), n)) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  if (!write_table(argv[5], argv[1], c)) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[5]);
    return 1;
  }
  return 0;
}
