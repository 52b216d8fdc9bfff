// SPDX-License-Identifier: MIT
// The save lock on POSIX: flock on the folder that holds the file, shared by every copy of the program.
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_lock.h"

namespace pastolovina::platform {

namespace {
// How long a save waits for another copy's: a copy that was stopped in the
// middle of its save (Ctrl+Z) must not hang this one for ever.
constexpr int TRIES = 500;
constexpr long TRY_NS = 10'000'000;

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

int lock_file(const std::string& path) {
  const int fd = open_for_lock(path);
  if (fd < 0) return -1;
  for (int i = 0; i < TRIES; ++i) {
    if (!may_call("flock")) break;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno != EWOULDBLOCK && errno != EINTR) break;  // a file system without locks
    const timespec pause{0, TRY_NS};
    nanosleep(&pause, nullptr);
  }
  close(fd);
  return -1;
}

bool unlock_file(int handle, bool written) {
  if (handle >= 0) close(handle);  // closing the descriptor lets the lock go
  return written;
}

}  // namespace pastolovina::platform
