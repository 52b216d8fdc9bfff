// SPDX-License-Identifier: MIT
// Browser back end: the page's pointer, touch and key events into the mouse driver and the key queue.
#include "platform/backend_input.h"
#include "platform/input/cp852.h"
#include "platform/driver/driver.h"
#include "platform/mouse_driver.h"
#include "platform/input/steering.h"
#include "services.h"

namespace pastolovina::web {

namespace {

std::int16_t held = 0;
bool clicked = false;

using platform::queue_keys;

// Takes one event; true when it changed a mouse button.
bool handle(int kind, const int v[3]) {
  if (driver::replay_prepared()) return false;  // a replay's input is the recorded one
  switch (kind) {
    case page::pointer: {
      if (v[0] != mouse_driver::pointer_x() || v[1] != mouse_driver::pointer_y() || v[2] != held) {
        platform::steering::mouse_moved();
        tell_steered();
      }
      mouse_driver::feed_position(v[0], v[1]);
      const auto buttons =
          static_cast<std::int16_t>(v[2] & (mouse_driver::LEFT | mouse_driver::RIGHT | mouse_driver::MIDDLE));
      if (buttons == held) return false;
      if ((buttons & ~held) != 0) clicked = true;
      held = buttons;
      mouse_driver::feed_buttons(held);
      return true;
    }
    case page::keys:
      // A key without a character: one code, or 0 and the PC scan code.
      if (v[1] < 0)
        queue_keys({v[0]});
      else
        queue_keys({v[0], v[1]});
      return false;
    case page::character: {
      const int code = platform::cp852_from_unicode(static_cast<char32_t>(v[0]));
      if (code >= 0) queue_keys({code});
      return false;
    }
    // Changed from the original: The keyboard steers the pointer.
    case page::steer_key:
    case page::pad_button:
    case page::pad_stick:
    case page::let_go: return steering_event(kind, v);
    default: return false;
  }
}

}  // namespace

bool drain_events(hold mode) {
  if (!driver::policy().may_take_events(mode == hold::buttons)) return false;
  bool any = false;
  int v[3] = {0, 0, 0};
  while (const int kind = page::take_event(v)) {
    any = true;
    if (driver::policy().taken(handle(kind, v))) break;
  }
  return any;
}

bool take_click() {
  const bool was = clicked;
  clicked = false;
  return was;
}

}  // namespace pastolovina::web

// Called by the page's name field: the code a typed character gives the
// program, or -1 for one it cannot draw, which a keyboard's key would drop too.
extern "C" int web_typed_code(int c) {
  return c <= 0 ? -1 : pastolovina::platform::cp852_from_unicode(static_cast<char32_t>(c));
}
