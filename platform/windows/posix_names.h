// SPDX-License-Identifier: MIT
// The POSIX names the window back end's screenshot and kept state use, as the Windows C run-time has them.
// cmake/windows.cmake puts it before those two files; binary mode is the program's default there.
#pragma once

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#ifndef O_CLOEXEC
#define O_CLOEXEC 0  // handles are not inherited by default
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0  // only files on a disk are opened by these names
#endif
#ifndef O_DIRECTORY
#define O_DIRECTORY 0x40000000  // no flag the run-time knows: a folder never opens, so it is not synced
#endif

inline int fsync(int fd) { return _commit(fd); }
inline std::tm* localtime_r(const std::time_t* t, std::tm* out) { return localtime_s(out, t) == 0 ? out : nullptr; }
