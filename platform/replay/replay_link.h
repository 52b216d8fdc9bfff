// SPDX-License-Identifier: MIT
// A replay as one link to the page: the file's text compressed as raw deflate and written
// in base64url after "#replay=". Called by --replay-link, the benchmark and the tests; the
// page makes and opens the same links with the browser's CompressionStream (share.js).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pastolovina::platform {

// What follows the page's address in a shared link.
constexpr const char* LINK_FRAGMENT = "#replay=";
// The address --replay-link puts in front without one given: the page as the README serves it.
constexpr const char* LINK_BASE = "http://localhost:8000/";
// The longest link the page opens: more than any browser keeps in its address bar.
constexpr std::size_t LINK_MAX_CHARS = 2u << 20;

// The data as one raw deflate stream (RFC 1951) of fixed Huffman codes.
std::vector<std::uint8_t> deflate_raw(const std::string& data);
// The base64url text of the bytes (RFC 4648, 5), without padding.
std::string base64url(const std::vector<std::uint8_t>& bytes);

// The link to the page at base that plays the replay of this text.
std::string replay_link(const std::string& base, const std::string& replay_text);
// Whether base may begin a link: an http or https address of printable
// characters without spaces, quotes or a fragment of its own.
bool link_base_ok(const std::string& base);

// --replay-link FILE [BASE-URL]: prints the link of a replay file. Returns
// the exit status: 0, 2 when the file is refused or the address is not one.
int replay_link_command(const char* program, const char* path, const char* base);

}  // namespace pastolovina::platform
