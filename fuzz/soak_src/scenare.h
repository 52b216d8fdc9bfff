// SPDX-License-Identifier: MIT
// The soak's scenarios: a seed's script, its start file, and what its run must show.
#pragma once

#include <cstdint>
#include <string>

#include "los.h"
#include "pocatek.h"
#include "skript.h"
#include "volby.h"

namespace soak {

// The scenarios. Each writes its lines into the script and says what the run must show.

struct ocekavani {
  // A game won on purpose: its category, whose board the settings hold from then on, or -1.
  int kategorie = -1;
  // The record of that category once the game is over: the new best time, its name's 30 bytes
  // and its time give or take a second, once the name has been ended; until then, and when the
  // old time was not beaten, the old record. Checked only when the game's time is clearly
  // better or clearly worse than the old one.
  bool rekord = false;
  int jmeno = 0, cas = 0;
  std::string bajty;
  int odhad = 0, odchylka = 0;
  bool novy = false;      // the old time clearly beaten: a name is asked for
  bool ukonceno = false;  // the name ended, by Enter or by a close
  int hra = 0;            // the game's time, give or take a second
  std::string stare;      // the old record as loaded: its name's bytes and its time
  int stary = 0;
};

struct scenar {
  std::uint64_t seed;
  pocatek soubor;
  skript s;
  ocekavani o;
  const char* druh = "";
};

// The header lines; the scenarios of a start without a mouse, of a wander, and of a best time
// (beside another copy with `dany` and `kat`).
void hlavicka(skript& s, los& r, bool mys, std::int64_t cas);
void bez_mysi(scenar& c, los& r, const vyhnout& v);
void toulka(scenar& c, los& r, const vyhnout& v);
void rekord(scenar& c, los& r, const vyhnout& v, const pocatek* dany = nullptr, int kat = -1);

// The scenario of a seed: its start file, then no mouse, a best time or a wander.
scenar napis(std::uint64_t seed, const vyhnout& v);

}  // namespace soak
