// SPDX-License-Identifier: MIT
// The save lock in the page: the browser's lock shared by the page's tabs, and the file kept in
// the browser's storage (page.js does both).
#include <emscripten.h>

#include "platform/files/file_lock.h"

// clang-format off
// Waits for the lock (ASYNCIFY_IMPORTS lets it unwind), then copies what the
// browser's storage holds into the file, so the merge sees the other tabs' saves.
EM_JS(int, web_lock_file, (const char* path), {
  return Asyncify.handleSleep(wake => Module.web.lockFile(UTF8ToString(path), wake));
});
// Puts the written file into the browser's storage and lets the lock go; 0 when
// the browser refused to keep it.
EM_JS(int, web_unlock_file, (int handle, int written), { return Module.web.unlockFile(handle, written); });
// clang-format on

namespace pastolovina::platform {

int lock_file(const std::string& path) { return web_lock_file(path.c_str()); }

bool unlock_file(int handle, bool written) { return web_unlock_file(handle, written ? 1 : 0) != 0; }

}  // namespace pastolovina::platform
