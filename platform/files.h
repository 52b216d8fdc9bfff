// SPDX-License-Identifier: MIT
// File service: reading and writing one small file whole, the only disk access the program makes.
// One implementation serves every back end (files_posix.cpp): it keeps to POSIX calls, so the
// browser build runs it unchanged over its emulated file system. Only the lock that keeps two
// copies' saves apart is each build's own (file_lock.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pastolovina::platform {

// Called once by the settings loader at start-up, in text mode. Reads the
// first `capacity` bytes of the file `name` (its symbolic links followed)
// into data and sets length to how many it got; a shorter file gives fewer.
// It never waits: a file that is not a regular file (a FIFO, a device) is
// read without blocking, and what it yields at once is all there is.
// False when the file cannot be opened or read (missing, a folder, no
// permission); data and length are then unspecified.
bool read_file(const char* name, unsigned char* data, std::size_t capacity, std::size_t& length);

// How long a save waits for another copy's lock (file_lock.h).
enum class lock_wait {
  brief,    // a silent save: a few seconds; then it fails, and its changes wait in memory for the next save
  patient,  // the orderly exit's save: up to a minute, unless the process is asked to stop
};

// Called by the settings saver each time the settings become final and at the
// orderly exit: a read, a merge and a write that no other copy of the program
// can come between. Takes the lock every copy takes for this file and never
// writes without it: while another copy holds it, waits as `wait` says, then
// fails with nothing written (a file system that has no locks at all is
// written all the same). Reads what the file holds now as read_file does (now
// is null when it is not a regular file or cannot be read; now_length is how
// many bytes it gave), lets merge turn the length bytes of data into what is
// to be written, writes them, and lets the lock go. Right before the new
// bytes take the old ones' place, the file is read once more: when it no
// longer gives what the merge was made from (a writer that took no lock came
// between), the merge is made again from this copy's own bytes and what the
// file holds now. The write makes the file `name` hold exactly
// these bytes and keeps it what it is:
// - a regular file with one link, owned by the user, in a folder the user
//   may write (or no file yet) is replaced through a temporary file in the
//   same folder, synced and renamed over it, so that at every moment it is
//   the old file or the new one, whole, with the old permission bits and
//   group; when the disk or the quota has no room for the temporary file,
//   the file is rewritten in place instead;
// - anything else (a device, a FIFO, a second hard link, another user's
//   file, a file in a read-only folder, a file mounted on its own) is
//   rewritten in place, every step checked, and keeps its inode, links and
//   owner.
// A symbolic link stays a link: the file it leads to is the one written.
// A file the user may not write is left alone. True once the new bytes are
// in place (a failed sync of the folder after the rename does not undo
// that) and, in the page, also in the browser's storage; false, with
// nothing left behind, when any step before failed. A brief save that fails
// tells the watcher of watch_save_failures why, in one line.
using merge_fn = void (*)(const unsigned char* now, std::size_t now_length, unsigned char* data);
bool update_file(const char* name, unsigned char* data, std::size_t length, merge_fn merge,
                 lock_wait wait = lock_wait::brief);

// Called by the window and the page at start-up: told is called with one line
// (no line end) each time a brief save fails, at that moment, since nothing
// on the screen says it. The exit's save says it on its text screen instead.
void watch_save_failures(void (*told)(const char* line));

// Called by a replaying back end before the program runs: from then on
// update_file touches no file and returns false, so a replay runs on the
// settings held in memory and never changes last.cfg.
void keep_files_unchanged();

// ---- The replays (replay_store.cpp, the replaying back ends). The names are
// relative to the current folder, the folder of last.cfg.
// Makes the folder when there is none; true when a folder of that name is
// there now. A symbolic link (or a junction) of that name is refused, even to
// a folder, so nothing is written or removed anywhere else.
bool make_folder(const char* name, std::string& error);
// Writes a new file holding exactly these bytes, synced; never replaces a
// file or follows a link of that name: exists is then true and nothing is
// written. On any other failure the file is removed again. False with the
// reason in error.
bool write_new_file(const char* name, const std::string& data, bool& exists, std::string& error);
// The names in the folder, "." and ".." left out, in no order; false for a
// symbolic link.
bool list_folder(const char* name, std::vector<std::string>& names);
// Removes the file (not a folder).
bool remove_file(const char* name);
// Reads a regular file whole (its links followed) when it has at most max
// bytes; a FIFO, a device or a folder is refused without waiting. False with
// the reason in error.
bool read_whole_file(const char* name, std::string& data, std::size_t max, std::string& error);

// ---- The games log (games_log.cpp). Appends the line to the file name
// (made on first use, its links followed) while holding the lock the saves
// of lock_name take, so the appends and saves of two copies never meet. A
// file that does not end in a newline (a copy stopped in the middle of its
// append) gets one first, so the new line stays whole; a line that cannot be
// written whole is taken back. Anything but a regular file is refused
// without waiting. False with the reason in error; busy is true when another
// copy held the lock for the whole wait and nothing was written.
bool append_line(const char* name, const char* lock_name, const std::string& line, std::string& error, bool& busy,
                 lock_wait wait = lock_wait::brief);

// Set by the tests alone: called with a call's name before each file call
// of update_file's write and lock; a non-zero result stands for that call
// failing with this error number, and the call is not made.
extern int (*file_fault)(const char* call);

}  // namespace pastolovina::platform
