// SPDX-License-Identifier: MIT
// The layout of last.cfg and its built-in values, written out from the file's description
// rather than from the program's own table; shared by the soak, the fuzzer and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace kontrola {

inline constexpr int DELKA = 138;  // bytes in the file
// Where the fields end, in file order: 18 colours, the board's width, height and mines,
// three names, three times.
inline constexpr int konce[27] = {2,  4,  6,  8,  10, 12, 14, 16, 18,  20,  22,  24,  26, 28,
                                  30, 32, 34, 36, 38, 40, 42, 72, 102, 132, 134, 136, 138};
inline constexpr int SIRKA = 36, VYSKA = 38, MINY = 40;
inline constexpr int JMENA[3] = {42, 72, 102};  // beginner, advanced, expert
inline constexpr int CASY[3] = {132, 134, 136};

inline void pridejcislo(std::string& s, int v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// The file the built-in values make, byte by byte.
inline std::string vestavene() {
  std::string s;
  for (int v : {0, 8, 15, 1, 8, 0, 7, 8, 7, 0, 1, 2, 4, 5, 3, 10, 9, 6, 10, 10, 30}) pridejcislo(s, v);
  for (int i = 0; i < 3; ++i) {
    std::string jmeno = "Zorbel Kvapa";
    jmeno.resize(30, '\0');
    s += jmeno;
  }
  for (int i = 0; i < 3; ++i) pridejcislo(s, 666);
  return s;
}

// The 16-bit little-endian number at offset, as the program holds it: the colours and the
// board's values are signed, the best times (offsets 132 to 136) unsigned.
inline int cislo(const unsigned char* b, int offset) {
  const auto v = static_cast<std::uint16_t>(b[offset] | b[offset + 1] << 8);
  return offset >= CASY[0] ? static_cast<int>(v) : static_cast<std::int16_t>(v);
}
inline int cislo(const std::string& s, int offset) {
  return cislo(reinterpret_cast<const unsigned char*>(s.data()), offset);
}

inline void nastavcislo(std::string& s, int offset, int v) {
  s[offset] = static_cast<char>(v & 0xFF);
  s[offset + 1] = static_cast<char>((v >> 8) & 0xFF);
}

inline bool deskaplati(int w, int h, int m) {
  return 1 <= w && w <= 40 && 1 <= h && h <= 25 && 1 <= m && m <= w * h - 1;
}

// The file that loading these bytes over the built-in values and saving must
// give: every field that lies wholly within them, then the mends (a board
// outside its limits back to 10 x 10 with 30 mines, a name without its
// terminator cut at its last byte).
inline void ocekavane(const unsigned char* data, std::size_t delka, unsigned char o[DELKA]) {
  static const std::string vychozi = vestavene();
  std::memcpy(o, vychozi.data(), DELKA);
  int zacatek = 0;
  for (int konec : konce) {
    if (static_cast<std::size_t>(konec) > delka) break;
    std::memcpy(o + zacatek, data + zacatek, static_cast<std::size_t>(konec - zacatek));
    zacatek = konec;
  }
  if (!deskaplati(cislo(o, SIRKA), cislo(o, VYSKA), cislo(o, MINY))) {
    for (int offset : {SIRKA, VYSKA, MINY}) o[offset + 1] = 0;
    o[SIRKA] = 10, o[VYSKA] = 10, o[MINY] = 30;
  }
  for (int j : JMENA)
    if (std::memchr(o + j, 0, 30) == nullptr) o[j + 29] = 0;
}

}  // namespace kontrola
