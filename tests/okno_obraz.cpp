// SPDX-License-Identifier: MIT
// Test helper: a window's pixels through XGetImage (kept apart: Xlib's macros clash with the test framework's names).
#include "okno_obraz.h"

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace testy {

// Copies a window's pixels into plain RGB values, counts where they differ from an expected
// picture, and asks a window to close. sejmi and zavri each open and close their own connection,
// while rozdilu works on the copied pixels alone.
obraz sejmi(const std::string& window_id, const std::string& display) {
  obraz o;
  Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
  if (!d) return o;
  const Window w = std::strtoul(window_id.c_str(), nullptr, 0);
  XWindowAttributes at{};
  if (XGetWindowAttributes(d, w, &at)) {
    if (XImage* img = XGetImage(d, w, 0, 0, at.width, at.height, AllPlanes, ZPixmap)) {
      // Set only once the image is in hand, so w and h stay 0 after a failure.
      o.w = at.width, o.h = at.height;
      o.px.reserve(static_cast<size_t>(o.w) * o.h);
      for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x) o.px.push_back(static_cast<std::uint32_t>(XGetPixel(img, x, y) & 0xFFFFFF));
      XDestroyImage(img);
    }
  }
  XCloseDisplay(d);
  return o;
}

bool zavri(const std::string& window_id) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = std::strtoul(window_id.c_str(), nullptr, 0);
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // True means the event was sent, not that the window has closed; XCloseDisplay flushes it out.
  const bool sent = XSendEvent(d, e.xclient.window, False, NoEventMask, &e) != 0;
  XCloseDisplay(d);
  return sent;
}

spojeni::spojeni(const std::string& display) : display_(XOpenDisplay(display.empty() ? nullptr : display.c_str())) {}

spojeni::~spojeni() {
  // Null when the constructor could not connect.
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

const std::uint32_t VGA[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                               0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

long rozdilu(const obraz& o, const snimek& s) {
  // A 1300 x 1000 window gives k = 2, ox = 10, oy = 20, so window pixel (13, 25) is compared with
  // s.at(1, 2). Under 640 wide, k stays 1 and ox goes negative, cropping both sides.
  const int k = std::max(1, std::min(o.w / 640, o.h / 480));
  const int ox = (o.w - 640 * k) / 2, oy = (o.h - 480 * k) / 2;
  long n = 0;
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) {
      const int px = x - ox, py = y - oy;
      // Tested before dividing, since -1 / 2 is 0 and a bar pixel would pass for the picture's
      // edge.
      const bool obrazek = px >= 0 && py >= 0 && px < 640 * k && py < 480 * k;
      n += o.px[y * o.w + x] != (obrazek ? VGA[s.at(px / k, py / k) & 15] : 0u);
    }
  return n;
}

}  // namespace testy
