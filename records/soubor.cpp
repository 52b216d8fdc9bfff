// Settings file last.cfg (not built yet).
#include "app/obrazovky.h"

namespace pastolovina {

void load() {}
void save() {}

}  // namespace pastolovina
