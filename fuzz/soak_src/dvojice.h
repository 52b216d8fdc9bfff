// SPDX-License-Identifier: MIT
// The soak's pairs: two scenarios played at once on one folder and one start file.
#pragma once

#include <cstdint>

#include "scenare.h"

namespace soak {

// Pairs: two copies of the program at once on one folder and one start file. Each script is
// one of the kinds of scenare.h; most pairs win games on purpose in both copies, in one
// category or in two, so that both set records and their saves meet.

struct dvojice {
  std::uint64_t seed;
  pocatek soubor;
  scenar s[2];
  int prvni = 0;              // the copy started first
  std::int64_t zpozdeni = 0;  // microseconds before the other one starts
  const char* druh = "";
};

dvojice napis_dvojici(std::uint64_t seed, const vyhnout& v);

}  // namespace soak
