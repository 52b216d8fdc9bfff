// SPDX-License-Identifier: MIT
// pastolovina in a web page: the page has read last.cfg into the current folder before this runs.
#include <algorithm>
#include <cstddef>

#include "platform/backend.h"
#include "platform/driver/driver.h"
#include "platform/graphics.h"
#include "services.h"

namespace pastolovina::platform {
extern const unsigned char font8x16[256][16];

bool backend_open(std::string&) { return true; }
void backend_close() {}
bool backend_stroked_font_available() { return true; }
}  // namespace pastolovina::platform

// Called by the page from its own events while the program is asleep at one
// of its polls; none of them sleeps or draws.
extern "C" {

// The settings as they stand, for a download; null before the settings were
// read and while a name is being entered.
const unsigned char* web_settings_image() {
  static unsigned char data[pastolovina::platform::SETTINGS_IMAGE_BYTES];
  return pastolovina::platform::settings_image(data) ? data : nullptr;
}

// The merged save of the changes not yet saved (the page being hidden or
// closed, a download); 0 when nothing could be saved now.
int web_save_settings() { return pastolovina::platform::save_settings() ? 1 : 0; }

// Where the page puts the bytes another tab stored before web_stored_elsewhere.
unsigned char* web_stored_buffer() {
  static unsigned char data[pastolovina::platform::SETTINGS_IMAGE_BYTES];
  return data;
}
int web_stored_elsewhere(int length) {
  const auto n = static_cast<std::size_t>(std::clamp(length, 0, pastolovina::platform::SETTINGS_IMAGE_BYTES));
  return pastolovina::platform::stored_elsewhere(web_stored_buffer(), n) ? 1 : 0;
}

// Whether a best-time name is being entered, and ending it as Enter would.
int web_entry_under_way() { return pastolovina::platform::close_held() ? 1 : 0; }
void web_end_entry() { pastolovina::platform::end_entry(); }

}  // extern "C"

int main() {
  pastolovina::web::page::setup(pastolovina::platform::framebuffer(), pastolovina::platform::font8x16);
  pastolovina::web::prepare_replay();
  // A replay ends with the exit, and the page then offers "play again".
  pastolovina::driver::run();
}
