// One game (not built yet).
#include "app/obrazovky.h"

namespace pastolovina {

int hra() { return 0; }

}  // namespace pastolovina
