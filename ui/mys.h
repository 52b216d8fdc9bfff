// SPDX-License-Identifier: MIT
// Mouse services: the eight small functions through which every screen reads and shows the pointer.
#pragma once

#include <cstdint>

namespace pastolovina {

// The button word of the last leftbutton or rightbutton call.
union paja {
  std::int16_t tlacitka;
  std::int16_t pen;
};
extern paja a;

int mouseexist();
void showmouse();
void hidemouse();
int getmousex();
int getmousey();
int leftbutton();   // 1 only while the left button is held alone
int rightbutton();  // 1 only while the right button is held alone
void setmousewindow(int x, int y, int x1, int y1);

}  // namespace pastolovina
