// Information menu (not built yet: back at once).
#include "app/obrazovky.h"

namespace pastolovina {

int infomenu() { return 4; }

}  // namespace pastolovina
