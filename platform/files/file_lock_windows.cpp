// SPDX-License-Identifier: MIT
// The save lock on Windows: LockFileEx on a lock file beside the settings file, shared by every copy of the program.
#include <windows.h>

#include <cerrno>

#include "platform/files/file_lock.h"
#include "platform/windows/wide.h"

namespace pastolovina::platform {

namespace {
// The file itself cannot carry the lock, since the replace puts a new file
// in its place, nor can a folder be locked on Windows: so an empty hidden
// file beside it, "last.cfg.lock", that stays. Where it cannot be made (a
// folder the player may not write), the file itself carries the lock: it is
// rewritten in place there.
HANDLE open_for_lock(const std::string& path) {
  constexpr DWORD SHARE = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE h = INVALID_HANDLE_VALUE;
  if (may_call("open lock"))
    h = CreateFileW(widen(path + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE, SHARE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (h == INVALID_HANDLE_VALUE && may_call("open lock"))
    h = CreateFileW(widen(path).c_str(), GENERIC_READ, SHARE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return h;
}
}  // namespace

int lock_file(const std::string& path, lock_wait wait) {
  const HANDLE h = open_for_lock(path);
  if (h == INVALID_HANDLE_VALUE) return LOCK_NONE;
  const attempt got = wait_for_lock(wait, [h] {
    OVERLAPPED at{};
    if (may_call("flock")) {
      if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return attempt::held;
      const DWORD e = GetLastError();
      return e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING ? attempt::busy : attempt::none;
    }
    return errno == EWOULDBLOCK ? attempt::busy : attempt::none;  // no locks here
  });
  if (got == attempt::held) return static_cast<int>(reinterpret_cast<INT_PTR>(h));
  CloseHandle(h);
  return got == attempt::busy ? LOCK_BUSY : LOCK_NONE;
}

bool lock_still_current(int) { return true; }

bool unlock_found_change() { return false; }

bool unlock_file(int handle, bool written) {
  // Closing the handle lets the lock go. Kernel handles fit in 32 bits.
  if (handle >= 0) CloseHandle(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(handle)));
  return written;
}

}  // namespace pastolovina::platform
