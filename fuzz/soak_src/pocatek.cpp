// SPDX-License-Identifier: MIT
// The start files of the soak's scripts, valid, damaged, short, empty, huge or missing, drawn from a seed.

#include "pocatek.h"

#include <cstring>
#include <iterator>

namespace soak {

// A name as players type them: letters, digits, Czech letters of code page 852, now and then
// any byte; bytes after the terminator are left as a careless writer leaves them.
std::string jmeno(los& r, int delka) {
  static const std::string cesky = "\x82\xA1\xA0\xA2\xA3\xD8\x9F\xD4\xE5\xFD\xE7\x9C\xA7\x85\xEC\xAC\x9B\xA6\xB7\xD2";
  std::string s;
  for (int i = 0; i < delka; ++i) {
    switch (r.podle({50, 10, 20, 10})) {
      case 0: s += static_cast<char>(r.mezi(0, 1) ? r.mezi('a', 'z') : r.mezi('A', 'Z')); break;
      case 1: s += ' '; break;
      case 2: s += cesky[r.mezi(0, static_cast<std::int64_t>(cesky.size()) - 1)]; break;
      default: s += static_cast<char>(r.mezi(1, 255)); break;
    }
  }
  return s;
}

int cas_rekordu(los& r) {
  switch (r.podle({40, 20, 20, 20})) {
    case 0: return 666;
    case 1: return 65535;
    case 2: return 0;
    default: return static_cast<int>(r.mezi(100, 65535));
  }
}

std::string platny(los& r) {
  std::string b = vestavene();
  if (r.sance(50))
    for (int i = 0; i < 18; ++i) nastavcislo(b, 2 * i, static_cast<int>(r.mezi(0, 15)));
  switch (r.podle({30, 30, 40})) {
    case 0: break;
    case 1: {
      const kategorie& k = KATEGORIE[r.mezi(0, 2)];
      nastavcislo(b, SIRKA, k.sirka), nastavcislo(b, VYSKA, k.vyska), nastavcislo(b, MINY, k.miny);
      break;
    }
    default: {
      int w = static_cast<int>(r.mezi(1, 40)), h = static_cast<int>(r.mezi(1, 25));
      if (w * h < 2) w = 2;
      nastavcislo(b, SIRKA, w), nastavcislo(b, VYSKA, h);
      nastavcislo(b, MINY, static_cast<int>(r.sance(20) ? w * h - 1 : r.mezi(1, w * h - 1)));
    }
  }
  for (const kategorie& k : KATEGORIE) {
    if (r.sance(50)) {
      std::string j = jmeno(r, static_cast<int>(r.mezi(0, 29)));
      j.resize(30, '\0');
      if (r.sance(20))
        for (size_t i = j.find('\0') + 1; i < 30; ++i) j[i] = static_cast<char>(r.mezi(0, 255));
      std::memcpy(&b[k.jmeno], j.data(), 30);
    }
    if (r.sance(50)) nastavcislo(b, k.cas, cas_rekordu(r));
  }
  return b;
}

namespace {

std::string poskozeny(los& r) {
  std::string b = platny(r);
  const int hodnoty[] = {0, 1, 2, 15, 16, 25, 26, 40, 41, 255, 999, 1000, 0x7FFF, 0x8000, 0xFFFF};
  for (int n = static_cast<int>(r.mezi(1, 12)); n > 0; --n) {
    switch (r.podle({40, 30, 15, 15})) {
      case 0: b[r.mezi(0, DELKA - 1)] = static_cast<char>(r.mezi(0, 255)); break;
      case 1: nastavcislo(b, 2 * static_cast<int>(r.mezi(0, 20)), hodnoty[r.mezi(0, std::size(hodnoty) - 1)]); break;
      case 2: {  // a name without its terminator
        const kategorie& k = KATEGORIE[r.mezi(0, 2)];
        for (int i = 0; i < 30; ++i) b[k.jmeno + i] = static_cast<char>(r.mezi(1, 255));
        break;
      }
      default: {  // a board one past a limit
        const int w = static_cast<int>(r.mezi(1, 40)), h = static_cast<int>(r.mezi(1, 25));
        nastavcislo(b, SIRKA, r.sance(30) ? 41 : w), nastavcislo(b, VYSKA, r.sance(30) ? 26 : h);
        nastavcislo(b, MINY, static_cast<int>(r.sance(50) ? w * h : r.mezi(0, 1)));
      }
    }
  }
  return b;
}

}  // namespace

pocatek soubor(los& r) {
  pocatek p;
  p.d = static_cast<druh>(r.podle({35, 20, 12, 8, 10, 15}));
  switch (p.d) {
    case druh::platny: p.data = platny(r); break;
    case druh::poskozeny: p.data = poskozeny(r); break;
    case druh::kratky: p.data = (r.sance(50) ? platny(r) : poskozeny(r)).substr(0, r.mezi(1, DELKA - 1)); break;
    case druh::prazdny: break;
    case druh::obrovsky:
      p.data = r.sance(50) ? platny(r) : poskozeny(r);
      if (r.sance(60)) {
        for (int n = static_cast<int>(r.mezi(1, 4096)); n > 0; --n) p.data += static_cast<char>(r.mezi(0, 255));
      } else {
        p.velikost = static_cast<std::uint64_t>(r.mezi(1, 64)) << 30;  // gigabytes of hole
      }
      break;
    case druh::chybi: break;
  }
  if (p.velikost < p.data.size()) p.velikost = p.data.size();
  return p;
}

// The 138 bytes the program holds once it has loaded this file: every field that lies wholly
// within the file over the built-in values, a name without its terminator cut at its last
// byte, a board outside its limits put back to 10 x 10 with 30 mines.
std::string nactene(const pocatek& p) {
  std::string b(DELKA, '\0');
  kontrola::ocekavane(reinterpret_cast<const unsigned char*>(p.data.data()), p.data.size(),
                      reinterpret_cast<unsigned char*>(b.data()));
  return b;
}

}  // namespace soak
