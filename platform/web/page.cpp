// SPDX-License-Identifier: MIT
// Browser back end: the calls into the page's own script (page.js, linked in front of the program).
#include <emscripten.h>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/picture/pointer_arrow.h"
#include "services.h"

// clang-format off
EM_JS(void, web_setup, (const void* picture, const void* font, const void* palette, const void* arrow, int arrow_w, int arrow_h),
      { Module.web.setup(picture, font, palette, arrow, arrow_w, arrow_h); });
EM_JS(double, web_steady_ms, (), { return Module.web.steady(); });
EM_JS(double, web_calendar, (), { return Module.web.calendar(); });
EM_JS(int, web_take_event, (int* v), { return Module.web.take(v); });
// The two sleeps: the page wakes the program through the callback, later or at
// once (ASYNCIFY_IMPORTS in cmake/web.cmake lets them unwind). held tells the page
// that a name entry is under way, which a page being hidden completes at once.
EM_JS(void, web_wait, (double ms, int held), { Asyncify.handleSleep(wake => Module.web.wait(ms, held, wake)); });
EM_JS(void, web_yield, (int held), { Asyncify.handleSleep(wake => Module.web.yieldNow(held, wake)); });
EM_JS(void, web_damage, (int x1, int y1, int x2, int y2), { Module.web.damage(x1, y1, x2, y2); });
EM_JS(void, web_changed, (int graphics, int pointer), { Module.web.changed(graphics, pointer); });
EM_JS(void, web_present, (), { Module.web.present(); });
EM_JS(void, web_clear_text, (), { Module.web.clearText(); });
// clang-format on

namespace pastolovina::web::page {

// The palette as 0xRRGGBB words, the arrow as rows of ARROW_W + 1 bytes.
void setup(const std::uint8_t* picture, const unsigned char (*font)[16]) {
  web_setup(picture, font, platform::vga_palette, platform::arrow, platform::ARROW_W, platform::ARROW_H);
}
millis steady_ms() { return web_steady_ms(); }
double calendar_seconds() { return web_calendar(); }
int take_event(int v[3]) { return web_take_event(v); }
void wait(double ms) { web_wait(ms, platform::close_held() ? 1 : 0); }
void yield() { web_yield(platform::close_held() ? 1 : 0); }
void damage(const platform::box& b) { web_damage(b.x1, b.y1, b.x2, b.y2); }
void changed(bool graphics, bool pointer_visible) { web_changed(graphics ? 1 : 0, pointer_visible ? 1 : 0); }
void present() { web_present(); }
void clear_text() { web_clear_text(); }

}  // namespace pastolovina::web::page
