// SPDX-License-Identifier: MIT
// The best-time records with their holders, and the flags that say which category the current game counts for.
#pragma once

#include <cstdint>

namespace pastolovina {

// Category flag: a type of its own, FALSE = 0 and TRUE = 1, 16 bits.
enum kategorie : std::int16_t { FALSE = 0, TRUE = 1 };

constexpr int DELKAJMENA = 30;
extern char zacn[DELKAJMENA], pokn[DELKAJMENA], expn[DELKAJMENA];  // record holders
extern std::uint16_t zact, pokt, expt;                             // best times, seconds
extern kategorie zac, pok, exp;                                    // current game counts for

void nuluj();
// Whether a record is the one nuluj leaves: the default holder, its name
// bytes after the terminator zero (a typed name is padded with spaces), and 666.
bool vynulovany(const char* jmeno, std::uint16_t cas);
void besttimes();

}  // namespace pastolovina
