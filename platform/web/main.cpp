// SPDX-License-Identifier: MIT
// pastolovina in a web page: the page has read last.cfg into the current folder before this runs.
#include "app/aplikace.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "services.h"

namespace pastolovina::platform {
extern const unsigned char font8x16[256][16];

bool backend_open(std::string&) { return true; }
void backend_close() {}
bool backend_stroked_font_available() { return true; }
}  // namespace pastolovina::platform

// The page takes the settings as they stand when it is hidden or closed and
// before a download, without ending the game; the program is then asleep at
// one of its polls, and making the image neither sleeps nor draws. Null before
// the settings were read.
extern "C" const unsigned char* web_settings_image() {
  static unsigned char data[pastolovina::platform::SETTINGS_IMAGE_BYTES];
  return pastolovina::platform::settings_image(data) ? data : nullptr;
}

int main() {
  pastolovina::web::page::setup(pastolovina::platform::framebuffer(), pastolovina::platform::font8x16);
  return pastolovina::main();
}
