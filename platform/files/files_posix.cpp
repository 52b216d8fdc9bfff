// SPDX-License-Identifier: MIT
// File service on POSIX calls: a whole-file read that never waits, and a write that keeps the file what it is.
#include "platform/files.h"

#include "platform/files/file_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace pastolovina::platform {

namespace {
constexpr int MAXLINKS = 40;               // symbolic links followed before the write gives up
constexpr std::size_t SETTLED_MAX = 4096;  // the most update_file reads back before its merge

bool may(const char* call) { return may_call(call); }

// The folder part of a path with its slash, "" for a bare name.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

const char* folder_arg(const std::string& folder) { return folder.empty() ? "." : folder.c_str(); }

// The file a write goes to: name, or where its symbolic links lead, so a
// link stays a link. exists tells whether that file is there, st is what
// lstat says of it (never a link).
bool resolve(const char* name, std::string& path, bool& exists, struct stat& st) {
  path = name;
  for (int i = 0; i < MAXLINKS; ++i) {
    if (!may("lstat")) return false;
    if (lstat(path.c_str(), &st) != 0) {
      exists = false;
      return errno == ENOENT;  // also a dangling link: the file it names is created
    }
    exists = true;
    if (!S_ISLNK(st.st_mode)) return true;
    char target[PATH_MAX];
    if (!may("readlink")) return false;
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof target)) {
      if (n >= 0) errno = ENAMETOOLONG;
      return false;
    }
    const std::string next(target, static_cast<std::size_t>(n));
    path = next[0] == '/' ? next : folder_of(path) + next;
  }
  errno = ELOOP;
  return false;
}

bool write_all(int fd, const unsigned char* data, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    if (!may("write")) return false;
    const ssize_t n = write(fd, data + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A file that cannot be synchronised (a device, a FIFO, a file system
// without the notion) answers EINVAL: there is nothing more to do for it.
bool synced(int fd) { return may("fsync") && (fsync(fd) == 0 || errno == EINVAL); }

// Replacing the file by a rename is right only when it is a plain file of
// the user's own that nothing else shares, and the folder lets the user make
// and rename files in it. A probe that fails leaves the file to be written
// in place.
bool replaceable(const std::string& folder, const struct stat& st) {
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != geteuid()) return false;
  struct stat dir {};
  if (!may("stat folder") || stat(folder_arg(folder), &dir) != 0) return false;
  if (dir.st_dev != st.st_dev) return false;  // a file mounted on its own cannot be renamed over
  return may("access folder") && access(folder_arg(folder), W_OK | X_OK) == 0;
}

constexpr int NAME_TRIES = 16;     // random names tried before the temporary file gives up
constexpr int RANDOM_DIGITS = 16;  // hex digits of a temporary name's random part
constexpr time_t LEFTOVER_AGE = 24 * 60 * 60;

// Sixteen random hex digits. A process id alone is not unique: copies in
// separate PID namespaces (sandboxed desktop packages) share a folder and
// their process ids. Without the system's randomness the clock, the process
// id and a count stand in; the exclusive create makes a clash only a retry.
std::string random_part() {
  unsigned char bytes[RANDOM_DIGITS / 2] = {};
  if (getentropy(bytes, sizeof bytes) != 0) {
    static unsigned count = 0;
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    const unsigned long long mix =
        (static_cast<unsigned long long>(t.tv_nsec) << 20) ^ static_cast<unsigned long long>(t.tv_sec) ^
        (static_cast<unsigned long long>(getpid()) << 40) ^ (++count * 0x9E3779B97F4A7C15ull);
    std::memcpy(bytes, &mix, sizeof bytes);
  }
  static constexpr char HEX[] = "0123456789abcdef";
  std::string s;
  for (unsigned char b : bytes) s += {HEX[b >> 4], HEX[b & 15]};
  return s;
}

std::string temporary_name(const std::string& base) { return base + "." + random_part() + ".tmp"; }

// Whether a name in the folder is a temporary file of a save of base: base,
// a dot, digits (the process id earlier versions used) or sixteen lower-case
// hex digits, and ".tmp".
bool temporary_of(const char* name, const std::string& base) {
  const std::size_t length = std::strlen(name), before = base.size() + 1, after = 4;
  if (length <= before + after || length > before + after + RANDOM_DIGITS) return false;
  if (std::strncmp(name, base.c_str(), base.size()) != 0 || name[base.size()] != '.') return false;
  if (std::strcmp(name + length - after, ".tmp") != 0) return false;
  bool digits = true, hex = length - before - after == RANDOM_DIGITS;
  for (std::size_t i = before; i < length - after; ++i) {
    digits = digits && name[i] >= '0' && name[i] <= '9';
    hex = hex && ((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'));
  }
  return digits || hex;
}

// A save that was killed leaves its temporary file behind; later saves remove
// those older than a day. A younger one may be another copy's save under way
// (no process id tells: the copy may live in another PID namespace), so it
// stays. Nothing here can fail the save.
void remove_leftovers(const std::string& folder, const std::string& base) {
  DIR* d = may("opendir") ? opendir(folder_arg(folder)) : nullptr;
  if (d == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* e = readdir(d)) {
    if (!temporary_of(e->d_name, base)) continue;
    const std::string path = folder + e->d_name;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
    if (now - st.st_mtime > LEFTOVER_AGE && may("unlink leftover")) unlink(path.c_str());
  }
  closedir(d);
}

// The rename lives in the folder, which should reach the disk too; the new
// file is in place whatever this answers.
void sync_folder(const std::string& folder) {
  const int fd = may("open folder") ? open(folder_arg(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (fd < 0) return;
  if (may("fsync folder")) fsync(fd);
  may("close folder");  // failing or not, the descriptor is freed
  close(fd);
}

// A close that is to count as failed still frees the descriptor.
bool closed(int fd) {
  if (may("close")) return close(fd) == 0;
  close(fd);
  return false;
}

// stale: the file no longer gives what the merge was made from; nothing was written.
enum class outcome { done, failed, in_place, stale };
using still_fn = std::function<bool()>;

bool out_of_space() { return errno == ENOSPC || errno == EDQUOT; }

// The temporary file takes the old file's permission bits and group; a group
// the user cannot give it sends the write back to the in-place path.
outcome take_over(int fd, const struct stat* old) {
  if (old == nullptr) return outcome::done;
  struct stat st {};
  if (!may("fstat temporary") || fstat(fd, &st) != 0) return outcome::failed;
  if (st.st_gid != old->st_gid && (!may("fchown temporary") || fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0))
    return outcome::in_place;
  if (!may("fchmod temporary") || fchmod(fd, old->st_mode & 07777) != 0) return outcome::failed;
  return outcome::done;
}

// Changed from the original: Safe save. The new contents go to a temporary
// file beside the old one, which replaces it by a rename only once they are
// written and synced, where the original emptied the file and wrote into it.
outcome replace(const std::string& path, const struct stat* old, const unsigned char* data, std::size_t length,
                const still_fn& unchanged) {
  const std::string folder = folder_of(path);
  const std::string base = path.substr(folder.size());
  remove_leftovers(folder, base);
  std::string temporary;
  int fd = -1;
  for (int i = 0; fd < 0 && i < NAME_TRIES; ++i) {
    temporary = folder + temporary_name(base);
    fd = may("open temporary") ? open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666) : -1;
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return old != nullptr && out_of_space() ? outcome::in_place : outcome::failed;
  outcome result = take_over(fd, old);
  if (result == outcome::done && !(write_all(fd, data, length) && synced(fd))) result = outcome::failed;
  if (result == outcome::done) {
    if (!closed(fd)) result = outcome::failed;
  } else {
    close(fd);
  }
  // A full disk or quota refuses the new file, but the old one can take the
  // same number of bytes over its own without a block more.
  if (result == outcome::failed && old != nullptr && out_of_space()) result = outcome::in_place;
  if (result == outcome::done && !unchanged()) result = outcome::stale;
  if (result == outcome::done && (!may("rename") || rename(temporary.c_str(), path.c_str()) != 0))
    // A file bound over its name by a mount of the same file system can only be written in place.
    result = errno == EBUSY ? outcome::in_place : outcome::failed;
  if (result != outcome::done) {
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    return result;
  }
  sync_folder(folder);
  return outcome::done;
}

// Opens the file as it is and writes over it: the bytes from the start, then
// (for a regular file) the end cut after them, so a full disk cannot leave it
// emptier than the new contents. Never waits for a FIFO's reader to appear.
bool rewrite(const std::string& path, const unsigned char* data, std::size_t length) {
  const int fd = may("open") ? open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  if (fd < 0) return false;
  struct stat st {};
  int flags = 0;
  bool ok = may("fstat") && fstat(fd, &st) == 0;
  // Once open, a slow reader is waited for like by any other writer.
  ok = ok && may("fcntl") && (flags = fcntl(fd, F_GETFL)) != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
  ok = ok && write_all(fd, data, length);
  ok = ok && (!S_ISREG(st.st_mode) || (may("ftruncate") && ftruncate(fd, static_cast<off_t>(length)) == 0));
  ok = ok && synced(fd);
  if (!ok) {
    close(fd);
    return false;
  }
  return closed(fd);
}
}  // namespace

bool read_file(const char* name, unsigned char* data, std::size_t capacity, std::size_t& length) {
  const int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  length = 0;
  bool ok = true;
  while (length < capacity) {
    const ssize_t n = read(fd, data + length, capacity - length);
    if (n > 0) {
      length += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Nothing more at once from a FIFO or a device: that is all there is.
    ok = n == 0 || errno == EAGAIN || errno == EWOULDBLOCK;
    break;
  }
  close(fd);
  return ok;
}

namespace {
// The write of update_file, to the file its links lead to. unchanged is
// asked right before the new bytes take the old ones' place.
outcome write_resolved(const std::string& path, bool exists, const struct stat& st, const unsigned char* data,
                       std::size_t length, const still_fn& unchanged) {
  // A file the user made read-only stays as it is.
  if (exists && (!may("access") || access(path.c_str(), W_OK) != 0)) return outcome::failed;
  if (!exists || replaceable(folder_of(path), st)) {
    const outcome o = replace(path, exists ? &st : nullptr, data, length, unchanged);
    if (o != outcome::in_place) return o;
  }
  if (!unchanged()) return outcome::stale;
  return rewrite(path, data, length) ? outcome::done : outcome::failed;
}

// What a merge was made from: whether the file was read, and what it gave.
struct seen {
  std::string path;
  bool read = false;
  std::size_t length = 0;
  unsigned char bytes[SETTLED_MAX];
};

// Only a regular file keeps what another copy saved: a device or a FIFO
// gives something else, or nothing, to merge with.
void look(const std::string& path, bool exists, const struct stat& st, std::size_t length, seen& s) {
  s.path = path;
  s.read =
      exists && S_ISREG(st.st_mode) && read_file(path.c_str(), s.bytes, std::min(length, sizeof s.bytes), s.length);
  if (!s.read) s.length = 0;
}

// Under the lock, right before the write: whether name still leads to the
// file that was read and it still gives the same bytes, so that the merge
// made from them is still right. Only a writer that took no lock can have
// come between. A check that cannot be made counts as a change: the save
// reads and merges again.
bool still_seen(const char* name, std::size_t length, const seen& before, int lock) {
  if (!lock_still_current(lock) || !may("check")) return false;
  std::string path;
  bool exists = false;
  struct stat st {};
  if (!resolve(name, path, exists, st) || path != before.path) return false;
  seen now;
  look(path, exists, st, length, now);
  return now.read == before.read && now.length == before.length &&
         std::memcmp(now.bytes, before.bytes, now.length) == 0;
}

}  // namespace

// The file is read and written by its resolved path, so that a copy reaching
// it through a symbolic link and one reaching it directly take the same lock.
namespace {
bool unchanged_files = false;
}

void keep_files_unchanged() { unchanged_files = true; }

namespace {
// One locked read, merge and write: stored_elsewhere when the page's storage
// changed under it, found only as it was to store (nothing is said then).
enum class update { done, failed, stored_elsewhere };
update update_once(const char* name, unsigned char* data, std::size_t length, merge_fn merge, lock_wait wait) {
  std::string path;
  bool exists = false;
  struct stat st {};
  if (!resolve(name, path, exists, st)) {
    tell_save_failure(wait, std::strerror(errno));
    return update::failed;
  }
  // Changed from the original: Never without the lock. While another copy
  // holds it, nothing is written.
  const int lock = lock_file(path, wait);
  if (lock == LOCK_BUSY) {
    tell_save_failure(wait, "another copy of the game is saving");
    errno = EWOULDBLOCK;
    return update::failed;
  }
  const std::vector<unsigned char> own(data, data + length);
  outcome o = outcome::stale;
  int error = 0;
  for (int i = 0; o == outcome::stale && i < MERGE_TRIES; ++i) {
    std::copy(own.begin(), own.end(), data);
    // Resolved again under the lock: another copy's save may have replaced
    // the file meanwhile.
    if (!resolve(name, path, exists, st)) {
      o = outcome::failed;
      error = errno;
      break;
    }
    seen before;
    look(path, exists, st, length, before);
    merge(before.read ? before.bytes : nullptr, before.length, data);
    o = write_resolved(path, exists, st, data, length, [&] { return still_seen(name, length, before, lock); });
    error = errno;
  }
  if (o == outcome::stale) error = EAGAIN;
  const bool ok = unlock_file(lock, o == outcome::done) && o == outcome::done;
  if (!ok && o == outcome::done && unlock_found_change()) return update::stored_elsewhere;
  if (!ok)
    tell_save_failure(wait, o == outcome::done    ? "the storage refused it"
                       : o == outcome::stale ? "the file kept changing"
                                             : std::strerror(error));
  errno = error;
  return ok ? update::done : update::failed;
}
}  // namespace

bool update_file(const char* name, unsigned char* data, std::size_t length, merge_fn merge, lock_wait wait) {
  if (unchanged_files) return false;
  const std::vector<unsigned char> own(data, data + length);
  for (int i = 0; i < MERGE_TRIES; ++i) {
    std::copy(own.begin(), own.end(), data);
    const update u = update_once(name, data, length, merge, wait);
    if (u != update::stored_elsewhere) return u == update::done;
  }
  tell_save_failure(wait, "the file kept changing");
  errno = EAGAIN;
  return false;
}

// ---- The games log.

bool append_line(const char* name, const char* lock_name, const std::string& line, std::string& error, bool& busy,
                 lock_wait wait) {
  busy = false;
  if (unchanged_files) {
    error = "files are kept unchanged";
    return false;
  }
  std::string lock_path;
  bool exists = false;
  struct stat st {};
  if (!resolve(lock_name, lock_path, exists, st)) lock_path = lock_name;
  const int lock = lock_file(lock_path, wait);
  if (lock == LOCK_BUSY) {
    // Nothing is written while another copy holds the lock.
    error = "another copy kept the lock";
    busy = true;
    return false;
  }
  bool ok = false;
  // Never waits: a FIFO without a reader refuses the open, one with a reader
  // is refused below, and a terminal does not become the controlling one.
  const int fd = open(name, O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  struct stat fs {};
  if (fd < 0 || fstat(fd, &fs) != 0) {
    error = std::strerror(errno);
  } else if (!S_ISREG(fs.st_mode)) {
    error = "it is not a regular file";
  } else {
    std::string out = line;
    char last = '\n';
    if (fs.st_size > 0 && pread(fd, &last, 1, fs.st_size - 1) == 1 && last != '\n') out.insert(0, "\n");
    ok = write_all(fd, reinterpret_cast<const unsigned char*>(out.data()), out.size()) && synced(fd);
    if (!ok) {
      error = std::strerror(errno);
      if (ftruncate(fd, fs.st_size) != 0) error += " (and a part of the line is left)";
    }
  }
  if (fd >= 0) close(fd);
  unlock_file(lock, ok);
  return ok;
}

// ---- The replays.

bool make_folder(const char* name, std::string& error) {
  struct stat st {};
  if (mkdir(name, 0777) != 0 && errno != EEXIST) {
    error = std::string("cannot make the folder ") + name + ": " + std::strerror(errno);
    return false;
  }
  if (lstat(name, &st) == 0 && S_ISLNK(st.st_mode)) {
    error = std::string(name) + " is a symbolic link, not a folder of its own";
    return false;
  }
  if (stat(name, &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = std::string(name) + " is not a folder";
    return false;
  }
  return true;
}

bool write_new_file(const char* name, const std::string& data, bool& exists, std::string& error) {
  exists = false;
  const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    exists = errno == EEXIST;
    error = std::string("cannot create ") + name + ": " + std::strerror(errno);
    return false;
  }
  const bool ok = write_all(fd, reinterpret_cast<const unsigned char*>(data.data()), data.size()) && synced(fd);
  const int write_error = errno;
  if (close(fd) != 0 || !ok) {
    error = std::string("cannot write ") + name + ": " + std::strerror(ok ? errno : write_error);
    unlink(name);
    return false;
  }
  return true;
}

bool list_folder(const char* name, std::vector<std::string>& names) {
  names.clear();
  struct stat st {};
  if (lstat(name, &st) != 0 || !S_ISDIR(st.st_mode)) return false;  // a link is not listed
  DIR* dir = opendir(name);
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir)) {
    const std::string n = entry->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(dir);
  return true;
}

bool remove_file(const char* name) { return unlink(name) == 0; }

bool read_whole_file(const char* name, std::string& data, std::size_t max, std::string& error) {
  data.clear();
  const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (!ok) error = std::strerror(errno);
  if (ok && !S_ISREG(st.st_mode)) ok = false, error = "not a regular file";
  if (ok && static_cast<std::uint64_t>(st.st_size) > max) ok = false, error = "larger than any replay";
  while (ok) {
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false, error = std::strerror(errno);
    if (got <= 0) break;
    data.append(buffer, static_cast<std::size_t>(got));
    if (data.size() > max) ok = false, error = "larger than any replay";
  }
  close(fd);
  return ok;
}

}  // namespace pastolovina::platform
