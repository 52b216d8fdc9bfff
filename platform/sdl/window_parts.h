// SPDX-License-Identifier: MIT
// What the window's own files share (window.cpp, video_start.cpp, present.cpp, pointer.cpp); nothing else includes it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_PixelFormat;

namespace pastolovina::sdl {

// --- window.cpp: the one window, made by open_window and gone with close_window.

struct window_parts {
  SDL_Window* window = nullptr;
  // Where SDL offers no window surface (Wayland, unless the player asks for
  // SDL's own texture framebuffer), the picture goes through a streaming
  // texture of 640 x 480 that a renderer scales into the window.
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_PixelFormat* texture_format = nullptr;
};
// The window as it is now; all null while none is open.
const window_parts& current_window();

// --- video_start.cpp: starting SDL's video.

// The hints SDL reads when video starts or the window is made.
void prepare_video();
// A driver the user named in SDL_VIDEODRIVER is taken as it is; otherwise
// the first real display that answers, or the reasons why none did.
bool start_video(std::string& reason);

// --- pointer.cpp: the game's arrow, painted by the back end into what it
// presents, or shown by the desktop as a colour cursor at the window's scale.

struct pointer_look {
  bool shown;
  int x, y;
  bool operator==(const pointer_look& o) const { return shown == o.shown && (!shown || (x == o.x && y == o.y)); }
};

// The pointer as the mouse driver has it now.
pointer_look current_pointer();
// Called by open_window once the window is there: which way the pointer is
// shown, with nothing of it shown yet; and by close_window once the window
// is gone (on a lost display nothing is freed).
void pointer_opened();
void pointer_closed(bool lost);
// Whether the back end paints the arrow into the picture (false while the desktop shows it).
bool pointer_painted();
// Whether a present would show the pointer otherwise than the window shows it now.
bool pointer_changed();
// Called by every present, before it converts anything: switches the
// desktop's pointer to the driver's visibility at the window's scale.
// Returns false when the desktop refused the colour cursor; the arrow is
// painted from then on, and the whole picture must be presented again.
bool switch_desktop_pointer(bool shown, int scale);
// Paints the arrow, when painted, over the colours of picture row y from x1
// to x2 (colours[0] is the colour at x1).
void paint_arrow(const pointer_look& p, int y, int x1, int x2, std::uint8_t* colours);
// The boxes a present of p must send for a painted arrow: its old place
// (the pixels under it come back from the picture) and its new one. Returns
// how many, none when the desktop shows the pointer or it did not change.
int arrow_boxes(const pointer_look& p, platform::box (&boxes)[2]);
// Called by every present: the pointer as the window now shows it.
void pointer_presented(const pointer_look& p);

}  // namespace pastolovina::sdl
