// Screens that are not built yet: each returns at once so the menu comes back.
#include "obrazovky.h"

namespace pastolovina {

int vioh() { return 2; }
int hra() { return 0; }
int nastaveni() { return 0; }
int infomenu() { return 4; }
void ph() {}
void oh() {}
void credits() {}
int barvy() { return 0; }
void besttimes() {}
void load() {}
void save() {}

}  // namespace pastolovina
