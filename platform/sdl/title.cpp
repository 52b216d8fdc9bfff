// SPDX-License-Identifier: MIT
// Window back end: the window's title, which says a replay's state and, for a few seconds, where a screenshot went.
#include <SDL.h>

#include <string>

#include "replay_window.h"
#include "services.h"
#include "window_parts.h"

namespace pastolovina::sdl {

namespace {

constexpr nanos NOTE_SHOWN = 4000 * MS;  // how long a note stays in the title

bool paused = false;
int speed_step = 0;
std::string note;
nanos note_until = 0;

// "Pastolovina", "Pastolovina (replay)", "Pastolovina (replay, paused, 2×)".
std::string plain_title() {
  if (!replay_prepared()) return "Pastolovina";
  static const char* const SPEEDS[] = {"¼×", "½×", "", "2×", "4×", "8×"};
  std::string t = "Pastolovina (replay";
  if (paused) t += ", paused";
  if (speed_step >= -2 && speed_step <= 3 && speed_step != 0) t += std::string(", ") + SPEEDS[speed_step + 2];
  return t + ")";
}

void show() {
  std::string t = plain_title();
  if (!note.empty()) t += ": " + note;
  SDL_Window* w = current_window().window;
  if (w && t != SDL_GetWindowTitle(w)) SDL_SetWindowTitle(w, t.c_str());
}

}  // namespace

std::string window_title() { return plain_title(); }

void replay_title(bool is_paused, int step) {
  paused = is_paused;
  speed_step = step;
  show();
}

void title_note(const std::string& text) {
  note = text;
  note_until = now() + NOTE_SHOWN;
  show();
}

void title_tick() {
  if (note.empty() || now() < note_until) return;
  note.clear();
  show();
}

nanos title_due() { return note.empty() ? NEVER : note_until; }

}  // namespace pastolovina::sdl
