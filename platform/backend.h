// What each back end (window, headless script, web page) supplies to the shared platform code, and
// the shared services the back ends call; not for the program.
#pragma once

#include <cstdint>
#include <string>

namespace pastolovina {

// ---- Every back end defines all of the following, and nothing else of the contract:
// the rest (graphics, mouse driver state, print, exit, the random generator, the
// close and store registrations) is shared platform code. It also has its own
// main, which calls pastolovina::main (app/obrazovky.h).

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
}  // namespace platform

// From clock.h: the timer, pauses and the calendar, each serving the back end's
// input meanwhile (srand and rand are shared).
std::int32_t clock();
void delay(int milliseconds);
std::int32_t time();
// From console.h: the text screen and the keyboard (print and exit are shared).
void clrscr();
int getch();

// ---- Shared services the back ends call.

namespace platform {
// Run the registered close handler once, if a close was requested. Called at
// every entry into the platform layer.
void request_close();
void run_close_if_requested();
bool closing();
// Runs the registered store handler (console.h, on_store); false when none
// is registered or it failed. For a back end whose process can vanish
// without an orderly exit (the web page).
bool run_store();
}  // namespace platform

}  // namespace pastolovina
