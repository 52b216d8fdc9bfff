// SPDX-License-Identifier: MIT
// Judging a run or a pair: what must hold of the runs, of the folder and of last.cfg once they have ended.
#pragma once

#include <string>

#include "beh.h"
#include "dvojice.h"
#include "scenare.h"

namespace soak {

// The names of a pair's two copies, and of the three categories.
constexpr const char* KOPIE[2] = {"A", "B"};
constexpr const char* NAZVY_KATEGORII[3] = {"beginner", "intermediate", "expert"};

// Bytes in hexadecimal, 32 to a line; the verdict on one run, empty when every rule holds;
// whether a script may have pressed "Vynulovat".
std::string hex(const std::string& b);
std::string posud(const scenar& c, const beh& b, const fs::path& slozka, const otisk& pred);
bool muze_nulovat(const scenar& c);

struct soucty_dvojice {   // what one pair adds to the figures
  int rekordy = 0;        // best times set on purpose, their names ended
  int spolecne = 0;       // categories in which both copies set one
  int kategorie = 0;      // categories whose record was checked
  bool soubezne = false;  // the two runs overlapped in real time
};

std::string posud_dvojici(const dvojice& d, const beh (&b)[2], const fs::path& slozka, const otisk& pred,
                          soucty_dvojice& f);

}  // namespace soak
