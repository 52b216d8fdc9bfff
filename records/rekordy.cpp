// SPDX-License-Identifier: MIT
// The best-time records and the category flags.
#include "rekordy.h"

#include <cstring>
#include <initializer_list>

namespace pastolovina {

char zacn[DELKAJMENA] = "Zorbel Kvapa";
char pokn[DELKAJMENA] = "Zorbel Kvapa";
char expn[DELKAJMENA] = "Zorbel Kvapa";
std::uint16_t zact = 666, pokt = 666, expt = 666;
kategorie zac = FALSE, pok = FALSE, exp = FALSE;

void nuluj() {
  for (char* jmeno : {zacn, pokn, expn}) std::strcpy(jmeno, "Zorbel Kvapa");
  zact = pokt = expt = 666;
}

}  // namespace pastolovina
