// SPDX-License-Identifier: MIT
// The save lock on POSIX: flock on the folder that holds the file, shared by every copy of the program.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_lock.h"

namespace pastolovina::platform {

namespace {
// The folder, not the file, carries the lock: the rename puts a new file in
// the old one's place, and a lock on the old one would guard nothing, while
// the folder stays the same folder. It needs no file of its own, so it works
// in a read-only folder too; where the folder cannot be opened, the file
// itself (rewritten in place there) carries it.
int open_for_lock(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  int fd = may_call("open lock") ? open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (fd < 0) fd = may_call("open lock") ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  return fd;
}
}  // namespace

int lock_file(const std::string& path, lock_wait wait) {
  const int fd = open_for_lock(path);
  if (fd < 0) return LOCK_NONE;
  const attempt got = wait_for_lock(wait, [fd] {
    if (may_call("flock") && flock(fd, LOCK_EX | LOCK_NB) == 0) return attempt::held;
    // Any other answer is a file system without locks.
    return errno == EWOULDBLOCK || errno == EINTR ? attempt::busy : attempt::none;
  });
  if (got == attempt::held) return fd;
  close(fd);
  return got == attempt::busy ? LOCK_BUSY : LOCK_NONE;
}

bool lock_still_current(int) { return true; }

bool unlock_found_change() { return false; }

bool unlock_file(int handle, bool written) {
  if (handle >= 0) close(handle);  // closing the descriptor lets the lock go
  return written;
}

}  // namespace pastolovina::platform
