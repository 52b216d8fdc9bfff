// SPDX-License-Identifier: MIT
// A replay's animated picture: the screen with the game's arrow, ten frames a second of the
// recorded time, each frame only the rectangle that changed, and the end dialog held at the end.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "headless.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/picture/png_picture.h"
#include "platform/picture/pointer_arrow.h"
#include "platform/replay/recorder.h"

namespace pastolovina::headless {

namespace {

constexpr int W = SCREEN_W, H = SCREEN_H;
constexpr int FRAME_MS = 100;     // ten frames a second
constexpr int END_HOLD_MS = 3000;  // the end dialog stays this long before the film starts again
constexpr int LONGEST_MS = 60000;  // a frame's delay fits its 16 bits

bool filming = false, ended = false;
std::vector<platform::png_frame> frames;
std::vector<std::uint8_t> shown;  // the whole picture the frames so far leave
std::int64_t next_frame_ms = 0;

// The picture as the player saw it: the game's arrow over it while shown.
std::vector<std::uint8_t> seen() {
  std::vector<std::uint8_t> rgb(3 * W * H);
  const std::uint8_t* fb = platform::framebuffer();
  for (int i = 0; i < W * H; ++i) {
    const std::uint32_t c = platform::vga_palette[fb[i] & 15];
    rgb[3 * i] = static_cast<std::uint8_t>(c >> 16), rgb[3 * i + 1] = static_cast<std::uint8_t>(c >> 8);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(c);
  }
  if (!mouse_driver::pointer_visible()) return rgb;
  const int px = mouse_driver::pointer_x(), py = mouse_driver::pointer_y();
  for (int y = 0; y < platform::ARROW_H; ++y)
    for (int x = 0; x < platform::ARROW_W; ++x) {
      const char a = platform::arrow[y][x];
      const int sx = px + x, sy = py + y;
      if (a == '.' || sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
      const std::uint8_t v = a == 'X' ? 0 : 255;
      std::fill_n(rgb.begin() + 3 * (sy * W + sx), 3, v);
    }
  return rgb;
}

platform::png_frame part(const std::vector<std::uint8_t>& rgb, int x1, int y1, int x2, int y2, int delay) {
  platform::png_frame f{x1, y1, x2 - x1 + 1, y2 - y1 + 1, {}, delay};
  for (int y = y1; y <= y2; ++y) f.rgb.insert(f.rgb.end(), rgb.begin() + 3 * (y * W + x1), rgb.begin() + 3 * (y * W + x2 + 1));
  return f;
}

// The picture now, shown for delay: a longer showing of the last frame when
// nothing changed, else the rectangle that did.
void add_frame(int delay) {
  std::vector<std::uint8_t> now = seen();
  if (frames.empty()) {
    frames.push_back(part(now, 0, 0, W - 1, H - 1, delay));
    shown = std::move(now);
    return;
  }
  int x1 = W, y1 = H, x2 = -1, y2 = -1;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (std::equal(now.begin() + 3 * (y * W + x), now.begin() + 3 * (y * W + x) + 3, shown.begin() + 3 * (y * W + x)) ==
          false) {
        x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
      }
  if (x2 < 0 && frames.back().delay_ms + delay <= LONGEST_MS) {
    frames.back().delay_ms += delay;
    return;
  }
  if (x2 < 0) x1 = x2 = y1 = y2 = 0;
  frames.push_back(part(now, x1, y1, x2, y2, delay));
  shown = std::move(now);
}

// Before each recorded event the picture shows what the ones before it
// left: the frames up to the event's time are taken now.
void before_event(const platform::replay_event& e) {
  if (ended) return;
  for (; next_frame_ms < e.ms; next_frame_ms += FRAME_MS) add_frame(FRAME_MS);
}

}  // namespace

void film_replay(const platform::replay&) {
  filming = true;
  platform::recorder::on_handout(before_event);
}

void end_picture_reached() {
  if (!filming || ended) return;
  add_frame(END_HOLD_MS);
  ended = true;
}

bool write_film(const std::string& path) {
  if (frames.empty()) return false;
  const std::vector<std::uint8_t> png = platform::encode_apng(W, H, frames);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && written;
}

}  // namespace pastolovina::headless
