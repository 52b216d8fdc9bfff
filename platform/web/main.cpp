// pastolovina in a web page: the page has read last.cfg into the current folder before this runs.
#include "app/obrazovky.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "services.h"

namespace pastolovina::platform {
extern const unsigned char font8x16[256][16];

bool backend_open(std::string&) { return true; }
void backend_close() {}
bool backend_stroked_font_available() { return true; }
}  // namespace pastolovina::platform

// The page asks for this when it is hidden or closed and before a download:
// the settings as they stand go into last.cfg, without ending the game, at
// the program's next poll. The save syncs the file to the browser's storage,
// which takes a sleep, so it cannot run inside the page's event handler.
extern "C" void web_request_store() { pastolovina::web::request_store(); }

int main() {
  pastolovina::web::page::setup(pastolovina::platform::framebuffer(), pastolovina::platform::font8x16);
  return pastolovina::main();
}
