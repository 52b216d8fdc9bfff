// SPDX-License-Identifier: MIT
// File service on Windows: a whole-file read that never waits, and a write that keeps the file what it is,
// with the same contract and the same fault hooks as files_posix.cpp, over wide-character paths; and the
// replays' new files, folder listings and whole reads.
#include "platform/files.h"

// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/file_lock.h"
#include "platform/windows/wide.h"

namespace pastolovina::platform {

namespace {
constexpr std::size_t SETTLED_MAX = 4096;  // the most update_file reads back before its merge
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A call the tests make fail also leaves the Windows error its errno stands for.
bool may(const char* call) {
  if (may_call(call)) return true;
  switch (errno) {
    case ENOSPC: SetLastError(ERROR_DISK_FULL); break;
    case EACCES:
    case EPERM:
    case EROFS: SetLastError(ERROR_ACCESS_DENIED); break;
    case EBUSY: SetLastError(ERROR_SHARING_VIOLATION); break;
    case EEXIST: SetLastError(ERROR_FILE_EXISTS); break;
    case ENOENT: SetLastError(ERROR_FILE_NOT_FOUND); break;
    default: SetLastError(ERROR_GEN_FAILURE); break;
  }
  return false;
}

bool out_of_space() {
  const DWORD e = GetLastError();
  return e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL;
}

// A handle closed whatever happened.
struct handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  explicit handle(HANDLE from) : h(from) {}
  handle(const handle&) = delete;
  handle& operator=(const handle&) = delete;
  ~handle() {
    if (ok()) CloseHandle(h);
  }
  bool ok() const { return h != INVALID_HANDLE_VALUE; }
  void drop() {
    if (ok()) CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
  }
  // A close that is to count as failed still frees the handle.
  bool close() {
    const HANDLE was = h;
    h = INVALID_HANDLE_VALUE;
    if (!may("close")) {
      CloseHandle(was);
      return false;
    }
    return CloseHandle(was) != 0;
  }
};

// The folder part of a path with its separator, "" for a bare name.
std::wstring folder_of(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/:");
  return slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
}

// What the write needs to know of the file name leads to.
struct found {
  std::wstring path;  // where its links lead; name itself when it is not there
  bool exists = false;
  bool disk = false;  // a file on a disk, not a pipe or a device
  bool folder = false;
  bool dangling = false;  // name is a symbolic link to nothing (yet)
  DWORD links = 0;
  DWORD attributes = 0;
};

// The file a write goes to: name, or where its symbolic links lead (so a
// link stays a link), as the system gives it. A name that is not there is
// written as it stands.
bool resolve(const std::string& name, found& f) {
  f = found{};
  f.path = widen(name);
  if (!may("lstat")) return false;
  handle h(CreateFileW(f.path.c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.ok()) {
    const DWORD e = GetLastError();
    // A link whose file is not there: that file is created through it, so the link stays.
    const DWORD own = GetFileAttributesW(f.path.c_str());
    f.dangling = own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT);
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
  }
  f.exists = true;
  f.disk = GetFileType(h.h) == FILE_TYPE_DISK;
  BY_HANDLE_FILE_INFORMATION info{};
  if (f.disk) {
    if (!may("fstat") || !GetFileInformationByHandle(h.h, &info)) return false;
    f.links = info.nNumberOfLinks;
    f.attributes = info.dwFileAttributes;
    f.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Only a link is replaced by where it leads: a plain name stays as the
    // player gave it, relative or not.
    const DWORD own = GetFileAttributesW(f.path.c_str());
    if (own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT)) {
      wchar_t final_path[MAX_PATH * 4];
      if (!may("readlink")) return false;
      const DWORD n = GetFinalPathNameByHandleW(h.h, final_path, MAX_PATH * 4, FILE_NAME_NORMALIZED);
      if (n == 0 || n >= MAX_PATH * 4) return false;
      f.path.assign(final_path, n);
    }
  }
  return true;
}

bool write_all(HANDLE h, const unsigned char* data, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    if (!may("write")) return false;
    DWORD n = 0;
    if (!WriteFile(h, data + done, static_cast<DWORD>(length - done), &n, nullptr)) return false;
    if (n == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    done += n;
  }
  return true;
}

// A pipe or a device cannot be flushed to a disk: nothing more to do for it.
bool synced(HANDLE h, bool disk) { return may("fsync") && (FlushFileBuffers(h) || !disk); }

constexpr int NAME_TRIES = 16;     // random names tried before the temporary file gives up
constexpr int RANDOM_DIGITS = 16;  // hex digits of a temporary name's random part
constexpr ULONGLONG LEFTOVER_AGE = 24ull * 60 * 60 * 10'000'000;  // a day in 100 ns

// Sixteen random hex digits from the system's generator; without it, the
// clock, the process id and a count, since the exclusive create makes a
// clash only a retry.
std::wstring random_part() {
  unsigned char bytes[RANDOM_DIGITS / 2] = {};
  if (BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
    static unsigned count = 0;
    LARGE_INTEGER t{};
    QueryPerformanceCounter(&t);
    const unsigned long long mix = static_cast<unsigned long long>(t.QuadPart) ^
                                   (static_cast<unsigned long long>(GetCurrentProcessId()) << 40) ^
                                   (++count * 0x9E3779B97F4A7C15ull);
    for (int i = 0; i < RANDOM_DIGITS / 2; ++i) bytes[i] = static_cast<unsigned char>(mix >> (8 * i));
  }
  static constexpr wchar_t HEX[] = L"0123456789abcdef";
  std::wstring s;
  for (unsigned char b : bytes) s += {HEX[b >> 4], HEX[b & 15]};
  return s;
}

// Whether a name in the folder is a temporary file of a save of base: base,
// a dot, sixteen lower-case hex digits and ".tmp".
bool temporary_of(const std::wstring& name, const std::wstring& base) {
  if (name.size() != base.size() + 1 + RANDOM_DIGITS + 4) return false;
  if (_wcsnicmp(name.c_str(), base.c_str(), base.size()) != 0 || name[base.size()] != L'.') return false;
  if (_wcsicmp(name.c_str() + name.size() - 4, L".tmp") != 0) return false;
  for (std::size_t i = base.size() + 1; i < name.size() - 4; ++i)
    if (!((name[i] >= L'0' && name[i] <= L'9') || (name[i] >= L'a' && name[i] <= L'f'))) return false;
  return true;
}

ULONGLONG as_number(const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// A save that was killed leaves its temporary file behind; later saves remove
// those older than a day (a younger one may be another copy's save under
// way). Nothing here can fail the save.
void remove_leftovers(const std::wstring& folder, const std::wstring& base) {
  WIN32_FIND_DATAW e;
  if (!may("opendir")) return;
  const HANDLE d = FindFirstFileW((folder + base + L".*.tmp").c_str(), &e);
  if (d == INVALID_HANDLE_VALUE) return;
  FILETIME now_time;
  GetSystemTimeAsFileTime(&now_time);
  const ULONGLONG now = as_number(now_time);
  do {
    if (!temporary_of(e.cFileName, base)) continue;
    if (e.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    if (now - as_number(e.ftLastWriteTime) > LEFTOVER_AGE && may("unlink leftover"))
      DeleteFileW((folder + e.cFileName).c_str());
  } while (FindNextFileW(d, &e));
  FindClose(d);
}

// stale: the file no longer gives what the merge was made from; nothing was written.
enum class outcome { done, failed, in_place, stale };
using still_fn = std::function<bool()>;

// The new contents in a temporary file of the same folder, flushed to the
// disk and moved over the old file in one step.
outcome replace(const found& f, const unsigned char* data, std::size_t length, const still_fn& unchanged) {
  const std::wstring folder = folder_of(f.path);
  const std::wstring base = f.path.substr(folder.size());
  remove_leftovers(folder, base);
  // The old file's hidden, system and archive marks go on to the new one.
  const DWORD kept = f.exists ? f.attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE)
                              : FILE_ATTRIBUTE_NORMAL;
  std::wstring temporary;
  handle h(INVALID_HANDLE_VALUE);
  for (int i = 0; !h.ok() && i < NAME_TRIES; ++i) {
    temporary = folder + base + L"." + random_part() + L".tmp";
    if (may("open temporary"))
      h.h = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, kept ? kept : FILE_ATTRIBUTE_NORMAL,
                        nullptr);
    if (!h.ok() && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  if (!h.ok()) {
    // A folder the player may not write, or a full disk: the old file can
    // still take the same number of bytes over its own.
    const DWORD e = GetLastError();
    return f.exists && (out_of_space() || e == ERROR_ACCESS_DENIED || e == ERROR_WRITE_PROTECT) ? outcome::in_place
                                                                                                : outcome::failed;
  }
  outcome result = write_all(h.h, data, length) && synced(h.h, true) ? outcome::done : outcome::failed;
  if (result == outcome::failed && f.exists && out_of_space()) result = outcome::in_place;
  if (result == outcome::done && !h.close()) result = outcome::failed;
  h.drop();
  if (result == outcome::done && !unchanged()) result = outcome::stale;
  if (result == outcome::done && (!may("rename") || !MoveFileExW(temporary.c_str(), f.path.c_str(),
                                                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))) {
    // A file another program holds open without sharing its deletion
    // cannot be replaced, but may still be written.
    const DWORD e = GetLastError();
    result =
        f.exists && (e == ERROR_SHARING_VIOLATION || e == ERROR_ACCESS_DENIED) ? outcome::in_place : outcome::failed;
  }
  if (result != outcome::done) {
    const DWORD e = GetLastError();
    DeleteFileW(temporary.c_str());
    SetLastError(e);
  }
  return result;
}

// Opens the file as it is and writes over it: the bytes from the start, then
// (for a file on a disk) the end cut after them, so a full disk cannot leave
// it emptier than the new contents.
bool rewrite(const found& f, const unsigned char* data, std::size_t length) {
  handle h(INVALID_HANDLE_VALUE);
  if (may("open"))
    h.h = CreateFileW(f.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      f.exists ? OPEN_EXISTING : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (!h.ok()) return false;
  const bool disk = GetFileType(h.h) == FILE_TYPE_DISK;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(length);
  bool ok = write_all(h.h, data, length);
  ok = ok && (!disk || (may("ftruncate") && SetFilePointerEx(h.h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h.h)));
  ok = ok && synced(h.h, disk);
  return ok && h.close();
}

// The write of update_file, to the file its links lead to. unchanged is
// asked right before the new bytes take the old ones' place.
outcome write_resolved(const found& f, const unsigned char* data, std::size_t length, const still_fn& unchanged) {
  if (f.folder) return outcome::failed;
  // A file the player made read-only stays as it is.
  if (f.exists && (!may("access") || (f.attributes & FILE_ATTRIBUTE_READONLY))) return outcome::failed;
  if ((!f.exists && !f.dangling) || (f.disk && f.links == 1)) {
    const outcome o = replace(f, data, length, unchanged);
    if (o != outcome::in_place) return o;
  }
  if (!unchanged()) return outcome::stale;
  return rewrite(f, data, length) ? outcome::done : outcome::failed;
}

// Reads what the handle gives; a pipe only what it holds now, so nothing waits.
bool read_handle(HANDLE h, unsigned char* data, std::size_t capacity, std::size_t& length) {
  length = 0;
  const DWORD type = GetFileType(h);
  if (type == FILE_TYPE_CHAR) return true;  // a device: nothing that is there at once
  while (length < capacity) {
    DWORD want = static_cast<DWORD>(capacity - length);
    if (type == FILE_TYPE_PIPE) {
      DWORD available = 0;
      if (!PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr)) return GetLastError() == ERROR_BROKEN_PIPE;
      if (available == 0) return true;
      want = std::min(want, available);
    }
    DWORD n = 0;
    if (!ReadFile(h, data + length, want, &n, nullptr)) return GetLastError() == ERROR_BROKEN_PIPE;
    if (n == 0) return true;
    length += n;
  }
  return true;
}
}  // namespace

bool read_file(const char* name, unsigned char* data, std::size_t capacity, std::size_t& length) {
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open.
  handle h(CreateFileW(widen(name).c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr));
  if (!h.ok()) return false;
  return read_handle(h.h, data, capacity, length);
}

namespace {
bool unchanged_files = false;
}

void keep_files_unchanged() { unchanged_files = true; }

namespace {
std::string reason(DWORD e);

// What a merge was made from: whether the file was read, and what it gave.
struct seen {
  std::wstring path;
  bool read = false;
  std::size_t length = 0;
  unsigned char bytes[SETTLED_MAX];
};

// Only a file on a disk keeps what another copy saved.
void look(const found& f, std::size_t length, seen& s) {
  s.path = f.path;
  s.read = f.exists && f.disk && !f.folder &&
           read_file(narrow(f.path).c_str(), s.bytes, std::min(length, sizeof s.bytes), s.length);
  if (!s.read) s.length = 0;
}

// Under the lock, right before the write: whether name still leads to the
// file that was read and it still gives the same bytes. Only a writer that
// took no lock can have come between; a check that cannot be made counts as
// a change, and the save reads and merges again.
bool still_seen(const char* name, std::size_t length, const seen& before, int lock) {
  if (!lock_still_current(lock) || !may("check")) return false;
  found f;
  if (!resolve(name, f) || f.path != before.path) return false;
  seen now;
  look(f, length, now);
  return now.read == before.read && now.length == before.length &&
         std::memcmp(now.bytes, before.bytes, now.length) == 0;
}

}  // namespace

// The file is read and written by its resolved path, so that a copy reaching
// it through a symbolic link and one reaching it directly take the same lock.
bool update_file(const char* name, unsigned char* data, std::size_t length, merge_fn merge, lock_wait wait) {
  if (unchanged_files) return false;
  found f;
  if (!resolve(name, f)) {
    tell_save_failure(wait, reason(GetLastError()));
    return false;
  }
  // Changed from the original: Never without the lock. While another copy
  // holds it, nothing is written.
  const int lock = lock_file(narrow(f.path), wait);
  if (lock == LOCK_BUSY) {
    tell_save_failure(wait, "another copy of the game is saving");
    return false;
  }
  const std::vector<unsigned char> own(data, data + length);
  outcome o = outcome::stale;
  DWORD error = 0;
  for (int i = 0; o == outcome::stale && i < MERGE_TRIES; ++i) {
    std::copy(own.begin(), own.end(), data);
    // Looked at again under the lock: another copy's save may have replaced
    // the file meanwhile.
    if (!resolve(name, f)) {
      o = outcome::failed;
      error = GetLastError();
      break;
    }
    seen before;
    look(f, length, before);
    merge(before.read ? before.bytes : nullptr, before.length, data);
    o = write_resolved(f, data, length, [&] { return still_seen(name, length, before, lock); });
    error = GetLastError();
  }
  const bool ok = unlock_file(lock, o == outcome::done) && o == outcome::done;
  if (!ok) tell_save_failure(wait, o == outcome::stale ? "the file kept changing" : reason(error));
  return ok;
}

// ---- The replays.

namespace {
// The system's message for a Windows error, without its line end.
std::string reason(DWORD e) {
  wchar_t* text = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, e, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring w = n != 0 && text != nullptr ? std::wstring(text, n) : L"";
  if (text != nullptr) LocalFree(text);
  while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n' || w.back() == L'.' || w.back() == L' ')) w.pop_back();
  return w.empty() ? "error " + std::to_string(e) : narrow(w);
}

bool is_folder(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());  // a link to a folder answers for the link
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return false;
  if (!(a & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
  handle h(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  return h.ok() && GetFileInformationByHandle(h.h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether the name is a symbolic link or a junction; the other reparse points
// (a cloud drive's placeholders, say) are the folders or files they stand for.
bool is_link(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());  // of the link itself
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  handle h(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  FILE_ATTRIBUTE_TAG_INFO tag{};
  // A reparse point of no known kind counts as a link.
  if (!h.ok() || !GetFileInformationByHandleEx(h.h, FileAttributeTagInfo, &tag, sizeof tag)) return true;
  constexpr DWORD LX_SYMLINK = 0xA000001D;  // IO_REPARSE_TAG_LX_SYMLINK: a POSIX link, as WSL and wine make
  return tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT ||
         tag.ReparseTag == LX_SYMLINK;
}
}  // namespace

// ---- The games log.

bool append_line(const char* name, const char* lock_name, const std::string& line, std::string& error, bool& busy,
                 lock_wait wait) {
  busy = false;
  if (unchanged_files) {
    error = "files are kept unchanged";
    return false;
  }
  const int lock = lock_file(lock_name, wait);
  if (lock == LOCK_BUSY) {
    // Nothing is written while another copy holds the lock.
    error = "another copy kept the lock";
    busy = true;
    return false;
  }
  bool ok = false;
  handle h(CreateFileW(widen(name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!h.ok()) {
    error = reason(GetLastError());
  } else if (GetFileType(h.h) != FILE_TYPE_DISK || !GetFileSizeEx(h.h, &size)) {
    error = "it is not a regular file";
  } else {
    std::string out = line;
    char last = '\n';
    DWORD got = 0;
    LARGE_INTEGER at{};
    at.QuadPart = size.QuadPart - 1;
    if (size.QuadPart > 0 && SetFilePointerEx(h.h, at, nullptr, FILE_BEGIN) && ReadFile(h.h, &last, 1, &got, nullptr) &&
        got == 1 && last != '\n')
      out.insert(0, "\n");
    ok = SetFilePointerEx(h.h, size, nullptr, FILE_BEGIN) &&
         write_all(h.h, reinterpret_cast<const unsigned char*>(out.data()), out.size()) && synced(h.h, true);
    if (!ok) {
      error = reason(GetLastError());
      if (!SetFilePointerEx(h.h, size, nullptr, FILE_BEGIN) || !SetEndOfFile(h.h))
        error += " (and a part of the line is left)";
    }
  }
  unlock_file(lock, ok);
  return ok;
}

bool make_folder(const char* name, std::string& error) {
  const std::wstring path = widen(name);
  if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    error = std::string("cannot make the folder ") + name + ": " + reason(GetLastError());
    return false;
  }
  if (is_link(path)) {
    error = std::string(name) + " is a symbolic link, not a folder of its own";
    return false;
  }
  if (!is_folder(path)) {
    error = std::string(name) + " is not a folder";
    return false;
  }
  return true;
}

bool write_new_file(const char* name, const std::string& data, bool& exists, std::string& error) {
  exists = false;
  const std::wstring path = widen(name);
  // CREATE_NEW refuses any name that is there, a link (even to nothing) included.
  handle h(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h.ok()) {
    const DWORD e = GetLastError();
    exists = e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS;
    error = std::string("cannot create ") + name + ": " + reason(e);
    return false;
  }
  const bool ok =
      write_all(h.h, reinterpret_cast<const unsigned char*>(data.data()), data.size()) && FlushFileBuffers(h.h);
  const DWORD write_error = GetLastError();
  if (!h.close() || !ok) {
    error = std::string("cannot write ") + name + ": " + reason(ok ? GetLastError() : write_error);
    DeleteFileW(path.c_str());
    return false;
  }
  return true;
}

bool list_folder(const char* name, std::vector<std::string>& names) {
  names.clear();
  if (is_link(widen(name))) return false;  // a link is not listed
  WIN32_FIND_DATAW e;
  const HANDLE d = FindFirstFileW((widen(name) + L"\\*").c_str(), &e);
  if (d == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND && is_folder(widen(name));
  do {
    const std::wstring n = e.cFileName;
    if (n != L"." && n != L"..") names.push_back(narrow(n));
  } while (FindNextFileW(d, &e));
  const bool ok = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(d);
  return ok;
}

bool remove_file(const char* name) { return DeleteFileW(widen(name).c_str()) != 0; }

bool read_whole_file(const char* name, std::string& data, std::size_t max, std::string& error) {
  data.clear();
  // Opening a pipe or a device does not wait; what it is decides before any read.
  handle h(CreateFileW(widen(name).c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.ok()) {
    error = reason(GetLastError());
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(h.h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h.h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = "not a regular file";
    return false;
  }
  const unsigned long long size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > max) {
    error = "larger than any replay";
    return false;
  }
  for (;;) {
    char buffer[65536];
    DWORD got = 0;
    if (!ReadFile(h.h, buffer, sizeof buffer, &got, nullptr)) {
      error = reason(GetLastError());
      return false;
    }
    if (got == 0) return true;
    data.append(buffer, got);
    if (data.size() > max) {
      error = "larger than any replay";
      return false;
    }
  }
}

}  // namespace pastolovina::platform
