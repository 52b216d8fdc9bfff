// SPDX-License-Identifier: MIT
// Browser back end: the page's steering keys and gamepad (page_steer.js) reported to the steering,
// and the arrow the page draws where they put the pointer.
#include <emscripten.h>

#include "platform/backend_input.h"
#include "platform/mouse_driver.h"
#include "platform/input/steering.h"
#include "services.h"

// clang-format off
EM_JS(void, web_steered, (int on, int x, int y), { Module.webParts.steered(on, x, y); });
// clang-format on

namespace pastolovina::web {

namespace {

namespace steering = platform::steering;
using steering::control;
using steering::result;

// The controls in the order page_steer.js numbers them.
constexpr control controls[] = {control::up,    control::down,        control::left,
                                control::right, control::left_button, control::right_button};

bool told_on = false;
int told_x = -1, told_y = -1;

// A steering key the program gets as before: one code, or 0 and the PC scan code.
void queue_as_program_key(control c) {
  switch (c) {
    case control::up: return platform::queue_keys({0, 72});
    case control::down: return platform::queue_keys({0, 80});
    case control::left: return platform::queue_keys({0, 75});
    case control::right: return platform::queue_keys({0, 77});
    case control::left_button: return platform::queue_keys({' '});
    case control::right_button: return;  // Ctrl gives no code
  }
}

platform::nanoseconds now_ns() { return static_cast<platform::nanoseconds>(now()) * 1'000'000; }

}  // namespace

bool steering_event(int kind, const int v[3]) {
  const bool named = kind == page::steer_key || kind == page::pad_button;
  if (named && (v[0] < 0 || v[0] >= 6)) return false;
  result r = result::not_taken;
  switch (kind) {
    case page::steer_key:
      r = steering::key(controls[v[0]], v[1] != 0, (v[2] & 1) != 0, (v[2] & 2) != 0);
      if (r == result::not_taken && v[1] != 0 && (v[2] & 2) == 0) queue_as_program_key(controls[v[0]]);
      break;
    case page::pad_button: r = steering::pad(controls[v[0]], v[1] != 0, now_ns()); break;
    case page::pad_stick:
      // Sent every frame while the stick is out of its rest or the d-pad held: also the steps' clock.
      steering::stick(v[0] / 10000.0, v[1] / 10000.0, now_ns());
      if (steering::step(now_ns())) r = result::moved;
      break;
    case page::let_go:
      steering::release_all();
      r = result::button;
      break;
    default: return false;
  }
  tell_steered();
  return r == result::button;
}

void tell_steered() {
  const bool on = steering::steered();
  const int x = mouse_driver::pointer_x(), y = mouse_driver::pointer_y();
  if (on == told_on && (!on || (x == told_x && y == told_y))) return;
  told_on = on, told_x = x, told_y = y;
  web_steered(on ? 1 : 0, x, y);
}

}  // namespace pastolovina::web
