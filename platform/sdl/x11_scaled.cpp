// SPDX-License-Identifier: MIT
// Window back end: presents on an X server that shares no memory with the game.
//
// On a local X server the window surface is a shared-memory image, and a
// present costs the server a copy. Without shared memory (a server without
// MIT-SHM, or one reached over the network, as with ssh -X) SDL sends every
// present through the socket at the window's scale: 3.6 MB for the whole
// board at 2x. Here the picture goes across at its own size instead, into a
// pixmap the server keeps, and the RENDER extension scales it into the
// window, pixel for pixel: a quarter of the bytes at 2x, a ninth at 3x.
//
// Xlib and libXrender are reached through the libraries that SDL has loaded,
// or that come with it, so the game gains no link dependency; where either
// is missing the window surface is used as before.
#include "x11_scaled.h"

#include <SDL_syswm.h>

#include <cstring>
#include <vector>

#if __has_include(<dlfcn.h>) && __has_include(<X11/extensions/Xrender.h>) && __has_include(<sys/socket.h>) && \
    defined(SDL_VIDEO_DRIVER_X11)
#define PASTOLOVINA_X11_SCALED 1
#include <dlfcn.h>
#include <sys/socket.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>
#endif

namespace pastolovina::sdl {

#ifdef PASTOLOVINA_X11_SCALED

namespace {

// The calls used, looked up once.
struct x_calls {
  Status (*get_window_attributes)(Display*, Window, XWindowAttributes*);
  Bool (*query_extension)(Display*, const char*, int*, int*, int*);
  int (*connection_number)(Display*);
  Pixmap (*create_pixmap)(Display*, Drawable, unsigned, unsigned, unsigned);
  int (*free_pixmap)(Display*, Pixmap);
  GC (*create_gc)(Display*, Drawable, unsigned long, XGCValues*);
  int (*free_gc)(Display*, GC);
  Status (*init_image)(XImage*);
  int (*put_image)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);
  int (*set_foreground)(Display*, GC, unsigned long);
  int (*fill_rectangle)(Display*, Drawable, GC, int, int, unsigned, unsigned);
  int (*sync)(Display*, Bool);
  XErrorHandler (*set_error_handler)(XErrorHandler);
  Bool (*render_query_extension)(Display*, int*, int*);
  XRenderPictFormat* (*find_visual_format)(Display*, const Visual*);
  Picture (*create_picture)(Display*, Drawable, const XRenderPictFormat*, unsigned long,
                            const XRenderPictureAttributes*);
  void (*free_picture)(Display*, Picture);
  void (*set_transform)(Display*, Picture, XTransform*);
  void (*set_filter)(Display*, Picture, const char*, XFixed*, int);
  void (*composite)(Display*, int, Picture, Picture, Picture, int, int, int, int, int, int, unsigned, unsigned);
};

template <typename F>
bool look_up(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(lib, name));
  return f != nullptr;
}

bool find_calls(x_calls& x) {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  void* render = dlopen("libXrender.so.1", RTLD_NOW);
  if (!xlib || !render) return false;
  return look_up(xlib, "XGetWindowAttributes", x.get_window_attributes) &&
         look_up(xlib, "XQueryExtension", x.query_extension) &&
         look_up(xlib, "XConnectionNumber", x.connection_number) &&
         look_up(xlib, "XCreatePixmap", x.create_pixmap) && look_up(xlib, "XFreePixmap", x.free_pixmap) &&
         look_up(xlib, "XCreateGC", x.create_gc) && look_up(xlib, "XFreeGC", x.free_gc) &&
         look_up(xlib, "XInitImage", x.init_image) && look_up(xlib, "XPutImage", x.put_image) &&
         look_up(xlib, "XSetForeground", x.set_foreground) && look_up(xlib, "XFillRectangle", x.fill_rectangle) &&
         look_up(xlib, "XSync", x.sync) && look_up(xlib, "XSetErrorHandler", x.set_error_handler) && look_up(render, "XRenderQueryExtension", x.render_query_extension) &&
         look_up(render, "XRenderFindVisualFormat", x.find_visual_format) &&
         look_up(render, "XRenderCreatePicture", x.create_picture) &&
         look_up(render, "XRenderFreePicture", x.free_picture) &&
         look_up(render, "XRenderSetPictureTransform", x.set_transform) &&
         look_up(render, "XRenderSetPictureFilter", x.set_filter) &&
         look_up(render, "XRenderComposite", x.composite);
}

x_calls x{};
bool found = false;

struct scaled_way {
  Display* display = nullptr;
  Window window = 0;
  Pixmap pixmap = 0;
  GC gc = nullptr;
  Picture source = 0, target = 0;
  XImage image{};
  int scale = 0;  // the scale the source's transform is set for
  SDL_PixelFormat* format = nullptr;
  std::vector<std::uint32_t> pixels;  // the picture at its own size, as sent
};
scaled_way way;

// Whether SDL's window surface shares memory with this server: only over a
// local socket to a server that offers MIT-SHM.
bool shares_memory(Display* d) {
  sockaddr_storage a{};
  socklen_t n = sizeof a;
  if (getsockname(x.connection_number(d), reinterpret_cast<sockaddr*>(&a), &n) != 0 || a.ss_family != AF_UNIX)
    return false;
  int op = 0, event = 0, error = 0;
  return x.query_extension(d, "MIT-SHM", &op, &event, &error);
}

// Masks of the channels in a 32-bit pixel of the visual, as SDL names the format.
SDL_PixelFormat* format_of(const Visual* v) {
  const Uint32 f = SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(v->red_mask),
                                              static_cast<Uint32>(v->green_mask),
                                              static_cast<Uint32>(v->blue_mask), 0);
  return f == SDL_PIXELFORMAT_UNKNOWN ? nullptr : SDL_AllocFormat(f);
}

// A visual of 24 bits in three channels, as SDL's own window surface takes
// it (Xvfb offers DirectColor, whose ramps SDL sets straight).
bool make_way(const XWindowAttributes& wa, int w, int h) {
  if (wa.depth != 24 || !wa.visual || (wa.visual->c_class != TrueColor && wa.visual->c_class != DirectColor))
    return false;
  const XRenderPictFormat* pf = x.find_visual_format(way.display, wa.visual);
  way.format = format_of(wa.visual);
  if (!pf || !way.format) return false;
  way.pixels.assign(static_cast<size_t>(w) * h, 0);
  XImage& im = way.image;
  im.width = w, im.height = h, im.xoffset = 0, im.format = ZPixmap;
  im.data = reinterpret_cast<char*>(way.pixels.data());
  im.byte_order = LSBFirst;  // the pixels are 32-bit numbers of this machine, written little-endian
  im.bitmap_unit = 32, im.bitmap_bit_order = LSBFirst, im.bitmap_pad = 32;
  im.depth = 24, im.bytes_per_line = w * 4, im.bits_per_pixel = 32;
  im.red_mask = wa.visual->red_mask, im.green_mask = wa.visual->green_mask, im.blue_mask = wa.visual->blue_mask;
  if (!x.init_image(&im)) return false;
  way.pixmap = x.create_pixmap(way.display, way.window, w, h, 24);
  way.gc = x.create_gc(way.display, way.pixmap, 0, nullptr);
  way.source = x.create_picture(way.display, way.pixmap, pf, 0, nullptr);
  way.target = x.create_picture(way.display, way.window, pf, 0, nullptr);
  x.set_filter(way.display, way.source, "nearest", nullptr, 0);
  return true;
}

// Destination points map to the source divided by the scale; RENDER samples
// the middle of each point, so nearest takes picture point (x / s, y / s).
void set_scale(int s) {
  if (way.scale == s) return;
  const XFixed f = XDoubleToFixed(1.0 / s), one = XDoubleToFixed(1.0);
  XTransform t{{{f, 0, 0}, {0, f, 0}, {0, 0, one}}};
  x.set_transform(way.display, way.source, &t);
  way.scale = s;
}

// An error while the server's side is made (a server short of memory, a
// visual RENDER cannot take) only means this way is not taken.
bool refused = false;
int note_refusal(Display*, XErrorEvent*) {
  refused = true;
  return 0;
}

// What was made on the server's side, and the pixel format.
void free_way(bool lost) {
  if (way.display && !lost) {
    if (way.target) x.free_picture(way.display, way.target);
    if (way.source) x.free_picture(way.display, way.source);
    if (way.gc) x.free_gc(way.display, way.gc);
    if (way.pixmap) x.free_pixmap(way.display, way.pixmap);
  }
  if (way.format) SDL_FreeFormat(way.format);
  way = scaled_way{};
}

// Made, or freed again under the same handler: what failed to be made
// fails to be freed as well.
bool made_without_error(const XWindowAttributes& wa, int w, int h) {
  refused = false;
  Display* d = way.display;
  const XErrorHandler before = x.set_error_handler(note_refusal);
  bool made = make_way(wa, w, h);
  x.sync(d, False);
  made = made && !refused;
  if (!made) {
    free_way(false);
    x.sync(d, False);
  }
  x.set_error_handler(before);
  return made;
}

}  // namespace

bool scaled_open(SDL_Window* window, int w, int h) {
  free_way(false);
  if (!found && !(found = find_calls(x))) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* d = info.info.x11.display;
  int event = 0, error = 0;
  if (shares_memory(d) || !x.render_query_extension(d, &event, &error)) return false;
  XWindowAttributes wa{};
  if (!x.get_window_attributes(d, info.info.x11.window, &wa)) return false;
  way.display = d, way.window = info.info.x11.window;
  return made_without_error(wa, w, h);
}

void scaled_close(bool lost) { free_way(lost); }

bool scaled_active() { return way.display != nullptr; }

scaled_pixels scaled_picture() {
  return {reinterpret_cast<std::uint8_t*>(way.pixels.data()), way.image.bytes_per_line, way.format};
}

void scaled_send(const SDL_Rect* parts, int n, int scale, int ox, int oy) {
  set_scale(scale);
  for (int i = 0; i < n; ++i) {
    const SDL_Rect& r = parts[i];
    x.put_image(way.display, way.pixmap, way.gc, &way.image, r.x, r.y, r.x, r.y, r.w, r.h);
    x.composite(way.display, PictOpSrc, way.source, None, way.target, r.x * scale, r.y * scale, 0, 0,
                ox + r.x * scale, oy + r.y * scale, r.w * scale, r.h * scale);
  }
}

void scaled_black(const SDL_Rect* bars, int n) {
  x.set_foreground(way.display, way.gc, 0);
  for (int i = 0; i < n; ++i)
    if (bars[i].w > 0 && bars[i].h > 0)
      x.fill_rectangle(way.display, way.window, way.gc, bars[i].x, bars[i].y, bars[i].w, bars[i].h);
}

// As SDL's own present does: the server has taken it all when this returns.
void scaled_done() { x.sync(way.display, False); }

#else

bool scaled_open(SDL_Window*, int, int) { return false; }
void scaled_close(bool) {}
bool scaled_active() { return false; }
scaled_pixels scaled_picture() { return {}; }
void scaled_send(const SDL_Rect*, int, int, int, int) {}
void scaled_black(const SDL_Rect*, int) {}
void scaled_done() {}

#endif

}  // namespace pastolovina::sdl
