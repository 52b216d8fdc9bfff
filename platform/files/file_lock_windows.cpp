// SPDX-License-Identifier: MIT
// The save lock on Windows: LockFileEx on a lock file beside the settings file, shared by every copy of the program.
#include <windows.h>

#include <cerrno>

#include "platform/files/file_lock.h"
#include "platform/windows/wide.h"

namespace pastolovina::platform {

namespace {
// How long a save waits for another copy's: a copy that hangs in the middle
// of its save must not hang this one for ever.
constexpr int TRIES = 500;
constexpr DWORD TRY_MS = 10;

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

int lock_file(const std::string& path) {
  const HANDLE h = open_for_lock(path);
  if (h == INVALID_HANDLE_VALUE) return -1;
  for (int i = 0; i < TRIES; ++i) {
    if (!may_call("flock")) break;
    OVERLAPPED at{};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
      return static_cast<int>(reinterpret_cast<INT_PTR>(h));
    if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) break;  // no locks here
    Sleep(TRY_MS);
  }
  CloseHandle(h);
  return -1;
}

bool unlock_file(int handle, bool written) {
  // Closing the handle lets the lock go. Kernel handles fit in 32 bits.
  if (handle >= 0) CloseHandle(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(handle)));
  return written;
}

}  // namespace pastolovina::platform
