// SPDX-License-Identifier: MIT
// UTF-8 and UTF-16 paths on Windows, converted by the system.
#include "wide.h"

#include <windows.h>

namespace pastolovina::platform {

std::wstring widen(const std::string& s) {
  // The system call rejects a length of zero, so an empty string is answered here.
  if (s.empty()) return {};
  // A null buffer of size 0 makes this call only count the UTF-16 units; with an explicit length,
  // no terminator is included.
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string narrow(const std::wstring& w) {
  if (w.empty()) return {};
  // For UTF-8 the last two arguments, default character and its flag, must be null or the call
  // fails. One unit, U+010D, counts as two bytes here.
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

}  // namespace pastolovina::platform
