// SPDX-License-Identifier: MIT
// The best-time records and the category flags; one set of built-in records serves the start of the run and "Vynulovat".
#include "rekordy.h"

#include <cstring>

namespace pastolovina {

char zacn[DELKAJMENA], pokn[DELKAJMENA], expn[DELKAJMENA];
std::uint16_t zact, pokt, expt;
kategorie zac = FALSE, pok = FALSE, exp = FALSE;

namespace {
// Every category starts with the same holder and time.
constexpr char DRZITEL[] = "Zorbel Kvapa";
constexpr std::uint16_t CAS = 666;

struct rekord {
  char* jmeno;
  std::uint16_t* cas;
};
constexpr rekord rekordy[3] = {{zacn, &zact}, {pokn, &pokt}, {expn, &expt}};

// The records start the run as a reset leaves them; the name bytes after
// the terminator stay zero.
const bool vynulovano = (nuluj(), true);
}  // namespace

bool vynulovany(const char* jmeno, std::uint16_t cas) {
  char vychozi[DELKAJMENA] = {};
  std::strcpy(vychozi, DRZITEL);
  return cas == CAS && std::memcmp(jmeno, vychozi, DELKAJMENA) == 0;
}

void nuluj() {
  for (const rekord& r : rekordy) {
    std::strcpy(r.jmeno, DRZITEL);
    *r.cas = CAS;
  }
}

}  // namespace pastolovina
