// SPDX-License-Identifier: MIT
// The lock that keeps the writes of two copies of the program to their shared folder apart: each build
// brings its own (file_lock_posix.cpp for the window and the runner, file_lock_windows.cpp, web/file_lock.cpp
// for the page); how long a copy waits for it is file_lock_wait.cpp's, the same for all.
#pragma once

#include <functional>
#include <string>

#include "platform/files.h"

namespace pastolovina::platform {

// The rule: nothing is written to last.cfg (or, under the same lock, to any
// other file of the folder every copy shares) while another copy holds the
// lock. A writer that cannot have it in its wait writes nothing and fails.
//
// How to write under the lock (update_file does so for last.cfg):
//   const int lock = lock_file(path_of_last_cfg, lock_wait::brief);
//   if (lock == LOCK_BUSY) ... nothing may be written: keep the bytes and try again later;
//   ... read, change and write; lock_still_current(lock) right before the new
//   bytes take the old ones' place (a rename), and read again when false ...
//   unlock_file(lock, written);
// The path is that of last.cfg with its symbolic links followed, so that every
// copy takes the same lock whatever way it reaches the folder.

constexpr int LOCK_BUSY = -1;  // another copy held the lock for the whole wait
constexpr int LOCK_NONE = -2;  // this file system keeps no lock at all (none is held by anybody either)

// Called by update_file before it reads the file at path, and by anything else
// that writes in that folder under the same lock. Waits while another copy
// holds the lock, as long as `wait` says (file_lock_wait.cpp); returns a
// handle for unlock_file, LOCK_BUSY when another copy held it all along, or
// LOCK_NONE when the system has no lock for this folder (a file system
// without locks, a folder that cannot be opened): the write may go on then,
// checked by lock_still_current, as nobody can hold a lock that does not exist.
int lock_file(const std::string& path, lock_wait wait);

// Called by update_file right before the new bytes take the old ones' place:
// false when a copy that took no lock (the page's saves from its own hide and
// close events) stored meanwhile; the writer reads and merges again. True for
// the desktop's locks, where the file's own check does that.
bool lock_still_current(int handle);

// Called by update_file after its write, with whether the write succeeded.
// Lets the lock go (LOCK_BUSY and LOCK_NONE are no lock to let go); false
// when bytes that were written cannot be kept all the same (the page: the
// browser refused to store them).
bool unlock_file(int handle, bool written);

// Called by update_file when unlock_file answered false for bytes that were
// written: whether that was because a copy that took no lock stored meanwhile
// (the page checks its storage once more as it stores), so that the save is
// made again from what is stored now. Always false on the desktop.
bool unlock_found_change();

// The wait of each build's lock_file, shared by them (file_lock_wait.cpp).
// try_once answers whether the lock is held now, busy (another copy has it),
// or not to be had on this system; wait_for_lock calls it until it is held
// or none, or until the wait is over (then busy). A patient wait (the orderly
// exit) says on standard error, once, that it waits for another copy, and
// gives up, saying so, after a minute or when the process is asked to stop.
enum class attempt { held, busy, none };
attempt wait_for_lock(lock_wait wait, const std::function<attempt()>& try_once);

// Called by update_file (both builds') when a save failed for why: a brief
// one's line goes to the watcher of watch_save_failures, when there is one;
// the exit's failure is said by the exit itself.
void tell_save_failure(lock_wait wait, const std::string& why);

// How many times update_file merges again, each after another writer came
// between its read and its write, before the save fails.
constexpr int MERGE_TRIES = 8;

// Called by request_close (platform/process/close.cpp), also from a signal handler: a
// patient wait under way gives up at its next try. Async-signal-safe.
void lock_wait_stop();

// Set by the tests alone: the longest waits in milliseconds of a brief and a
// patient lock_file (5000 and 60000 unless set; the environment variable
// PASTOLOVINA_LOCK_WAIT_SECONDS, read once, sets the patient one, so that a
// test of the exit need not wait a minute).
extern int lock_wait_ms[2];

// Asks the tests' fault hook (file_fault) whether the next file call may run;
// false, with errno set, when it is to count as failed. For the file service
// and the lock.
bool may_call(const char* call);

}  // namespace pastolovina::platform
