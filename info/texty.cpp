// Rules, controls and credits screens (not built yet).
#include "app/obrazovky.h"

namespace pastolovina {

void ph() {}
void oh() {}
void credits() {}

}  // namespace pastolovina
