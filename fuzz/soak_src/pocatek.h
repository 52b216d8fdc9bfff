// SPDX-License-Identifier: MIT
// The last.cfg a script starts from: the kinds of file a player may have, and what the program loads of them.
#pragma once

#include <cstdint>
#include <string>

#include "fuzz/usporadani.h"
#include "los.h"

namespace soak {

// last.cfg at the start: the kinds of file a player may have (its layout: usporadani.h).

using kontrola::DELKA, kontrola::SIRKA, kontrola::VYSKA, kontrola::MINY, kontrola::JMENA, kontrola::CASY;

struct kategorie {
  int sirka, vyska, miny, jmeno, cas;  // board, and the offsets of its record's name and time
};
constexpr kategorie KATEGORIE[3] = {
    {8, 8, 10, JMENA[0], CASY[0]}, {16, 16, 40, JMENA[1], CASY[1]}, {30, 16, 99, JMENA[2], CASY[2]}};

enum class druh { platny, poskozeny, kratky, prazdny, obrovsky, chybi };
constexpr const char* NAZVY_DRUHU[] = {"valid", "damaged", "short", "empty", "huge", "missing"};

struct pocatek {
  druh d = druh::chybi;
  std::string data;            // the bytes written
  std::uint64_t velikost = 0;  // the file's size; past the data it is a hole
};

using kontrola::cislo, kontrola::nastavcislo, kontrola::vestavene;

// A name as players type them; a record's time; the bytes of a valid file; a start file of any
// kind; the 138 bytes the program holds once it has loaded one.
std::string jmeno(los& r, int delka);
int cas_rekordu(los& r);
std::string platny(los& r);
pocatek soubor(los& r);
std::string nactene(const pocatek& p);

}  // namespace soak
