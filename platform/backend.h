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
// was requested. Called at every entry into the platform layer.
void request_close();
void run_close_if_requested();
bool closing();

}  // namespace pastolovina::platform
