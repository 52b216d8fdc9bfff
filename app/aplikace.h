// SPDX-License-Identifier: MIT
// The application shell: the program's entry point with its main loop, the orderly exit and the main menu.
#pragma once

#include <cstdint>

namespace pastolovina {

int main();                 // start-up and the main loop; leaves only through konec
[[noreturn]] void konec();  // the orderly exit
int menu();                 // 1 new game, 2 settings, 3 information, 4 colours, 5 best times, 6 end
// One recorded game played again: the settings it began with (the 138 bytes
// of last.cfg) held in memory only, the time read-out's seconds as it began,
// the game, and graphics closed again.
void prehraj(const unsigned char* nastaveni, std::int16_t ukazanycas);

}  // namespace pastolovina
