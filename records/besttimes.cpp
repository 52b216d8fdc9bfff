// Best-times screen (not built yet).
#include "app/obrazovky.h"

namespace pastolovina {

void besttimes() {}

}  // namespace pastolovina
