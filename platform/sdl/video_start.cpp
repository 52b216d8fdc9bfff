// SPDX-License-Identifier: MIT
// Window back end: starting SDL's video, the choice of the video driver and the hints SDL reads when it starts.
#include <SDL.h>

#include <cstring>
#include <string>

#include "command_line.h"
#include "identity.h"
#include "window_parts.h"

namespace pastolovina::sdl {

namespace {

// Video drivers whose windows nobody sees. SDL falls back to them when no
// display can be reached, which would leave the game polling a screen that
// is not there.
bool invisible(const char* driver) {
  for (const char* name : {"offscreen", "dummy", "evdev"})
    if (std::strcmp(driver, name) == 0) return true;
  return false;
}

}  // namespace

bool start_video(std::string& reason) {
  if (SDL_getenv("SDL_VIDEODRIVER")) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    reason = SDL_GetError();
    return false;
  }
  std::string why;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (invisible(driver)) continue;
    if (!why.empty()) why += "; ";
    // Probing Wayland without a compositor makes libwayland print its own complaint.
    if (std::strcmp(driver, "wayland") == 0 && !SDL_getenv("WAYLAND_DISPLAY")) {
      why += "wayland: WAYLAND_DISPLAY is not set";
      continue;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    why += SDL_GetError();
  }
  reason = "no display to open a window on (" + why + ")";
  return false;
}

void prepare_video() {
  // The back end catches the signals itself, also in text mode.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // On X11 the window surface is a shared-memory image the X server reads
  // directly: no OpenGL, no renderer threads, no probing window at start-up.
  // The player's environment may still ask for the other way.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The first click into an inactive window counts, as it did on the PC.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Without the end-of-poll marker the wait for events really waits.
  SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
  name_app();
}

// Called by main before the program runs: whether a window could be opened.
// The display found stays connected for the window, so the game does not pay
// for a second start of the video driver when graphics begin.
bool display_available(std::string& reason) {
  prepare_video();
  if (start_video(reason)) return true;
  SDL_Quit();
  return false;
}

}  // namespace pastolovina::sdl
