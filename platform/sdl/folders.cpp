// SPDX-License-Identifier: MIT
// The player's own folders on POSIX: the base folders of the desktop's rules, making them on first use, and
// replacing a file in them.
#include "folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace pastolovina::sdl {

namespace {
const char* absolute(const char* path) { return path && path[0] == '/' ? path : nullptr; }

// $variable when it holds an absolute path (a relative one is not valid and is
// ignored), otherwise the home folder followed by /fallback; "" when there is
// no home to go by.
std::string base_folder(const char* variable, const char* fallback) {
  if (const char* set = absolute(std::getenv(variable))) return set;
  const char* home = absolute(std::getenv("HOME"));
  if (!home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? absolute(pw->pw_dir) : nullptr;
  }
  return home ? std::string(home) + "/" + fallback : "";
}

constexpr const char* FOLDER = "/pastolovina";

std::string within(const std::string& base) { return base.empty() ? "" : base + FOLDER; }
}  // namespace

const char* const DATA_FOLDER_HELP = "$XDG_DATA_HOME/pastolovina (by default\n"
                                     "                 ~/.local/share/pastolovina), made on first use; the desktop\n"
                                     "                 entry starts the game this way";

std::string data_folder() { return within(base_folder("XDG_DATA_HOME", ".local/share")); }
std::string config_folder() { return within(base_folder("XDG_CONFIG_HOME", ".config")); }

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

bool enter_folder(const std::string& dir) { return make_folders(dir) && chdir(dir.c_str()) == 0; }

bool replace_file(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace pastolovina::sdl
