// SPDX-License-Identifier: MIT
// Mouse services over the driver; each query is its own driver call, as on the PC.
#include "mys.h"

#include "platform/mouse_driver.h"

namespace pastolovina {

paja a;

int mouseexist() { return mouse_driver::reset(); }
void showmouse() { mouse_driver::show(); }
void hidemouse() { mouse_driver::hide(); }
int getmousex() { return mouse_driver::read().x; }
int getmousey() { return mouse_driver::read().y; }

// Kept as the original: A button held together with another counts as not held:
// the tests compare the low byte of the word for equality.
int leftbutton() {
  a.tlacitka = mouse_driver::read().buttons;
  return static_cast<std::int8_t>(a.tlacitka & 0xFF) == 1 ? 1 : 0;
}

int rightbutton() {
  a.tlacitka = mouse_driver::read().buttons;
  return static_cast<std::int8_t>(a.tlacitka & 0xFF) == 2 ? 1 : 0;
}

void setmousewindow(int x, int y, int x1, int y1) {
  mouse_driver::set_horizontal(static_cast<std::int16_t>(x), static_cast<std::int16_t>(x1));
  mouse_driver::set_vertical(static_cast<std::int16_t>(y), static_cast<std::int16_t>(y1));
}

}  // namespace pastolovina
