// SPDX-License-Identifier: MIT
// What each back end (window, headless script, web page) supplies to the shared platform code, and
// the shared services the back ends call; not for the program.
// How to write a back end, with every rule of a poll: docs/porting.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pastolovina {

// ---- Every back end defines all of the following, and nothing else of the contract:
// the rest (graphics, the mouse driver's state, print and exit, the random
// generator, the file service, the close and settings registrations) is shared
// platform code. It also has its own main, which calls pastolovina::main
// (app/aplikace.h).

namespace platform {
// Called by initgraph. Returns false and a reason when no screen can be had.
bool backend_open(std::string& reason);
// Called by closegraph while graphics are open.
void backend_close();
// Called by the mouse driver at every status read: take in pending input,
// present when due, and let time pass as the back end measures it.
void backend_poll();
// Whether the stroked font may be used (the headless runner can withhold it).
bool backend_stroked_font_available();
// Called by the recorder: steady milliseconds (virtual in the headless runner)
// from any fixed start, for the times of a game's recorded inputs.
std::int64_t backend_milliseconds();
}  // namespace platform

// From clock.h: the timer, pauses and the calendar, each serving the back end's
// input meanwhile (srand and rand are shared).
std::int32_t clock();
void delay(int milliseconds);
std::int32_t time();
// From console.h: the text screen and the keyboard (print and exit are shared).
// getch returns 13 at once while close_ends_key_wait() holds.
void clrscr();
int getch();

// ---- Shared services the back ends call.

namespace platform {
// Run the registered close handler once, if a close was requested and no
// hold_close is in force. Called by the back ends' polls, waits and text
// screen, and by the mouse driver's reads.
void request_close();
void run_close_if_requested();
// A close was requested and its handler has not run yet. The headless runner
// does not end a used-up script while one is pending.
bool close_pending();
// A close is pending under hold_close, or end_entry was asked: a key wait
// then returns 13 (Enter) at once instead of waiting.
bool close_ends_key_wait();
// Whether a hold is in force: a record is being entered and is not whole yet.
bool close_held();

// Optional, for a back end that must see the text screen: printed gets every
// text print writes, ending the status exit is about to end the process with
// (after the text output is flushed). Either may be null.
void watch_text_output(void (*printed)(const char* text), void (*ending)(int status));
// For a back end that lost its screen while the program goes on to its
// orderly exit: from now on the end of the process writes line (one line,
// kept by the caller) on standard error, and an exit with status 0 ends with
// status 1 instead; a failing status stays as it is. Async-signal-safe: it
// only stores the pointer, so an X error handler may call it.
void end_failing(const char* line);

// Fills data with the settings file as the program would write it now, through
// the function start-up registered with on_settings_image; false when none is
// registered (before the settings were read) or while a hold is in force (a
// name half typed over a record). For the web page's download.
constexpr int SETTINGS_IMAGE_BYTES = 138;
bool settings_image(unsigned char data[SETTINGS_IMAGE_BYTES]);
// Runs the save registered with on_save: the settings' changes put into
// last.cfg now, merged with what other copies saved. False when none is
// registered or a hold is in force (the record under entry is saved when the
// entry ends). Makes file calls only; never draws, never sleeps.
bool save_settings();
// Hands what another copy stored to the function registered with
// on_stored_elsewhere; false, taking nothing, when none is registered or a
// hold is in force (the next save merges it all the same). Never draws.
bool stored_elsewhere(const unsigned char* data, std::size_t length);
// A back end about to lose the program's input for good (the page being
// hidden) ends a name entry under way as Enter would, without a close; it
// has no effect when no entry is being made.
void end_entry();
}  // namespace platform

}  // namespace pastolovina
