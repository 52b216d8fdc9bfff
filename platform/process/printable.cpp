// SPDX-License-Identifier: MIT
// Printable text: control bytes and malformed UTF-8 written as \xNN, so no terminal acts on them.
#include "platform/process/printable.h"

#include <cstdio>

namespace pastolovina::platform {

namespace {

// The length of the well-formed UTF-8 sequence of a printable character at
// s[i] (above U+009F, no surrogate, no overlong form), or 0.
std::size_t printable_sequence(const std::string& s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = at(i);
  std::size_t n = 0;
  unsigned long code = 0, least = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    n = 2, code = lead & 0x1Fu, least = 0xA0;
  else if (lead >= 0xE0 && lead <= 0xEF)
    n = 3, code = lead & 0x0Fu, least = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4)
    n = 4, code = lead & 0x07u, least = 0x10000;
  else
    return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((at(i + k) & 0xC0u) != 0x80u) return 0;
    code = code << 6 | (at(i + k) & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string printable(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char ch = static_cast<unsigned char>(s[i]);
    if (ch >= 0x20 && ch < 0x7F) {
      out += static_cast<char>(ch);
      ++i;
      continue;
    }
    if (const std::size_t n = ch >= 0x80 ? printable_sequence(s, i) : 0) {
      out.append(s, i, n);
      i += n;
      continue;
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", ch);
    out += hex;
    ++i;
  }
  return out;
}

std::string printable(const char* s) { return printable(std::string(s ? s : "")); }

}  // namespace pastolovina::platform
