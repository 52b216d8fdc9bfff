// SPDX-License-Identifier: MIT
// The PC code page the texts, the 8 x 8 font and the typed keys use.
#pragma once

namespace pastolovina::platform {

// The Unicode character each code stands for.
extern const char32_t cp852_unicode[256];
// The printable code (32..255) of a typed character, or -1 when it has none.
int cp852_from_unicode(char32_t c);

}  // namespace pastolovina::platform
