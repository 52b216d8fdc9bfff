// SPDX-License-Identifier: MIT
// Graphics contract: a 640 x 480 picture of colour numbers 0..15 and the drawing calls every screen uses.
#pragma once

#include <cstdint>

namespace pastolovina {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;

constexpr int DETECT = 0;
constexpr int SOLID_FILL = 1;
constexpr int HORIZ_DIR = 0;
constexpr int DEFAULT_FONT = 0;
constexpr int COMPLEX_FONT = 8;

// The dark eight, then the bright eight.
// clang-format off
enum barva : int {
  BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
  DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};
// clang-format on

// Called once by start-up after the settings are read. Opens the back end's
// screen; when there is none it prints one line naming the reason on standard
// error and ends the process with status 1, so no screen ever polls blind.
void initgraph(int* driver, int* mode, const char* path);
// Called by the exit routine; returns to text mode. Harmless when graphics never started.
void closegraph();

// Drawing state. Colour numbers draw as their low four bits (-1 draws as 15).
void setcolor(int colour);
void setfillstyle(int pattern, int colour);
// Font 0 is the 8 x 8 font, font 8 the stroked font; anything above 10, or a
// stroked font that is not available, gives font 0 at size 1.
void settextstyle(int font, int direction, int size);

// Drawing. Corners and end points are included; pixels off the screen are clipped.
void bar(int x1, int y1, int x2, int y2);
void line(int x1, int y1, int x2, int y2);
void rectangle(int x1, int y1, int x2, int y2);
void circle(int x, int y, int radius);
void floodfill(int x, int y, int border);
// Text is justified left and top; only the glyph pixels are painted.
void outtextxy(int x, int y, const char* text);
void moveto(int x, int y);
void outtext(const char* text);

namespace platform {

// The picture, row by row, one colour number (0..15) a byte. Read by the back
// ends to present the screen or write screenshots, and by tests.
const std::uint8_t* framebuffer();
std::uint8_t pixel(int x, int y);
// Increases whenever a drawing call may have changed the picture, so a back
// end presents only when something changed.
std::uint64_t picture_version();

// A rectangle of the picture, both corners included.
struct box {
  int x1, y1, x2, y2;
};
// The pixels drawn since the last take lie inside a few boxes: every drawing
// call widens this record by the box of what it may have touched, clipped
// to the screen. Boxes that meet, or that no longer fit the record, merge.
constexpr int MAX_CHANGES = 8;
struct changes {
  int count = 0;
  box boxes[MAX_CHANGES];
};
// Called by a back end when it presents: returns the record and clears it.
changes take_changes();
// Whether the record holds anything, without clearing it.
bool picture_changed();
// Whether initgraph has opened the screen and closegraph has not closed it
// yet. Read by the web back end, whose page shows the text screen otherwise.
bool graphics_mode();
// Width in pixels that outtextxy would advance for a text in the current style.
int text_width(const char* text);
// The standard VGA palette as 0xRRGGBB, by colour number.
extern const std::uint32_t vga_palette[16];

}  // namespace platform
}  // namespace pastolovina
