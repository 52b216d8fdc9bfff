// SPDX-License-Identifier: MIT
// The soak's command line read: the options, the kinds to avoid, and the usage.

#include "volby.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace soak {

// Switches are only ever set, so a repeated name changes nothing, and names read before an unknown
// one stay set when false is returned. Empty entries are skipped, so an empty list succeeds. Names
// must match exactly: in "close-last, time-2038" the second is read with its leading space and
// refused.
bool nastav_vyhnuti(vyhnout& v, const std::string& seznam) {
  std::stringstream in(seznam);
  std::string jmeno;
  while (std::getline(in, jmeno, ',')) {
    if (jmeno == "close-in-name")
      v.zavreni_jmeno = true;
    else if (jmeno == "close-in-farewell")
      v.zavreni_rozlouceni = true;
    else if (jmeno == "close-last")
      v.zavreni_posledni = true;
    else if (jmeno == "time-2038")
      v.cas2038 = true;
    else if (jmeno == "huge-wait")
      v.dlouhe_cekani = true;
    else if (jmeno == "all")
      v = {true, true, true, true, true};
    else if (!jmeno.empty())
      return false;
  }
  return true;
}

// Ends the process, so precti_volby needs no error return and can call it from inside an
// expression.
[[noreturn]] void pouziti(bool chyba) {
  std::fprintf(chyba ? stderr : stdout,
               "usage: fuzz/soak [--pairs] [--events N] [--seconds S] [--seed N] [--jobs N] [--timeout S]\n"
               "                 [--avoid LIST] [--keep-going]\n"
               "       fuzz/soak [--pairs] --replay SEED [--avoid LIST]\n"
               "       fuzz/soak [--pairs] --print SEED [--avoid LIST]   the script on stdout, its last.cfg on stderr\n"
               "Plays seeded random scripts on --jobs cores (all by default) until N input events\n"
               "(default 100000) or S seconds, whichever comes first; --seconds alone runs for that\n"
               "long. A run has --timeout seconds of real time (default 60). --keep-going goes on past\n"
               "a failure. --pairs plays two copies at once on one folder and one start file, and\n"
               "counts the input events of both. --avoid keeps the scripts from kinds that once met\n"
               "faults, all mended now, separated by commas:\n"
               "%s.\n"
               "fuzz/soak builds build-san/ and passes --runner and --out to build-san/soak.\n",
               NAZVY_PORUCH);
  std::exit(chyba ? 2 : 0);
}

namespace {

bool cislo_z(const char* s, long double& v) {
  char* konec = nullptr;
  // strtold reports a number out of range through errno but never clears it, so an error left from
  // earlier would refuse a good number.
  errno = 0;
  v = std::strtold(s, &konec);
  // An empty text leaves konec at s, and "10x" leaves it on the x; both are refused, as is a
  // negative number.
  return errno == 0 && konec != s && *konec == '\0' && v >= 0;
}

}  // namespace

volby precti_volby(int argc, char** argv) {
  volby o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i onto the option's value, so the loop then steps past it and the seed branches can
    // read the same text again as argv[i], this time as a 64-bit integer.
    auto hodnota = [&]() -> const char* {
      if (i + 1 >= argc) pouziti();
      return argv[++i];
    };
    long double n = 0;
    // A refused value makes its condition false and the chain runs on to the last else: "--jobs 0"
    // parses, fails n >= 1, matches no later option and ends in the usage.
    if (a == "--help" || a == "-h")
      pouziti(false);
    else if (a == "--runner")
      o.runner = hodnota();
    else if (a == "--out")
      o.vystup = hodnota();
    else if (a == "--events" && cislo_z(hodnota(), n))
      o.udalosti = static_cast<long>(n);
    else if (a == "--seconds" && cislo_z(hodnota(), n))
      o.sekundy = static_cast<double>(n);
    else if (a == "--seed" && cislo_z(hodnota(), n))
      o.seed = std::strtoull(argv[i], nullptr, 10), o.seed_dan = true;
    else if (a == "--jobs" && cislo_z(hodnota(), n) && n >= 1)
      o.jobs = static_cast<int>(n);
    else if (a == "--timeout" && cislo_z(hodnota(), n) && n > 0)
      o.limit = static_cast<double>(n);
    else if (a == "--avoid") {
      // Kept as typed too, because the reports repeat it in their replay command.
      o.avoid = hodnota();
      if (!nastav_vyhnuti(o.v, o.avoid)) pouziti();
    } else if (a == "--keep-going")
      o.dal = true;
    else if (a == "--pairs")
      o.pary = true;
    else if (a == "--replay" && cislo_z(hodnota(), n))
      o.prehraj = std::strtoull(argv[i], nullptr, 10);
    else if (a == "--print" && cislo_z(hodnota(), n))
      o.vypis = std::strtoull(argv[i], nullptr, 10);
    else
      pouziti();
  }
  return o;
}

}  // namespace soak
