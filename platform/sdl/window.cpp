// SPDX-License-Identifier: MIT
// Window back end: opening and closing the SDL window, and its switch to full screen.
#include <SDL.h>

#include <cstring>
#include <string>

#include "identity.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "replay_window.h"
#include "services.h"
#include "window_parts.h"
#include "x11_scaled.h"

namespace pastolovina {

namespace sdl {

namespace {

constexpr const char* TITLE = "Pastolovina";
constexpr const char* REPLAY_TITLE = "Pastolovina (replay)";

window_parts current;

bool fail(std::string& reason) {
  reason = SDL_GetError();
  close_window();
  return false;
}

// What the texture way made, gone with the window.
void free_texture_way(bool lost) {
  if (!lost) {
    if (current.texture) SDL_DestroyTexture(current.texture);
    if (current.renderer) SDL_DestroyRenderer(current.renderer);
  }
  if (current.texture_format) SDL_FreeFormat(current.texture_format);
  current.texture = nullptr, current.renderer = nullptr, current.texture_format = nullptr;
}

SDL_Window* make_window(const window_plan& plan, Uint32 flags) {
  SDL_Window* w = SDL_CreateWindow(replay_prepared() ? REPLAY_TITLE : TITLE, SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, plan.w, plan.h, flags);
  if (w) {
    window_created(w);
    set_icon(w);
  }
  return w;
}

// The flags the window is made with, kept for its whole life.
Uint32 window_flags(const window_plan& plan) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (plan.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A player may ask for SDL's texture framebuffer: then SDL presents the
  // surface through an OpenGL texture, which needs an OpenGL window from the start.
  const char* accel = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (accel && std::strcmp(accel, "0") != 0 && SDL_strcasecmp(accel, "false") != 0 &&
      SDL_strcasecmp(accel, "software") != 0)
    flags |= SDL_WINDOW_OPENGL;
  return flags;
}

// The renderer and the streaming texture for window w, shown once they are
// there; otherwise nothing of them is left, nor the window.
SDL_Window* start_texture_way(SDL_Window* w) {
  // Scaled pixel by pixel, and presented at once rather than at the display's refresh.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  current.renderer = SDL_CreateRenderer(w, -1, 0);
  if (current.renderer)
    current.texture =
        SDL_CreateTexture(current.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H);
  if (current.texture) current.texture_format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  if (current.texture_format) {
    SDL_ShowWindow(w);
    return w;
  }
  const std::string why = SDL_GetError();
  free_texture_way(false);
  SDL_DestroyWindow(w);
  SDL_SetError("%s", why.c_str());
  return nullptr;
}

// The one window, made with the flags it keeps: nothing later may need
// another kind of window (a renderer asking for OpenGL would replace it).
// Which way the picture goes is what SDL reports for the window, made
// hidden first: its window surface where it has one (X11's shared-memory
// image, or SDL's texture framebuffer when the player asks for it),
// otherwise (Wayland) a renderer, for which the hidden window, never shown,
// is made again as an OpenGL window.
SDL_Window* create_window() {
  // The window's class and icon are set here, around its creation.
  const window_plan plan = plan_window();
  const Uint32 flags = window_flags(plan);
  SDL_Window* w = make_window(plan, flags | SDL_WINDOW_HIDDEN);
  if (!w) return nullptr;
  if (SDL_GetWindowSurface(w)) {
    SDL_ShowWindow(w);
    return w;
  }
  if (!(flags & SDL_WINDOW_OPENGL)) {
    SDL_DestroyWindow(w);
    w = make_window(plan, flags | SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return nullptr;
  }
  return start_texture_way(w);
}

}  // namespace

const window_parts& current_window() { return current; }

bool open_window(std::string& reason) {
  prepare_video();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && !start_video(reason)) {
    SDL_Quit();
    return false;
  }
  signal_wakeups(true);
  pads_start();
  prepare_display_watch();
  current.window = create_window();
  if (!current.window) return fail(reason);
  place_window(current.window);
  watch_display(current.window);
  if (!current.renderer) scaled_open(current.window, SCREEN_W, SCREEN_H);
  damage();
  pointer_opened();
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(current.window, &wx, &wy);
  take_start_state(wx, wy);
  return true;
}

void close_window() {
  const bool lost = display_lost();
  signal_wakeups(false);
  if (current.window) keep_window_state(current.window);
  scaled_close(lost);
  watch_text_screen();
  unwatch_display();
  if (lost) {
    // Nothing more goes to a lost display: SDL_Quit would close the
    // connection through Xlib, and Xlib ends the process when that fails.
    free_texture_way(true);
    current.window = nullptr;
    pointer_closed(true);
    reset_input();
    return;
  }
  free_texture_way(false);
  if (current.window) {
    // A wait for events that ended by its timeout leaves SDL's note of the
    // window to wake; an event added while the window goes would then be
    // sent to a window that is gone, and Xlib ends the process for that.
    // A wait that finds an event clears the note.
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
    SDL_WaitEventTimeout(&e, 1);
    SDL_DestroyWindow(current.window);
  }
  pointer_closed(false);
  current.window = nullptr;
  reset_input();
  SDL_Quit();
}

bool window_open() { return current.window != nullptr && !display_lost(); }

void toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(current.window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(current.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  damage();
}

}  // namespace sdl

namespace platform {

bool backend_open(std::string& reason) { return sdl::open_window(reason); }

void backend_close() { sdl::close_window(); }

bool backend_stroked_font_available() { return true; }

}  // namespace platform

}  // namespace pastolovina
