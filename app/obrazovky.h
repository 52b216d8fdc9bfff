// SPDX-License-Identifier: MIT
// The screens the main loop runs, each a function without arguments, and the exit routine.
#pragma once

namespace pastolovina {

int main();             // start-up and the main loop; leaves only through konec
[[noreturn]] void konec();  // the orderly exit

int menu();             // 1 new game .. 6 end
int vioh();             // new game dialog: 1 play, 2 back
int hra();              // one game: 1 again, 0 back to the menu
int nastaveni();        // difficulty settings: always 0
int infomenu();         // 1 rules, 2 controls, 3 credits, 4 back
void ph();
void oh();
void credits();
int barvy();            // colours: 1 run again, 0 back to the menu
void besttimes();

void load();            // settings file, read at start-up in text mode
void save();            // settings file, written by the exit routine

}  // namespace pastolovina
