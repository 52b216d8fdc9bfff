// SPDX-License-Identifier: MIT
// Window back end: a display lost under the window ends the game the way a close does.
//
// Xlib ends the process when its connection breaks (the X server gone, the
// connection killed as xkill does) and, by default, at any X error, such as
// the errors that follow when another program destroys the window. The back
// end puts its own handlers in their place. They only note the loss and ask
// for a close: the program then ends the orderly way, a name entry under way
// ending as Enter would, and the back end no longer touches the display.
// Where Xlib gives the program no way to go on (a libX11 older than 1.8, or
// a connection other than the window's), the handler itself saves what the
// settings file lacks and ends the process.
//
// On Wayland SDL itself turns a broken connection to the compositor into a
// quit event; the back end tells it from a player's quit by the connection's
// own error state, and ends the same way as on X11.
//
// Xlib and libwayland are reached through the libraries that SDL has loaded
// already, so the game gains no link dependency.
#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "services.h"

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#define PASTOLOVINA_X11 1
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#define PASTOLOVINA_WAYLAND 1
#endif
#endif

namespace pastolovina::sdl {

namespace {

constexpr const char* CONNECTION_LOST = "pastolovina: lost the display: the connection to the X server was closed";
constexpr const char* WINDOW_DESTROYED = "pastolovina: lost the display: another program destroyed the window";
constexpr const char* COMPOSITOR_LOST =
    "pastolovina: lost the display: the connection to the Wayland compositor was closed";

volatile std::sig_atomic_t lost = 0;
const char* volatile lost_line = nullptr;

void lose(const char* line) {
  if (lost) return;
  lost = 1;
  lost_line = line;
  platform::end_failing(line);
  platform::request_close();
}

#ifdef PASTOLOVINA_X11

using io_handler = int (*)(Display*);
using error_handler = int (*)(Display*, XErrorEvent*);
using exit_handler = void (*)(Display*, void*);

struct xlib_calls {
  io_handler (*set_io_error_handler)(io_handler) = nullptr;
  error_handler (*set_error_handler)(error_handler) = nullptr;
  void (*set_io_error_exit_handler)(Display*, exit_handler, void*) = nullptr;  // libX11 1.8 and later
  int (*connection_number)(Display*) = nullptr;
};
xlib_calls xlib;

bool filtering = false;
Display* display = nullptr;  // the window's connection while it is watched
Window xwindow = 0;
io_handler previous_io = nullptr;
error_handler previous_error = nullptr;

bool find_xlib() {
  if (xlib.set_io_error_handler) return true;
  void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return false;
  xlib_calls found;
  found.set_io_error_handler = reinterpret_cast<io_handler (*)(io_handler)>(dlsym(lib, "XSetIOErrorHandler"));
  found.set_error_handler = reinterpret_cast<error_handler (*)(error_handler)>(dlsym(lib, "XSetErrorHandler"));
  found.set_io_error_exit_handler =
      reinterpret_cast<void (*)(Display*, exit_handler, void*)>(dlsym(lib, "XSetIOErrorExitHandler"));
  found.connection_number = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "XConnectionNumber"));
  if (!found.set_io_error_handler || !found.set_error_handler || !found.connection_number) return false;
  xlib = found;
  return true;
}

// The process ends when this returns: the record being typed, if any, is
// not whole and stays out; everything else is saved with file calls alone.
[[noreturn]] void end_now() {
  lose(CONNECTION_LOST);
  platform::save_settings();
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", lost_line);
  std::exit(1);
}

// The call that met the broken connection fails and returns; so does every
// later one, but the back end makes none once it knows.
void go_on(Display*, void*) {}

int on_io_error(Display* d) {
  if (d != display || !xlib.set_io_error_exit_handler) end_now();
  lose(CONNECTION_LOST);
  return 0;
}

// BadWindow or BadDrawable naming the window: another program destroyed
// it. Every other error goes on to the handler before (SDL's, then
// Xlib's, which ends the process), unless the window is gone already.
int on_error(Display* d, XErrorEvent* e) {
  if (lost) return 0;
  if (d == display && xwindow != 0 && e->resourceid == xwindow &&
      (e->error_code == BadWindow || e->error_code == BadDrawable)) {
    lose(WINDOW_DESTROYED);
    return 0;
  }
  return previous_error ? previous_error(d, e) : 0;
}

// The window's own DestroyNotify tells of its end before any request fails.
int watch_events(void*, SDL_Event* e) {
  if (e->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* m = e->syswm.msg;
  if (m && m->subsystem == SDL_SYSWM_X11 && m->msg.x11.event.type == DestroyNotify && xwindow != 0 &&
      m->msg.x11.event.xdestroywindow.window == xwindow)
    lose(WINDOW_DESTROYED);
  return 0;  // the window system's own events go no further
}

#endif

#ifdef PASTOLOVINA_WAYLAND

int (*wl_display_get_error)(wl_display*) = nullptr;
wl_display* compositor = nullptr;  // the window's connection while it is watched

// Every quit event, as SDL adds it: one that follows a broken connection is the loss.
int watch_quits(void*, SDL_Event* e) {
  if (e->type == SDL_QUIT && compositor && !lost && wl_display_get_error(compositor) != 0) lose(COMPOSITOR_LOST);
  return 0;
}

void watch_wayland(const SDL_SysWMinfo& info) {
  if (!wl_display_get_error) {
    void* lib = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return;
    wl_display_get_error = reinterpret_cast<int (*)(wl_display*)>(dlsym(lib, "wl_display_get_error"));
    if (!wl_display_get_error) return;
  }
  compositor = info.info.wl.display;
  SDL_AddEventWatch(watch_quits, nullptr);
}

void unwatch_wayland() {
  if (!compositor) return;
  SDL_DelEventWatch(watch_quits, nullptr);
  compositor = nullptr;
}

#endif

}  // namespace

void prepare_display_watch() {
#ifdef PASTOLOVINA_X11
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return;
  // Set before the window exists: setting the filter drops the events queued.
  SDL_SetEventFilter(watch_events, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  filtering = true;
#endif
}

void watch_display(SDL_Window* window) {
#if defined(PASTOLOVINA_X11) || defined(PASTOLOVINA_WAYLAND)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return;
#endif
#ifdef PASTOLOVINA_WAYLAND
  if (info.subsystem == SDL_SYSWM_WAYLAND) watch_wayland(info);
#endif
#ifdef PASTOLOVINA_X11
  if (info.subsystem != SDL_SYSWM_X11 || !find_xlib()) return;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  previous_io = xlib.set_io_error_handler(on_io_error);
  previous_error = xlib.set_error_handler(on_error);
  if (xlib.set_io_error_exit_handler) xlib.set_io_error_exit_handler(display, go_on, nullptr);
#else
  (void)window;
#endif
}

void unwatch_display() {
#ifdef PASTOLOVINA_WAYLAND
  unwatch_wayland();
#endif
#ifdef PASTOLOVINA_X11
  if (filtering) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    SDL_SetEventFilter(nullptr, nullptr);
    filtering = false;
  }
  if (!display) return;
  // A lost display keeps the handlers: whatever still reaches Xlib fails quietly.
  if (!lost) {
    xlib.set_io_error_handler(previous_io);
    xlib.set_error_handler(previous_error);
  }
  display = nullptr;
  xwindow = 0;
#endif
}

int display_fd() {
#ifdef PASTOLOVINA_X11
  if (display && !lost) return xlib.connection_number(display);
#endif
  return -1;
}

bool display_lost() { return lost != 0; }

}  // namespace pastolovina::sdl
