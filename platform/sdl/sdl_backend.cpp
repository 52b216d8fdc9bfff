// Window back end on SDL2 (first cut: opens no window yet).
#include <cstdio>
#include <string>

#include "app/obrazovky.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace pastolovina {
namespace platform {
bool backend_open(std::string& reason) {
  reason = "the window back end is not built yet";
  return false;
}
void backend_close() {}
void backend_poll() {}
bool backend_stroked_font_available() { return true; }
}  // namespace platform
void clrscr() {}
int getch() { return 0; }
std::int32_t clock() { return 0; }
void delay(int) {}
std::int32_t time() { return 0; }
}  // namespace pastolovina

int main() { return pastolovina::main(); }
