// SPDX-License-Identifier: MIT
// Window back end: the window's opening size, its minimum, and its scale and full-screen state kept between runs.
//
// The state lives in the port's own small file, $XDG_CONFIG_HOME/pastolovina/window.conf
// (~/.config/pastolovina/ by default), never in last.cfg, whose 138 bytes stay the
// original's, and never in the current folder. A missing or damaged file means the
// defaults: the largest whole scale that fits the desktop, not full screen.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "folders.h"
#include "platform/graphics.h"
#include "services.h"

namespace pastolovina::sdl {

namespace {

// The frame the window manager adds round the window, which must fit on the
// desktop too: a title bar and the frame's bottom edge, and its left and right
// edges (openbox's are 1 pixel each, Windows' up to 8).
constexpr int DECORATION_ROOM = 40;
constexpr int FRAME_SIDES_ROOM = 16;
constexpr int MAX_PLACING_TRIES = 64;  // window events to wait for the frame
constexpr int MAX_SCALE = 16;
constexpr std::size_t MAX_FILE = 4096;
constexpr const char* FILE_NAME = "window.conf";

struct window_state {
  int scale = 0;  // 0: the largest that fits
  bool fullscreen = false;
  bool operator==(const window_state&) const = default;
};

window_state stored;        // as the file had it
bool stored_valid = false;  // the file was there and sound
int windowed_scale = 1;     // the scale of the window when last not full screen

int scale_for(int w, int h) { return std::max(1, std::min(w / SCREEN_W, h / SCREEN_H)); }

int largest_fitting_scale() {
  SDL_Rect room;
  if (SDL_GetDisplayUsableBounds(0, &room) != 0) return 1;
  return scale_for(room.w - FRAME_SIDES_ROOM, room.h - DECORATION_ROOM);
}

// $XDG_CONFIG_HOME/pastolovina, or ~/.config/pastolovina (on Windows
// %APPDATA%\\Pastolovina); "" when there is no home to put it in.
std::string folder() { return config_folder(); }

// The whole file, when it is a regular file of a sensible size. It is opened
// without blocking, so a FIFO of that name cannot hang the start.
bool read_file(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= static_cast<off_t>(MAX_FILE);
  char buf[MAX_FILE + 1];
  std::size_t got = 0;
  while (ok && got <= MAX_FILE) {
    const ssize_t n = read(fd, buf + got, sizeof buf - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  if (!ok || got > MAX_FILE) return false;
  text.assign(buf, got);
  return true;
}

bool parse_number(const std::string& v, int lo, int hi, int& out) {
  if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoi(v);
  return out >= lo && out <= hi;
}

// Lines "key=value"; blank lines and lines starting with # are skipped and
// unknown keys ignored. A line without '=', a value out of range or a key
// given twice makes the whole file damaged.
bool parse(const std::string& text, window_state& s) {
  bool seen_scale = false, seen_full = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    int n = 0;
    if (key == "scale") {
      if (seen_scale || !parse_number(value, 1, MAX_SCALE, n)) return false;
      s.scale = n, seen_scale = true;
    } else if (key == "fullscreen") {
      if (seen_full || !parse_number(value, 0, 1, n)) return false;
      s.fullscreen = n == 1, seen_full = true;
    }
  }
  return true;
}

void load_state() {
  const std::string dir = folder();
  std::string text;
  window_state s;
  stored_valid = !dir.empty() && read_file(dir + "/" + FILE_NAME, text) && parse(text, s);
  stored = stored_valid ? s : window_state{};
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Written beside the old file and renamed over it, so a crash or a full disk
// leaves either the old file or the new one, never half of one.
bool write_state(const std::string& dir, const window_state& s) {
  if (!make_folders(dir)) return false;
  const std::string path = dir + "/" + FILE_NAME;
  const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST && unlink(temporary.c_str()) == 0)  // left by a crashed run of the same pid
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const std::string text =
      "# The window of Pastolovina as it was left; last.cfg holds the game's settings.\n"
      "scale=" +
      std::to_string(s.scale) + "\nfullscreen=" + (s.fullscreen ? "1" : "0") + "\n";
  bool ok = write_all(fd, text) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || !replace_file(temporary, path)) {
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    return false;
  }
  const int folder_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    fsync(folder_fd);
    close(folder_fd);
  }
  return true;
}

}  // namespace

window_plan plan_window() {
  load_state();
  const int fits = largest_fitting_scale();
  windowed_scale = stored.scale > 0 ? std::min(stored.scale, fits) : fits;
  window_plan plan;
  plan.w = windowed_scale * SCREEN_W;
  plan.h = windowed_scale * SCREEN_H;
  plan.fullscreen = stored.fullscreen;
  return plan;
}

void window_created(SDL_Window* window) { SDL_SetWindowMinimumSize(window, SCREEN_W, SCREEN_H); }

// Where a window of size w between frame edges a and b may stand on the room
// [from, from + length): SDL reports and sets the client's position on some
// window managers and the frame's on others (openbox), so the place chosen
// keeps the frame on the desktop either way; centred when there is room.
int place_on(int from, int length, int a, int w, int b, int now, bool& moved) {
  const int lo = from + a, hi = from + length - a - w - b;
  if (now >= lo && now <= hi) return now;
  moved = true;
  return hi >= lo ? lo + (hi - lo) / 2 : lo;
}

void place_window(SDL_Window* window) {
  // The frame comes from the window manager some time after the window is
  // shown (never without one): asked again at the window's first events.
  static int tries = 0;
  if (!window || tries > MAX_PLACING_TRIES || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) return;
  ++tries;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_Rect room;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || display < 0 ||
      SDL_GetDisplayUsableBounds(display, &room) != 0)
    return;  // no frame known (Wayland): the compositor places the window
  if (top == 0 && left == 0 && bottom == 0 && right == 0) return;
  tries = MAX_PLACING_TRIES + 1;  // placed once, then the player's to move
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowPosition(window, &x, &y);
  // The scale chosen before the frame was known: one that leaves room for it.
  const int fits = scale_for(room.w - left - right, room.h - top - bottom);
  if (w > fits * SCREEN_W || h > fits * SCREEN_H) {
    windowed_scale = std::min(windowed_scale, fits);
    w = windowed_scale * SCREEN_W, h = windowed_scale * SCREEN_H;
    SDL_SetWindowSize(window, w, h);
  }
  bool moved = false;
  x = place_on(room.x, room.w, left, w, right, x, moved);
  y = place_on(room.y, room.h, top, h, bottom, y, moved);
  if (moved) SDL_SetWindowPosition(window, x, y);
}

void window_resized(SDL_Window* window) {
  if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  windowed_scale = scale_for(w, h);
}

void keep_window_state(SDL_Window* window) {
  window_resized(window);
  window_state now;
  now.scale = windowed_scale;
  now.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (stored_valid && now == stored) return;
  const std::string dir = folder();
  if (dir.empty()) return;
  if (!write_state(dir, now)) {
    std::fprintf(stderr, "pastolovina: cannot keep the window's size in %s/%s: %s\n", dir.c_str(), FILE_NAME,
                 std::strerror(errno));
    return;
  }
  stored = now, stored_valid = true;
}

}  // namespace pastolovina::sdl
