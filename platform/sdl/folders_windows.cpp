// SPDX-License-Identifier: MIT
// The player's own folder on Windows: %APPDATA%\Pastolovina, for last.cfg (--user-folder) and window.conf alike,
// and replacing a file in it.
#include <windows.h>
#include <shlobj.h>

#include <cerrno>

#include "folders.h"
#include "platform/windows/wide.h"

namespace pastolovina::sdl {

namespace {
// The roaming application data folder of the user, as the shell knows it.
std::string app_data() {
  PWSTR path = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path) == S_OK)
    folder = platform::narrow(path);
  CoTaskMemFree(path);
  return folder;
}

std::string within(const std::string& base) { return base.empty() ? "" : base + "\\Pastolovina"; }

int errno_of(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_DISK_FULL: return ENOSPC;
    default: return EIO;
  }
}
}  // namespace

const char* const DATA_FOLDER_HELP = "%APPDATA%\\Pastolovina, made on first use;\n"
                                     "                 the Start-menu shortcut starts the game this way";

std::string data_folder() { return within(app_data()); }
std::string config_folder() { return within(app_data()); }

bool make_folders(const std::string& dir) {
  const std::wstring path = platform::widen(dir);
  // Past the drive ("C:\") or the server and share ("\\server\share\").
  std::size_t from = path.rfind(L"\\\\", 0) == 0 ? path.find(L'\\', path.find(L'\\', 2) + 1) : path.find(L'\\');
  for (std::size_t slash = from == std::wstring::npos ? from : path.find_first_of(L"\\/", from + 1);;
       slash = path.find_first_of(L"\\/", slash + 1)) {
    const std::wstring part = path.substr(0, slash);
    // A folder that is there already refuses to be made: only what is not a
    // folder counts as failed.
    if (!CreateDirectoryW(part.c_str(), nullptr)) {
      const DWORD error = GetLastError();
      const DWORD attributes = GetFileAttributesW(part.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) {
        errno = errno_of(error);
        return false;
      }
      if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;  // a file in the folder's place
        return false;
      }
    }
    if (slash == std::wstring::npos) return true;
  }
}

bool enter_folder(const std::string& dir) {
  if (!make_folders(dir)) return false;
  if (SetCurrentDirectoryW(platform::widen(dir).c_str())) return true;
  errno = errno_of(GetLastError());
  return false;
}

bool replace_file(const std::string& from, const std::string& to) {
  if (MoveFileExW(platform::widen(from).c_str(), platform::widen(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  errno = errno_of(GetLastError());
  return false;
}

}  // namespace pastolovina::sdl
