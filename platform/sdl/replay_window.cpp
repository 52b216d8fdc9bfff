// SPDX-License-Identifier: MIT
// The window's replay mode: the driver's replay viewer (platform/driver/viewer.cpp) played in the
// window, with the viewer's keys read from the window's events.
#include "replay_window.h"

#include "platform/driver/driver.h"

namespace pastolovina::sdl {

namespace {

// A key whose character the next text event brings again: the keypad's + and
// -, which act as keys, and any key repeating while held. Its text is not
// taken a second time.
bool text_follows_key = false;

void key(const SDL_KeyboardEvent& e) {
  const SDL_Keycode k = e.keysym.sym;
  text_follows_key = e.repeat || k == SDLK_KP_PLUS || k == SDLK_KP_MINUS;
  if (e.repeat) return;  // once per press
  switch (k) {
    case SDLK_SPACE: driver::replay_key(driver::viewer_key::pause); break;
    case SDLK_RIGHT: driver::replay_key(driver::viewer_key::next_click); break;
    case SDLK_KP_PLUS: driver::replay_key(driver::viewer_key::faster); break;
    case SDLK_KP_MINUS: driver::replay_key(driver::viewer_key::slower); break;
    case SDLK_ESCAPE: driver::replay_key(driver::viewer_key::end); break;
    default: break;
  }
}

// + and - as typed, whatever key of the layout gives them.
void text(const char* typed) {
  if (text_follows_key) {
    text_follows_key = false;
    return;
  }
  for (const char* p = typed; *p; ++p) {
    if (*p == '+') driver::replay_key(driver::viewer_key::faster);
    if (*p == '-') driver::replay_key(driver::viewer_key::slower);
  }
}

}  // namespace

int prepare_replay(const char* path) { return driver::prepare_replay(path); }

bool replay_prepared() { return driver::replay_prepared(); }

bool replay_takes(const SDL_Event& e) {
  if (!replay_prepared()) return false;
  switch (e.type) {
    case SDL_KEYDOWN: key(e.key); return true;
    case SDL_TEXTINPUT: text(e.text.text); return true;
    case SDL_KEYUP: text_follows_key = false; return true;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return true;
    default: return false;
  }
}

}  // namespace pastolovina::sdl
