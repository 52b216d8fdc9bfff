// SPDX-License-Identifier: MIT
// What must hold once the settings loader has taken any bytes at all; shared by the fuzzer and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/usporadani.h"
#include "game/pole.h"
#include "records/rekordy.h"
#include "records/soubor.h"

namespace kontrola {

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
