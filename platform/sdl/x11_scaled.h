// SPDX-License-Identifier: MIT
// Window back end: presents on an X server that shares no memory with the game,
// the picture sent at its own size and scaled by the server (x11_scaled.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace pastolovina::sdl {

// Called by open_window once the window is made: whether its presents go
// this way (X11, no shared memory with the server, RENDER offered). w x h is
// the picture's size.
bool scaled_open(SDL_Window* window, int w, int h);
// Called by close_window; lost: the display is gone, nothing more is sent.
void scaled_close(bool lost);
bool scaled_active();

// The picture as it is sent: the window's present converts the changed
// parts into it at scale 1, in the server's pixel format.
struct scaled_pixels {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
  SDL_PixelFormat* format = nullptr;
};
scaled_pixels scaled_picture();
// Called by the present: sends these parts of the picture (picture points)
// and draws them into the window at the scale, the picture's origin at
// (ox, oy) of the window; fills the bars around it black; and last waits
// until the server has taken it all.
void scaled_send(const SDL_Rect* parts, int n, int scale, int ox, int oy);
void scaled_black(const SDL_Rect* bars, int n);
void scaled_done();

}  // namespace pastolovina::sdl
