// SPDX-License-Identifier: MIT
// What must hold once the settings loader has taken any bytes at all; shared by the fuzzer and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "game/pole.h"
#include "records/rekordy.h"
#include "records/soubor.h"

namespace kontrola {

inline void pridejcislo(std::string& s, int v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// The file the built-in values make, written out byte by byte from the layout
// of last.cfg rather than from the program's own table.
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

// Where the fields of last.cfg end, in file order: 21 numbers, three names, three times.
inline constexpr int konce[27] = {2,  4,  6,  8,  10, 12, 14, 16, 18,  20,  22,  24,  26, 28,
                                  30, 32, 34, 36, 38, 40, 42, 72, 102, 132, 134, 136, 138};
inline constexpr int SIRKA = 36, VYSKA = 38, MINY = 40;
inline constexpr int JMENA[3] = {42, 72, 102};

inline int cislo(const std::string& s, int offset) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(s[offset]) | static_cast<unsigned char>(s[offset + 1])
                                                                               << 8);
}

inline void nastavcislo(std::string& s, int offset, int v) {
  s[offset] = static_cast<char>(v & 0xFF);
  s[offset + 1] = static_cast<char>((v >> 8) & 0xFF);
}

inline bool deskaplati(int w, int h, int m) {
  return 1 <= w && w <= 40 && 1 <= h && h <= 25 && 1 <= m && m <= w * h - 1;
}

// The file that loading these bytes over the built-in values and saving must
// give: every field that lies wholly within them, then the mends.
inline void ocekavane(const unsigned char* data, std::size_t delka, unsigned char o[138]) {
  static const std::string vychozi = vestavene();
  std::memcpy(o, vychozi.data(), 138);
  int zacatek = 0;
  for (int konec : konce) {
    if (static_cast<std::size_t>(konec) > delka) break;
    std::memcpy(o + zacatek, data + zacatek, static_cast<std::size_t>(konec - zacatek));
    zacatek = konec;
  }
  const auto cti = [&](int offset) { return static_cast<std::int16_t>(o[offset] | o[offset + 1] << 8); };
  if (!deskaplati(cti(SIRKA), cti(VYSKA), cti(MINY))) {
    for (int offset : {SIRKA, VYSKA, MINY}) o[offset + 1] = 0;
    o[SIRKA] = 10, o[VYSKA] = 10, o[MINY] = 30;
  }
  for (int j : JMENA)
    if (std::memchr(o + j, 0, 30) == nullptr) o[j + 29] = 0;
}

inline void vyprazdni(int w, int h) {
  using namespace pastolovina;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) pole[x][y] = policko{false, false, false, false};
}

// Puts the mines on the cleared board as a game start does, and checks that
// exactly the mine count lands on it. Only the cells the board uses are
// cleared and scanned, before and after, so every other cell stays clear:
// a mine put outside the board would be counted by the placement but be
// missing from the board, and the count would not match.
inline const char* rozmistenimin() {
  using namespace pastolovina;
  const int w = vsirkapole, h = vvyskapole;
  vyprazdni(w, h);
  randomuj();
  int uvnitr = 0;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      if (pole[x][y].mina == true) ++uvnitr;
  vyprazdni(w, h);
  if (uvnitr != vpocetmin) return "the board does not hold the mine count";
  return nullptr;
}

// nullptr when everything holds after the program took these bytes as its
// last.cfg; otherwise what broke.
inline const char* ponacteni(const unsigned char* data, std::size_t delka) {
  using namespace pastolovina;
  vychozinastaveni();
  rozbal(data, delka);
  if (!deskaplati(vsirkapole, vvyskapole, vpocetmin)) return "the board is outside its limits";
  for (const char* jmeno : {zacn, pokn, expn})
    if (std::memchr(jmeno, 0, DELKAJMENA) == nullptr) return "a name has no terminator";
  unsigned char obraz[DELKACFG], znovu[DELKACFG], ocekavano[DELKACFG];
  zabal(obraz);
  ocekavane(data, delka, ocekavano);
  if (std::memcmp(obraz, ocekavano, DELKACFG) != 0) return "the loaded values are not the bytes of the file";
  rozbal(obraz, DELKACFG);
  zabal(znovu);
  if (std::memcmp(obraz, znovu, DELKACFG) != 0) return "loading the saved file changes it";
  return rozmistenimin();
}

}  // namespace kontrola
