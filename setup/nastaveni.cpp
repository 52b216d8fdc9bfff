// Difficulty settings screen (not built yet).
#include "app/obrazovky.h"

namespace pastolovina {

int nastaveni() { return 0; }

}  // namespace pastolovina
