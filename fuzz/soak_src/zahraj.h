// SPDX-License-Identifier: MIT
// Playing a scenario or a pair: its files written, the runner run, the verdict and the report of a failure.
#pragma once

#include <string>

#include "beh.h"
#include "dvojice.h"
#include "posudek.h"
#include "scenare.h"

namespace soak {

// A start file as a report shows it: its kind, size and first bytes.
std::string popis_souboru(const pocatek& p);

struct vysledek {
  bool ok = true;
  std::string zprava;
  int status = -1;
  double sekundy = 0;
};

// A scenario run in a folder of its own and judged; its report on a failure, or always with
// `podrobne`, its files kept under --out on a failure.
vysledek zahraj(const volby& o, const scenar& c, const fs::path& koren, bool podrobne);

struct vysledek_dvojice {
  bool ok = true;
  std::string zprava;
  int status[2] = {-1, -1};
  double sekundy = 0;
  soucty_dvojice f;
};

// Both copies on one folder: the first starts, the other after the pair's delay, and each
// runs until its script ends it.
vysledek_dvojice zahraj_dvojici(const volby& o, const dvojice& d, const fs::path& koren, bool podrobne);

}  // namespace soak
