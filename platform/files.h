// SPDX-License-Identifier: MIT
// File service: reading and writing one small file whole, the only disk access the program makes.
// One implementation serves every back end (files_posix.cpp): it keeps to POSIX calls, so the
// browser build runs it unchanged over its emulated file system.
#pragma once

#include <cstddef>

namespace pastolovina::platform {

// Called once by the settings loader at start-up, in text mode. Reads the
// first `capacity` bytes of the file `name` (its symbolic links followed)
// into data and sets length to how many it got; a shorter file gives fewer.
// It never waits: a file that is not a regular file (a FIFO, a device) is
// read without blocking, and what it yields at once is all there is.
// False when the file cannot be opened or read (missing, a folder, no
// permission); data and length are then unspecified.
bool read_file(const char* name, unsigned char* data, std::size_t capacity, std::size_t& length);

// Called once by the settings saver at the orderly exit. Makes the file
// `name` hold exactly these bytes and keeps it what it is:
// - a regular file with one link, owned by the user, in a folder the user
//   may write (or no file yet) is replaced through a temporary file in the
//   same folder, synced and renamed over it, so that at every moment it is
//   the old file or the new one, whole, with the old permission bits and
//   group;
// - anything else (a device, a FIFO, a second hard link, another user's
//   file, a file in a read-only folder, a file mounted on its own) is
//   rewritten in place, every step checked, and keeps its inode, links and
//   owner.
// A symbolic link stays a link: the file it leads to is the one written.
// A file the user may not write is left alone. True once the new bytes are
// in place (a failed sync of the folder after the rename does not undo
// that); false, with nothing left behind, when any step before failed.
bool write_file(const char* name, const unsigned char* data, std::size_t length);

// Set by the tests alone: called with a call's name before each file call
// of write_file; a non-zero result stands for that call failing with this
// error number, and the call is not made.
extern int (*file_fault)(const char* call);

}  // namespace pastolovina::platform
