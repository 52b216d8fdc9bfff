// SPDX-License-Identifier: MIT
// The soak's command line: its options and the kinds of script --avoid keeps out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace soak {

// Kinds of script that once met a fault, one switch each; by default every one is made. The
// faults are all mended: a close at any moment (during a name entry, during the farewell, as
// the last line) runs the exit once and saves whole records, and the clocks and the runner's
// waits count in 64 bits, so calendar times past 2038 and long waits count on. The suite's
// runs make every kind; a switch keeps one out again, to tell a new failure from an old one
// come back. The pairs keep long waits out for a reason of their own (napis_dvojici).

struct vyhnout {
  bool zavreni_jmeno = false;       // close-in-name: a close while a best time's name is typed
  bool zavreni_rozlouceni = false;  // close-in-farewell: a close during the exit's farewell
  bool zavreni_posledni = false;    // close-last: a close as the script's last line
  bool cas2038 = false;             // time-2038: calendar time at or past 2^31 seconds
  bool dlouhe_cekani = false;       // huge-wait: waits longer than three seconds
};

constexpr const char* NAZVY_PORUCH = "close-in-name, close-in-farewell, close-last, time-2038, huge-wait, all";

// Sets the switch of each name in a list separated by commas; false on a name it does not know.
bool nastav_vyhnuti(vyhnout& v, const std::string& seznam);

// The options of the soak's command line.
struct volby {
  std::string runner, vystup;
  long udalosti = -1;
  double sekundy = 0;
  std::uint64_t seed = 0;
  bool seed_dan = false;
  int jobs = 0;
  double limit = 60;
  bool dal = false;
  bool pary = false;
  vyhnout v;
  std::string avoid;
  std::optional<std::uint64_t> prehraj, vypis;  // --replay SEED, --print SEED
};

// The options of the command line; the usage and an exit on anything it does not take.
volby precti_volby(int argc, char** argv);

// The usage, on standard error with status 2 after a wrong command line, else on standard output with 0.
[[noreturn]] void pouziti(bool chyba = true);

}  // namespace soak
