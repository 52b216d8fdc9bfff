// SPDX-License-Identifier: MIT
// Window back end: SDL events into the mouse driver's state, the graphics-mode key queue and the close request.
#include <SDL.h>

#include <algorithm>
#include <climits>

#include "platform/backend.h"
#include "platform/backend_input.h"
#include "platform/input/cp852.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/input/steering.h"
#include "probe.h"
#include "replay_window.h"
#include "services.h"

namespace pastolovina {

namespace {

std::int16_t held = 0;
// Buttons that were already down when the window opened. Their release goes
// to whatever window took the press, so it is read from the desktop's
// pointer state until then.
std::int16_t held_from_start = 0;
// How often that state is read while such a button is still down.
constexpr sdl::nanos START_HOLD_POLL = 10 * sdl::MS;

// Looking for new events on X costs the connection a few reads even when
// nothing came, and the program polls many times for each event; so a drain
// looks at the connection at most this often, and takes what SDL's queue
// holds in between. A sleep always looks first.
constexpr sdl::nanos LOOK_EVERY = sdl::MS / 2;
sdl::nanos looked_at = -LOOK_EVERY;

struct key_code {
  SDL_Keycode sym;
  int code;
};

// Keys that give one code.
constexpr key_code plain_keys[] = {
    {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_BACKSPACE, 8}, {SDLK_ESCAPE, 27}, {SDLK_TAB, 9},
};

// Cursor and function keys: 0, then the PC scan code.
constexpr key_code extended_keys[] = {
    {SDLK_UP, 72},  {SDLK_DOWN, 80},   {SDLK_LEFT, 75},     {SDLK_RIGHT, 77},  {SDLK_HOME, 71},
    {SDLK_END, 79}, {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
    {SDLK_F1, 59},  {SDLK_F2, 60},     {SDLK_F3, 61},       {SDLK_F4, 62},     {SDLK_F5, 63},
    {SDLK_F6, 64},  {SDLK_F7, 65},     {SDLK_F8, 66},       {SDLK_F9, 67},     {SDLK_F10, 68},
};

using platform::queue_keys;
namespace steering = platform::steering;

// The keys that steer the pointer outside a key wait: the arrows, Space for the
// left button and either Ctrl for the right one.
bool steering_control(SDL_Keycode sym, steering::control& c) {
  switch (sym) {
    case SDLK_UP: c = steering::control::up; return true;
    case SDLK_DOWN: c = steering::control::down; return true;
    case SDLK_LEFT: c = steering::control::left; return true;
    case SDLK_RIGHT: c = steering::control::right; return true;
    case SDLK_SPACE: c = steering::control::left_button; return true;
    case SDLK_LCTRL:
    case SDLK_RCTRL: c = steering::control::right_button; return true;
    default: return false;
  }
}

// The text event of a Space the steering took: it is no character for the program.
bool space_taken = false;

// A key that steers; true when it changed a mouse button.
bool steering_key(const SDL_KeyboardEvent& e, bool& taken) {
  steering::control c{};
  taken = false;
  if (!steering_control(e.keysym.sym, c) || (e.keysym.mod & KMOD_ALT) != 0) return false;
  const steering::result r = steering::key(c, e.state == SDL_PRESSED, (e.keysym.mod & KMOD_SHIFT) != 0, e.repeat != 0);
  taken = r != steering::result::not_taken;
  if (e.state == SDL_PRESSED && e.keysym.sym == SDLK_SPACE) space_taken = taken;
  return r == steering::result::button;
}

bool fullscreen_chord(const SDL_Keysym& k) {
#ifdef __APPLE__
  constexpr Uint16 modifier = KMOD_GUI;
#else
  constexpr Uint16 modifier = KMOD_ALT;
#endif
  if (k.sym == SDLK_F11) return true;
  return (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & modifier) != 0;
}

bool screenshot_key(const SDL_Keysym& k) { return k.sym == SDLK_F12 || k.sym == SDLK_PRINTSCREEN; }

// Characters come as text input events; only the keys without a character
// are taken here. The window's own keys and the steering's never reach the
// program. True when the key changed a mouse button.
// Changed from the original: The keyboard steers the pointer.
bool key_down(const SDL_KeyboardEvent& e) {
  if (fullscreen_chord(e.keysym)) {
    if (!e.repeat) sdl::toggle_fullscreen();
    return false;
  }
  if (screenshot_key(e.keysym)) {
    if (!e.repeat) sdl::take_screenshot();
    return false;
  }
  bool taken = false;
  const bool button = steering_key(e, taken);
  if (taken) return button;
  for (const key_code& k : plain_keys)
    if (k.sym == e.keysym.sym) return queue_keys({k.code}), false;
  for (const key_code& k : extended_keys)
    if (k.sym == e.keysym.sym) return queue_keys({0, k.code}), false;
  return false;
}

void text_typed(const char* text) {
  if (space_taken && SDL_strcmp(text, " ") == 0) {
    space_taken = false;
    return;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + SDL_strlen(text);
  char32_t c = 0;
  while (sdl::decode_utf8(p, end, c)) {
    const int code = platform::cp852_from_unicode(c);
    if (code >= 0) queue_keys({code});
  }
}

std::int16_t button_bit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return mouse_driver::LEFT;
    case SDL_BUTTON_RIGHT: return mouse_driver::RIGHT;
    case SDL_BUTTON_MIDDLE: return mouse_driver::MIDDLE;
    default: return 0;
  }
}

std::int16_t button_word(Uint32 sdl_mask) {
  std::int16_t word = 0;
  if (sdl_mask & SDL_BUTTON_LMASK) word |= mouse_driver::LEFT;
  if (sdl_mask & SDL_BUTTON_RMASK) word |= mouse_driver::RIGHT;
  if (sdl_mask & SDL_BUTTON_MMASK) word |= mouse_driver::MIDDLE;
  return word;
}

void feed_window_position(int wx, int wy) {
  int x = 0, y = 0;
  sdl::to_picture(wx, wy, x, y);
  mouse_driver::feed_position(x, y);
}

// Releases of buttons held since the start, read from the desktop.
bool start_buttons_released() {
  if (held_from_start == 0) return false;
  const std::int16_t now = button_word(SDL_GetGlobalMouseState(nullptr, nullptr));
  const std::int16_t gone = static_cast<std::int16_t>(held_from_start & ~now);
  if (gone == 0) return false;
  held_from_start = static_cast<std::int16_t>(held_from_start & ~gone);
  held = static_cast<std::int16_t>(held & ~gone);
  mouse_driver::feed_buttons(held);
  return true;
}

bool button_change(const SDL_MouseButtonEvent& e) {
  const std::int16_t bit = button_bit(e.button);
  if (bit == 0) return false;
  feed_window_position(e.x, e.y);
  held_from_start = static_cast<std::int16_t>(held_from_start & ~bit);
  held = static_cast<std::int16_t>(e.state == SDL_PRESSED ? held | bit : held & ~bit);
  mouse_driver::feed_buttons(held);
  return true;
}

void window_event(const SDL_WindowEvent& e) {
  sdl::place_window(SDL_GetWindowFromID(e.windowID));
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: platform::request_close(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      sdl::window_resized(SDL_GetWindowFromID(e.windowID));
      sdl::damage();
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: sdl::damage(); break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: sdl::window_state_changed(); break;
    default: break;
  }
}

// Handles one event; true when it changed a mouse button.
bool handle(const SDL_Event& e) {
  if (sdl::replay_takes(e)) return false;
  switch (e.type) {
    case SDL_QUIT: platform::request_close(); break;
    case SDL_WINDOWEVENT: window_event(e.window); break;
    case SDL_MOUSEMOTION:
      if (e.motion.xrel != 0 || e.motion.yrel != 0) steering::mouse_moved();
      feed_window_position(e.motion.x, e.motion.y);
      sdl::probe::motion(mouse_driver::pointer_x(), mouse_driver::pointer_y());
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: steering::mouse_moved(); return button_change(e.button);
    case SDL_KEYDOWN: return key_down(e.key);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: return sdl::pad_event(e);
    case SDL_KEYUP: {
      bool taken = false;
      return steering_key(e.key, taken);
    }
    case SDL_TEXTINPUT: text_typed(e.text.text); break;
    case SDL_DROPFILE: sdl::file_dropped(e.drop.file); break;
    case SDL_DROPTEXT: SDL_free(e.drop.file); break;
    default: break;
  }
  return false;
}

// The wait on X11: SDL's own wait on a broken connection spins without end,
// and waking it (SDL_PushEvent) writes to the X server through a second
// connection, whose failure Xlib answers by ending the process. So the back
// end takes the pending events itself and sleeps on the connection and the
// signals' wake-ups (wait_for_display); a loss found while taking them ends
// the wait. Returns 1 when an event came, 0 at the deadline, -1 when woken
// otherwise (a signal, or the display lost).
int wait_on_x11(int fd, sdl::nanos until, SDL_Event& e) {
  for (;;) {
    if (sdl::display_lost()) return -1;
    looked_at = sdl::now();
    if (SDL_PollEvent(&e)) return 1;
    if (sdl::display_lost()) return -1;
    int ms = -1;
    if (until != sdl::NEVER) {
      const sdl::nanos left = until - sdl::now();
      if (left <= 0) return 0;
      // Rounded up: waking a little late is harmless, waking early would spin.
      ms = static_cast<int>(std::min<sdl::nanos>((left + sdl::MS - 1) / sdl::MS, INT_MAX));
    }
    const int got = sdl::wait_for_display(fd, ms);
    if (got < 0) return -1;
    if (got == 0) return 0;
  }
}

}  // namespace

namespace sdl {

bool decode_utf8(const unsigned char*& p, const unsigned char* end, char32_t& c) {
  while (p < end) {
    const unsigned char lead = *p++;
    int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) continue;  // a stray continuation byte
    c = more == 0 ? lead : lead & (0x3F >> more);
    bool whole = end - p >= more;
    for (int i = 0; whole && i < more; ++i) {
      whole = (p[i] & 0xC0) == 0x80;
      c = (c << 6) | (p[i] & 0x3F);
    }
    if (!whole) continue;
    p += more;
    return true;
  }
  return false;
}

bool drain_events(hold mode) {
  if (!window_open()) return false;
  if (!policy().may_take_events(mode == hold::buttons)) return false;
  bool any = false;
  if (start_buttons_released()) {
    any = true;
    if (policy().taken(true)) return true;
  }
  // One look at the window system per drain at most.
  if (display_fd() < 0 || now() - looked_at >= LOOK_EVERY) {
    looked_at = now();
    pads_read();
    SDL_PumpEvents();
  }
  if (platform::steering::step(now())) {
    any = true;
    policy().taken(false);
  }
  SDL_Event e;
  while (window_open() && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    any = true;
    if (policy().taken(handle(e))) break;
  }
  return any;
}

bool wait_event(nanos until) {
  // A display lost while the events were taken: nothing to wait for.
  if (display_lost()) return true;
  title_tick();
  until = std::min(until, title_due());
  const nanos t = now();
  if (held_from_start != 0) until = std::min(until, t + START_HOLD_POLL);
  until = pad_wake(t, until);
  SDL_Event e;
  if (const int fd = display_fd(); fd >= 0) {
    const int got = wait_on_x11(fd, until, e);
    if (got < 0) return true;
    if (got == 0) {
      if (!start_buttons_released()) return false;
      policy().taken(true);
      return true;
    }
  } else if (until == NEVER) {
    // A closed window and the signals arrive as events, so this wakes for them.
    if (!SDL_WaitEvent(&e)) return false;
  } else {
    const nanos left = until - t;
    if (left <= 0) return false;
    // Rounded up: waking a little late is harmless, waking early would spin.
    const int ms = static_cast<int>(std::min<nanos>((left + MS - 1) / MS, INT_MAX));
    if (!SDL_WaitEventTimeout(&e, ms)) {
      if (!start_buttons_released()) return false;
      policy().taken(true);
      return true;
    }
  }
  policy().taken(handle(e));
  return true;
}

void take_start_state(int window_x, int window_y) {
  int gx = 0, gy = 0;
  held_from_start = button_word(SDL_GetGlobalMouseState(&gx, &gy));
  held = held_from_start;
  mouse_driver::feed_buttons(held);
  int x = 0, y = 0;
  sdl::to_picture(gx - window_x, gy - window_y, x, y);
  if (x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H) mouse_driver::feed_position(x, y);
}

void reset_input() {
  platform::forget_keys();
  held = 0;
  held_from_start = 0;
  steering::release_all();
  pads_stop();
  policy().reset();
  mouse_driver::feed_buttons(0);
}

}  // namespace sdl

}  // namespace pastolovina
