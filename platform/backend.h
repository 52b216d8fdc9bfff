// SPDX-License-Identifier: MIT
// What each back end (window or headless script) supplies to the shared platform code; not for the program.
#pragma once

#include <string>

namespace pastolovina::platform {

// Called by initgraph. Returns false and a reason when no screen can be had.
bool backend_open(std::string& reason);
// Called by closegraph while graphics are open.
void backend_close();
// Called by the mouse driver at every status read: take in pending input,
// present when due, and let time pass as the back end measures it.
void backend_poll();
// Whether the stroked font may be used (the headless runner can withhold it).
bool backend_stroked_font_available();

// Shared by the back ends: run the registered close handler once, if a close
// was requested and no hold_close is in force. Called at every entry into the
// platform layer.
void request_close();
void run_close_if_requested();
bool closing();
// A close was requested and its handler has not run yet. The headless runner
// does not end a used-up script while one is pending.
bool close_pending();
// A close is pending under hold_close: a key wait then returns 13 (Enter)
// at once instead of waiting.
bool close_ends_key_wait();

// Optional, for a back end that must see the text screen: printed gets every
// text print writes, ending the status exit is about to end the process with
// (after the text output is flushed). Either may be null.
void watch_text_output(void (*printed)(const char* text), void (*ending)(int status));

}  // namespace pastolovina::platform
