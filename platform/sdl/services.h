// SPDX-License-Identifier: MIT
// The window back end's internal services, shared by its files; the program never sees them.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/driver/poll_policy.h"

struct SDL_Window;
union SDL_Event;

namespace pastolovina::sdl {

// Steady time in nanoseconds since the program started.
using nanos = std::int64_t;
constexpr nanos MS = 1'000'000;
constexpr nanos NEVER = std::numeric_limits<nanos>::max();

// --- clocks.cpp: time, and the driver's primitives (platform/driver/driver.h).

nanos now();
// The driver's poll policy, which the window's drains, waits and presents follow.
platform::poll_policy& policy();

// --- window.cpp: opening and closing the window.

// Called by initgraph (backend_open) and closegraph (backend_close).
bool open_window(std::string& reason);
void close_window();
// False once the display is lost, although the program's graphics stay open.
bool window_open();
// Called by the event handling for F11, Alt+Enter and Alt+keypad Enter (Cmd on macOS).
void toggle_fullscreen();

// --- present.cpp: the picture's place in the window and presenting it
// (video_start.cpp starts the video, pointer.cpp shows the pointer; what
// the window's files share among themselves is in window_parts.h).

// Called by the event handling when the window's contents were lost or its
// size changed: present again although the picture did not change.
void damage();
// Called for a window event that may have redrawn the window's decorations.
void window_state_changed();
// Called by the event handling: a point in window coordinates as a point of
// the 640 x 480 picture (outside it over the bars; the mouse driver clamps).
void to_picture(int wx, int wy, int& x, int& y);
// Whether the window does not show the picture and pointer as they are;
// false while the display is lost.
bool picture_unshown();
// When the next present is due (see platform::poll_policy): at t itself when
// one is due now, NEVER when nothing changed since the last one.
nanos present_due(nanos t);
// Called by the polls and waits: presents when one is due.
void present_if_due(nanos t);

// --- events.cpp: window events into the mouse driver and the key queue.

enum class hold { buttons, none };
// Takes the pending events. With hold::buttons a button press or release
// ends the drain and the following events wait for a few polls, so that the
// program's loops see every button state (a click whose press and release
// arrive together is not lost). hold::none (delay, getch, where the program
// reads no buttons) takes everything. Returns true when any event was taken.
bool drain_events(hold mode);
// Sleeps in SDL_WaitEventTimeout until an event comes or the deadline
// passes; the event that woke it is handled. Returns true when one came.
bool wait_event(nanos until);
// Takes the next character of UTF-8 text at p, skipping malformed bytes.
bool decode_utf8(const unsigned char*& p, const unsigned char* end, char32_t& c);
// Called when the window closes: forgets the queued keys and held buttons.
void reset_input();
// Called once the window is open, with its place on the desktop: the buttons
// already held and the pointer's place, which no event reports when a button
// went down before the window opened.
void take_start_state(int window_x, int window_y);

// --- pads.cpp: gamepads, reported to the steering (platform/input/steering.h).

// Called by open_window: starts SDL's game controllers; a pad present is opened at its event.
void pads_start();
// Called by every drain: reads the open pads (nothing while none is).
void pads_read();
// Called by the sleep for events at time t: until, or sooner while a pad is open
// (its next read, or the stick's next step); nothing changes with no pad.
nanos pad_wake(nanos t, nanos until);
// Called by the event handling: true when the event changed a mouse button.
bool pad_event(const SDL_Event& e);
// Called when the window closes (SDL_Quit closes the pads).
void pads_stop();

// --- wakeups_posix.cpp, wakeups_windows.cpp: a signal (on Windows a console's
// Ctrl+C or close) ending a wait for events.

// Called by the signal handlers; async-signal-safe. Ends a wait for events at once.
void wake_from_signal();
// Called by open_window (true) and close_window (false, before SDL_Quit):
// whether a signal's wake-up may go into SDL's event queue.
void signal_wakeups(bool on);
// Called by the wait for events on X11: sleeps until the connection fd has
// something to read (1), ms milliseconds pass (0, never when ms is -1) or a
// signal's wake-up comes (-1, also on a failure).
int wait_for_display(int fd, int ms);

// --- window_state.cpp: the opening size, the minimum, and the scale and
// full-screen state kept between runs in the port's own file.

struct window_plan {
  int w = 0, h = 0;  // the windowed size
  bool fullscreen = false;
};
// Called by open_window before it creates the window: reads the kept state.
window_plan plan_window();
// Called by open_window right after it made the window.
void window_created(SDL_Window* window);
// Called by open_window once the window is shown, and by the event handling
// at each of its first window events until the window manager's frame is
// known: a frame that does not fit on the desktop with the window makes it
// the scale that fits and centres the whole on the desktop, once.
void place_window(SDL_Window* window);
// Called by the event handling when the window's size changed.
void window_resized(SDL_Window* window);
// Called by close_window before the window goes: writes the state when it changed.
void keep_window_state(SDL_Window* window);

// --- screenshot.cpp: called by the event handling for F12 and PrintScreen.

void take_screenshot();

// --- title.cpp: the window's title, for a player started from the desktop,
// who sees no standard error.

// What the title says with no note: "Pastolovina", or a replay's state.
std::string window_title();
// Called by the replay viewer as it starts and whenever its state changes:
// "Pastolovina (replay, paused, 2×)".
void replay_title(bool paused, int speed_step);
// Called by the screenshot key: the note follows the title for a few seconds.
void title_note(const std::string& note);
// --- drop.cpp: called by the event handling with a file dropped on the
// window (SDL's string, freed here): plays it in a copy of its own.
void file_dropped(char* path);
// --- copy_posix.cpp, copy_windows.cpp: starts the program's own file again
// with these arguments, no shell between; false with the reason.
bool start_copy(const std::vector<std::string>& arguments, std::string& error);

// Called by the wait for events: the note goes once its time is up, and the
// wait ends no later than that.
void title_tick();
nanos title_due();

// --- display_loss.cpp: the display lost under the window (the X server gone,
// the window's connection killed, the window destroyed by another program)
// taken as a close; the program ends the orderly way with status 1 and one
// line on standard error, and the back end stops touching the display.

// Called by open_window before it makes the window, and right after.
void prepare_display_watch();
void watch_display(SDL_Window* window);
// Called by close_window before the window goes.
void unwatch_display();
bool display_lost();
// The X connection's descriptor for the wait for events; -1 when the window
// is not on X11 or the display is lost.
int display_fd();

// --- message_box.cpp: a failure at the exit shown in a box when standard
// error is no terminal.

// Called by close_window: from now on the text screen is remembered.
void watch_text_screen();
// Called by clrscr.
void text_screen_cleared();

}  // namespace pastolovina::sdl
