// SPDX-License-Identifier: MIT
// Window back end: a failure at the exit is also shown in a message box when nobody sees the terminal.
//
// A game started from the desktop has its standard error going nowhere a player
// looks, so when the process ends with a non-zero status after the window has
// closed (a save that failed), the text written on the text screen since then
// is shown in a box before the process ends.
#include <SDL.h>
#include <unistd.h>

#include <string>

#include "platform/backend.h"
#include "platform/input/cp852.h"
#include "services.h"

namespace pastolovina::sdl {

namespace {

constexpr const char* TITLE = "Pastolovina";
constexpr std::size_t MAX_TEXT = 4096;

std::string shown;  // the text screen since the window closed, as UTF-8

void append_utf8(char32_t c) {
  if (c < 0x80) {
    shown += static_cast<char>(c);
  } else if (c < 0x800) {
    shown += static_cast<char>(0xC0 | (c >> 6));
    shown += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    shown += static_cast<char>(0xE0 | (c >> 12));
    shown += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    shown += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void printed(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p && shown.size() < MAX_TEXT; ++p)
    append_utf8(*p < 0x80 ? *p : platform::cp852_unicode[*p]);
}

void ending(int status) {
  // A lost display is no place for a box: the player or the desktop session let the window go.
  if (status == 0 || isatty(STDERR_FILENO) || display_lost()) return;
  const std::size_t first = shown.find_first_not_of(" \n");
  if (first == std::string::npos) return;
  const std::string text = shown.substr(first, shown.find_last_not_of(" \n") - first + 1);
  // Without a display to show it on this fails, and the text is still on standard output.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, TITLE, text.c_str(), nullptr);
}

}  // namespace

void watch_text_screen() {
  shown.clear();
  platform::watch_text_output(printed, ending);
}

void text_screen_cleared() { shown.clear(); }

}  // namespace pastolovina::sdl
