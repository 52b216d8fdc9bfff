// SPDX-License-Identifier: MIT
// A replay's animated picture: the screen with the pointer, ten frames a second of the recorded time.
#include "headless.h"

namespace pastolovina::headless {

void film_replay(const platform::replay&) {}
void end_picture_reached() {}
bool write_film(const std::string&) { return false; }

}  // namespace pastolovina::headless
