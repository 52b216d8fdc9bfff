// SPDX-License-Identifier: MIT
// Window back end on Windows: a second copy of the program started with arguments of its own, quoted as the C run-time reads them.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/windows/wide.h"
#include "services.h"

namespace pastolovina::sdl {

namespace {

// One argument as CommandLineToArgvW and the C run-time split it again:
// quoted, its quotes escaped, the backslashes before them doubled.
std::wstring quoted(const std::wstring& a) {
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (const wchar_t c : a) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}

}  // namespace

bool start_copy(const std::vector<std::string>& arguments, std::string& error) {
  wchar_t self[32768];
  const DWORD n = GetModuleFileNameW(nullptr, self, 32768);
  if (n == 0 || n >= 32768) {
    error = "the program's own file is not known";
    return false;
  }
  std::wstring line = quoted(std::wstring(self, n));
  for (const std::string& a : arguments) line += L" " + quoted(platform::widen(a));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    error = "CreateProcess failed, error " + std::to_string(GetLastError());
    return false;
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

}  // namespace pastolovina::sdl
