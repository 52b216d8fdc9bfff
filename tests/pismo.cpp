// SPDX-License-Identifier: MIT
// The tests' own text, read from the installed font packages: see pismo.h.
#include "pismo.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <zlib.h>

#include <fstream>
#include <map>
#include <vector>

#include "platform/graphics.h"

// The stroked font's Hershey file, as the build reads it by default.
#ifndef HERSHEY_FONT
#define HERSHEY_FONT "/usr/share/hershey-fonts/timesr.jhf"
#endif

namespace testy {

namespace {

// A PSF1 font: 256 or 512 glyphs of 8 rows, then for each glyph its
// characters as UTF-16 units, ended by 0xFFFF; the first is the one it was drawn for.
struct psf {
  std::vector<unsigned char> bajty;
  std::map<std::uint32_t, int> kreslenypro;  // character -> the glyph drawn for it
  bool ok = false;
};

psf ctipsf(const char* cesta) {
  psf f;
  gzFile in = gzopen(cesta, "rb");
  if (in == nullptr) return f;
  unsigned char buf[1 << 14];
  for (int n; (n = gzread(in, buf, sizeof buf)) > 0;) f.bajty.insert(f.bajty.end(), buf, buf + n);
  gzclose(in);
  const auto& b = f.bajty;
  if (b.size() < 4 || b[0] != 0x36 || b[1] != 0x04 || b[3] != 8 || !(b[2] & 2)) return f;
  const int pocet = (b[2] & 1) ? 512 : 256;
  size_t at = 4 + static_cast<size_t>(pocet) * 8;
  for (int g = 0; g < pocet && at + 1 < b.size(); ++g) {
    bool prvni = true;
    for (std::uint32_t u; at + 1 < b.size() && (u = b[at] | b[at + 1] << 8, at += 2, u != 0xFFFF);) {
      if (prvni && u != 0xFFFE && !f.kreslenypro.count(u)) f.kreslenypro[u] = g;
      prvni = false;
    }
  }
  f.ok = true;
  return f;
}

// A Hershey .jhf font: one record a glyph (it may run on over further lines): a
// 5-digit number, the count of coordinate pairs, then the pairs as letters
// counted from 'R'. The first pair is the left and right bearing, " R" lifts the
// pen. The records stand for characters 32 to 126 in order.
struct tah {
  int x, y;
  bool zvednout;  // lifts the pen instead of going to (x, y)
};
struct znakjhf {
  int levy = 0, pravy = 0;
  std::vector<tah> body;
};

std::vector<znakjhf> ctijhf(const char* cesta) {
  std::vector<znakjhf> znaky;
  std::ifstream in(cesta);
  std::string zaznam;
  while (znaky.size() < 95 && std::getline(in, zaznam)) {
    if (zaznam.size() < 10) continue;
    const size_t dvojic = std::stoul(zaznam.substr(5, 3));
    std::string telo = zaznam.substr(8);
    while (telo.size() < 2 * dvojic && std::getline(in, zaznam)) telo += zaznam;
    if (telo.size() < 2 * dvojic) break;
    znakjhf z;
    z.levy = telo[0] - 'R', z.pravy = telo[1] - 'R';
    for (size_t i = 1; i < dvojic; ++i) {
      const char a = telo[2 * i], b = telo[2 * i + 1];
      z.body.push_back({a - 'R', b - 'R', a == ' ' && b == 'R'});
    }
    znaky.push_back(z);
  }
  if (znaky.size() != 95) znaky.clear();
  return znaky;
}

// The stroked font's metrics, as the screens were laid out for them: a character
// at size n is its glyph scaled by citatel / jmenovatel; top-justified text has
// the font's row -16 at its y.
constexpr int HORNIRADEK = -16;
struct meritko {
  int velikost, citatel, jmenovatel;
};
constexpr meritko MERITKA[] = {{1, 3, 5}, {4, 1, 1}};

// n / d to the nearest whole number (the scales above never meet a half).
int zaokrouhli(long n, long d) {
  long q = (2 * n + d) / (2 * d);
  if ((2 * n + d) % (2 * d) != 0 && (2 * n + d) < 0) --q;
  return static_cast<int>(q);
}

void osmbodove(int x, int y, const std::string& t, int velikost) {
  for (size_t i = 0; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    const std::uint32_t u = znak852(c);
    const unsigned char* radky = u != 0 ? glyf(u) : nullptr;
    if (radky == nullptr) {
      ADD_FAILURE() << "no console font glyph for code page 852 code " << int(c) << ", character " << i + 1
                    << " of a text";
      return;
    }
    const int x0 = x + 8 * velikost * static_cast<int>(i);
    for (int r = 0; r < 8; ++r)
      for (int s = 0; s < 8;) {
        if (!(radky[r] >> (7 - s) & 1)) {
          ++s;
          continue;
        }
        int k = s;
        while (k < 8 && (radky[r] >> (7 - k) & 1)) ++k;
        // Columns s to k - 1 of row r, magnified.
        for (int j = 0; j < velikost; ++j)
          pastolovina::line(x0 + s * velikost, y + r * velikost + j, x0 + k * velikost - 1, y + r * velikost + j);
        s = k;
      }
  }
}

void tahove(int x, int y, const std::string& t, int velikost) {
  static const std::vector<znakjhf> znaky = ctijhf(HERSHEY_FONT);
  if (znaky.empty()) {
    ADD_FAILURE() << "cannot read the Hershey font " << HERSHEY_FONT;
    return;
  }
  const meritko* m = nullptr;
  for (const meritko& k : MERITKA)
    if (k.velikost == velikost) m = &k;
  if (m == nullptr) {
    ADD_FAILURE() << "no stroked size " << velikost << " here";
    return;
  }
  long pero = 0;  // the pen, in font units from x
  for (const char ch : t) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 32 || c > 126) {
      ADD_FAILURE() << "no stroked glyph for code " << int(c) << " in a text";
      return;
    }
    const znakjhf& z = znaky[c - 32];
    bool dole = false;
    int lx = 0, ly = 0;
    for (const tah& b : z.body) {
      if (b.zvednout) {
        dole = false;
        continue;
      }
      const int px = x + zaokrouhli((pero + b.x - z.levy) * m->citatel, m->jmenovatel);
      const int py = y + zaokrouhli(static_cast<long>(b.y - HORNIRADEK) * m->citatel, m->jmenovatel);
      if (dole) pastolovina::line(lx, ly, px, py);
      lx = px, ly = py, dole = true;
    }
    pero += z.pravy - z.levy;
  }
}

}  // namespace

std::uint32_t znak852(unsigned char c) {
  // The PC shows control codes as pictures, which iconv's table does not hold.
  // ► and ◄ are in no console font; their look-alikes ▶ and ◀ stand in.
  static constexpr std::uint32_t obrazky[32] = {0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                                0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                                0x25B6, 0x25C0, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                                0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  if (c < 32) return obrazky[c];
  if (c == 127) return 0x2302;  // ⌂
  iconv_t cd = iconv_open("UTF-32LE", "CP852");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char in[1] = {static_cast<char>(c)};
  unsigned char out[4] = {};
  char *ip = in, *op = reinterpret_cast<char*>(out);
  size_t il = 1, ol = 4;
  const bool hotovo = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
  iconv_close(cd);
  return hotovo ? out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24 : 0;
}

const unsigned char* glyf(std::uint32_t u) {
  static const psf pisma[] = {ctipsf(CONSOLE_FONT), ctipsf(CONSOLE_FONT_SECOND)};
  for (const psf& f : pisma) {
    if (!f.ok) continue;
    auto it = f.kreslenypro.find(u);
    if (it != f.kreslenypro.end()) return &f.bajty[4 + static_cast<size_t>(it->second) * 8];
  }
  return nullptr;
}

void napis(int x, int y, const std::string& t, int barva, int font, int velikost) {
  pastolovina::setcolor(barva);
  if (font == pastolovina::DEFAULT_FONT && velikost >= 1)
    osmbodove(x, y, t, velikost);
  else if (font == pastolovina::COMPLEX_FONT)
    tahove(x, y, t, velikost);
  else
    ADD_FAILURE() << "no font " << font << " at size " << velikost << " here";
}

}  // namespace testy
