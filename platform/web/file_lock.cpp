// SPDX-License-Identifier: MIT
// The save lock in the page: the browser's lock shared by the page's tabs, and the file kept in
// the browser's storage (page_storage.js does both).
#include <emscripten.h>

#include <cstdio>

#include "platform/files/file_lock.h"

// clang-format off
// Waits for the lock at most wait_ms (ASYNCIFY_IMPORTS lets it unwind), then
// copies what the browser's storage holds into the file, so the merge sees the
// other tabs' saves; -1 when another tab held the lock all that time.
EM_JS(int, web_lock_file, (const char* path, int wait_ms), {
  return Asyncify.handleSleep(wake => Module.web.lockFile(UTF8ToString(path), wait_ms, wake));
});
// Whether the storage still holds what was copied into the file; when not, the
// file takes what it holds now.
EM_JS(int, web_lock_still_current, (int handle), { return Module.web.lockStillCurrent(handle); });
// Puts the written file into the browser's storage and lets the lock go; 0 when
// the browser refused to keep it, 2 when another tab stored meanwhile (nothing
// is stored then).
EM_JS(int, web_unlock_file, (int handle, int written), { return Module.web.unlockFile(handle, written); });
// Says why a silent save failed on the console and in the page's notice.
EM_JS(void, web_save_failed, (const char* line), { Module.web.saveFailed(UTF8ToString(line)); });
// clang-format on

namespace pastolovina::platform {

namespace {
// Nothing in the picture says that a silent save failed: the page does, from the start.
const bool watching = (watch_save_failures(web_save_failed), true);
}  // namespace

int lock_file(const std::string& path, lock_wait wait) {
  const bool patient = wait == lock_wait::patient;
  const int handle = web_lock_file(path.c_str(), lock_wait_ms[patient ? 1 : 0]);
  if (handle >= 0) return handle;
  if (patient)
    std::fputs("pastolovina: another tab of the game kept its save under way for 60 s; nothing was written\n", stderr);
  return LOCK_BUSY;
}

bool lock_still_current(int handle) { return web_lock_still_current(handle) != 0; }

namespace {
bool found_change = false;
}

bool unlock_file(int handle, bool written) {
  const int stored = web_unlock_file(handle, written ? 1 : 0);
  found_change = stored == 2;
  return stored == 1;
}

bool unlock_found_change() { return found_change; }

}  // namespace pastolovina::platform
