// SPDX-License-Identifier: MIT
// The window back end's identity on the desktop: the id, the version and the icon, all set by the build.
#pragma once

struct SDL_Window;

namespace pastolovina::sdl {

// The reverse-DNS id of the desktop entry, the metainfo and the icons.
extern const char* const APP_ID;
// The version of the build, as --version prints it.
extern const char* const VERSION;

// Called before the video starts: the window class (X11 WM_CLASS) becomes the
// id, so desktops match the window to its entry and icon.
void name_app();
// Called when the window has been made: gives it the game's icon.
void set_icon(SDL_Window* window);

}  // namespace pastolovina::sdl
