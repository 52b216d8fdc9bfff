// SPDX-License-Identifier: MIT
// The console and clock services the loader and the mine placement call, here without a screen or a script.
#include <cstdlib>

#include "platform/clock.h"
#include "platform/console.h"

namespace pastolovina {

void clrscr() {}
void print(const char*) {}
int getch() { return 0; }
void exit(int status) { std::exit(status); }
// A fixed calendar time: the same input always places the same mines.
std::int32_t time() { return 1000000000; }

}  // namespace pastolovina
