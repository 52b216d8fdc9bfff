// The store registration: how a back end whose process can vanish keeps the settings as they stand.
#include "backend.h"
#include "console.h"

namespace pastolovina::platform {

namespace {
bool (*store_handler)() = nullptr;
}  // namespace

void on_store(bool (*handler)()) { store_handler = handler; }

bool run_store() { return store_handler != nullptr && store_handler(); }

}  // namespace pastolovina::platform
