// New game dialog (not built yet: back to the menu at once).
#include "app/obrazovky.h"

namespace pastolovina {

int vioh() { return 2; }

}  // namespace pastolovina
