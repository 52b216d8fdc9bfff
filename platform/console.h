// SPDX-License-Identifier: MIT
// Console contract: text-mode output, the keyboard and the end of the process.
#pragma once

#include <cstddef>

namespace pastolovina {

// Clears the text screen: a terminal is cleared, other output gets nothing
// (the headless runner writes a form feed).
void clrscr();
// Writes text on the text screen, before initgraph and after closegraph.
void print(const char* text);
// Waits for one key and returns its code: 13 Enter, 8 Backspace, 27 Escape,
// a character as its code page 852 code; a cursor or function key gives 0
// and then its PC scan code on the next call. In text mode without a
// terminal on standard input it returns 0 at once. A close under hold_close
// makes it return 13 (Enter) at once.
int getch();
// Ends the process with the given status after flushing the text output.
[[noreturn]] void exit(int status);

namespace platform {
// Registered once by start-up: the orderly exit, run at the next call into
// the platform layer after the window was closed or SIGINT/SIGTERM arrived.
// It is run at most once and is expected not to return; on_close(nullptr)
// withdraws it, so a close that arrives while the exit runs has no effect.
void on_close(void (*handler)());
// Called by the name entry's caller around the entry and the record update.
// While a hold is in force a close does not run the handler: getch returns 13
// (Enter) at once instead, and the handler runs in release_close, when the
// last hold ends, so the exit saves the record whole.
void hold_close();
void release_close();
// Registered once by start-up after the settings were read: the function that
// fills the 138 bytes of last.cfg from the settings as they stand (zabal). The
// web page offers them as a download; the other back ends never ask.
void on_settings_image(void (*image)(unsigned char* data));
// Registered once by start-up after the settings were read: the merged save
// of any change not yet saved (ulozzmeny), which makes only file calls and
// never draws. A back end runs it through save_settings when the program is
// about to vanish without the orderly exit.
void on_save(void (*save)());
// Registered with it: how the settings take in what another copy stored
// (prevezmi); for a back end that hears of other copies' saves (the page).
void on_stored_elsewhere(void (*take)(const unsigned char* data, std::size_t length));
}  // namespace platform

}  // namespace pastolovina
