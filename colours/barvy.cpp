// Colours menu (not built yet).
#include "app/obrazovky.h"

namespace pastolovina {

int barvy() { return 0; }

}  // namespace pastolovina
