// SPDX-License-Identifier: MIT
// The player's own folders: the base folders of the desktop's rules, and making them on first use.
#include "folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace pastolovina::sdl {

namespace {
const char* absolute(const char* path) { return path && path[0] == '/' ? path : nullptr; }
}  // namespace

std::string base_folder(const char* variable, const char* fallback) {
  if (const char* set = absolute(std::getenv(variable))) return set;
  const char* home = absolute(std::getenv("HOME"));
  if (!home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? absolute(pw->pw_dir) : nullptr;
  }
  return home ? std::string(home) + "/" + fallback : "";
}

bool make_folders(const std::string& dir) {
  for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    // A folder that is there already may still refuse mkdir (EACCES, EROFS
    // above a read-only mount): only what is not a folder counts as failed.
    if (mkdir(part.c_str(), 0700) != 0) {
      const int error = errno;
      struct stat st {};
      if (stat(part.c_str(), &st) != 0) {
        errno = error;
        return false;
      }
      if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;  // a file in the folder's place
        return false;
      }
    }
    if (slash == std::string::npos) return true;
  }
}

}  // namespace pastolovina::sdl
