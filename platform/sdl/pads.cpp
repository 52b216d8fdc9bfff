// SPDX-License-Identifier: MIT
// Window back end: gamepads through SDL's game controller support, reported to the steering.
#include <SDL.h>

#include <algorithm>

#include "platform/input/steering.h"
#include "services.h"

namespace pastolovina::sdl {

namespace {

namespace steering = platform::steering;

// The pads open now; SDL reads them only while one is.
int pads_open = 0;
// With a pad open the sleeps end this often, so that its buttons and stick are
// read: SDL's pads wake no wait of the window's own.
constexpr nanos PAD_READ_EVERY = 1'000'000'000 / 60;

bool pad_control(Uint8 button, steering::control& c) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: c = steering::control::up; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: c = steering::control::down; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: c = steering::control::left; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: c = steering::control::right; return true;
    case SDL_CONTROLLER_BUTTON_A: c = steering::control::left_button; return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X: c = steering::control::right_button; return true;
    default: return false;  // Start and the rest open nothing: the game has no pause
  }
}

// The left stick's two axes as last reported, from -1 to 1.
double stick_x = 0, stick_y = 0;

double axis(Sint16 v) { return std::max(-1.0, v / 32767.0); }

}  // namespace

void pads_start() {
  // The pads are read at the drains and sleeps below, not by every SDL_PumpEvents,
  // whose wait would otherwise poll them a thousand times a second.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void pads_read() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_GameControllerUpdate();
}

nanos pad_wake(nanos t, nanos until) {
  if (pads_open == 0) return until;
  return std::min({until, t + PAD_READ_EVERY, steering::due()});
}

bool pad_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameControllerOpen(e.cdevice.which)) ++pads_open;
      return false;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
        SDL_GameControllerClose(pad);
        pads_open = std::max(0, pads_open - 1);
        stick_x = stick_y = 0;
        steering::release_all();
        return true;
      }
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      steering::control c{};
      if (!pad_control(e.cbutton.button, c)) return false;
      return steering::pad(c, e.type == SDL_CONTROLLERBUTTONDOWN, now()) == steering::result::button;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stick_x = axis(e.caxis.value);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stick_y = axis(e.caxis.value);
      else
        return false;
      steering::stick(stick_x, stick_y, now());
      return false;
    default: return false;
  }
}

void pads_stop() {
  pads_open = 0;
  stick_x = stick_y = 0;
}

}  // namespace pastolovina::sdl
