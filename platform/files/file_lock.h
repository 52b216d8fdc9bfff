// SPDX-License-Identifier: MIT
// The lock that keeps the saves of two copies of the program apart: each build brings its own
// (file_lock_posix.cpp for the window and the runner, web/file_lock.cpp for the page).
#pragma once

#include <string>

namespace pastolovina::platform {

// Called by update_file before it reads the file at path (its symbolic links
// already followed). Waits while another copy holds the lock, a few seconds
// at most; returns a handle for unlock_file, -1 when no lock could be had
// (the save then goes on without one).
int lock_file(const std::string& path);

// Called by update_file after its write, with whether the write succeeded.
// Lets the lock go; false when bytes that were written cannot be kept all the
// same (the page: the browser refused to store them).
bool unlock_file(int handle, bool written);

// Asks the tests' fault hook (file_fault) whether the next file call may run;
// false, with errno set, when it is to count as failed. For the file service
// and the lock.
bool may_call(const char* call);

}  // namespace pastolovina::platform
