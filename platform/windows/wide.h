// SPDX-License-Identifier: MIT
// UTF-8 and UTF-16 paths on Windows: the program's names are UTF-8, Windows takes wide ones.
// Used by the Windows file service, its lock and the window build's folders.
#pragma once

#include <string>

namespace pastolovina::platform {

// A UTF-8 string as UTF-16 for the wide Windows calls; malformed bytes become U+FFFD.
std::wstring widen(const std::string& s);
// A UTF-16 string as UTF-8.
std::string narrow(const std::wstring& s);

}  // namespace pastolovina::platform
