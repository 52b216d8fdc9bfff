// SPDX-License-Identifier: MIT
// Test helpers: whether an X display is there for the tests that need one.
#include "displej.h"

#include <cstdlib>
#include <cstring>

namespace testy {

std::string bez_displeje() {
  const char* d = std::getenv("DISPLAY");
  if (d && *d) return "";
  return "DISPLAY is not set: this test needs an X server (test.sh starts Xvfb for it)";
}

bool displej_povinny() {
  const char* r = std::getenv("PASTOLOVINA_REQUIRE_DISPLAY");
  return r && std::strcmp(r, "1") == 0;
}

}  // namespace testy
