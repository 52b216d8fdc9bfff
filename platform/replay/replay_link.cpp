// SPDX-License-Identifier: MIT
// A replay's link: its text in raw deflate of fixed Huffman codes, matched through hash chains, in base64url.
#include "platform/replay/replay_link.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/picture/deflate.h"
#include "platform/replay/replay.h"
#include "platform/replay/replay_commands.h"

namespace pastolovina::platform {

namespace {

using deflate::MAX_MATCH;
using deflate::MIN_MATCH;
using deflate::WINDOW;
constexpr int CHAIN = 256;  // the earlier places of a hash looked at, at most
constexpr std::size_t HASH_BITS = 15;

std::size_t hash3(const std::string& s, std::size_t i) {
  const std::uint32_t v = static_cast<std::uint8_t>(s[i]) | static_cast<std::uint8_t>(s[i + 1]) << 8 |
                          static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[i + 2])) << 16;
  return (v * 2654435761u) >> (32 - HASH_BITS);
}

}  // namespace

std::vector<std::uint8_t> deflate_raw(const std::string& data) {
  std::vector<std::uint8_t> out;
  deflate::block_writer block(out);
  std::vector<std::int64_t> head(std::size_t{1} << HASH_BITS, -1), prev(WINDOW, -1);
  const std::size_t n = data.size();
  const auto insert = [&](std::size_t i) {
    if (i + MIN_MATCH > n) return;
    const std::size_t h = hash3(data, i);
    prev[i % WINDOW] = head[h];
    head[h] = static_cast<std::int64_t>(i);
  };
  for (std::size_t i = 0; i < n;) {
    std::size_t best = 0, distance = 0;
    if (i + MIN_MATCH <= n) {
      std::int64_t at = head[hash3(data, i)];
      for (int tries = 0; at >= 0 && i - static_cast<std::size_t>(at) <= WINDOW && tries < CHAIN; ++tries) {
        const std::size_t from = static_cast<std::size_t>(at);
        std::size_t length = 0;
        while (length < MAX_MATCH && i + length < n && data[from + length] == data[i + length]) ++length;
        if (length > best) best = length, distance = i - from;
        if (best == MAX_MATCH) break;
        const std::int64_t next = prev[from % WINDOW];
        if (next >= at) break;  // that slot now holds a later place
        at = next;
      }
    }
    if (best >= MIN_MATCH) {
      block.match(static_cast<int>(best), static_cast<int>(distance));
      for (std::size_t k = 0; k < best; ++k) insert(i + k);
      i += best;
    } else {
      block.literal(static_cast<std::uint8_t>(data[i]));
      insert(i);
      ++i;
    }
  }
  block.finish();
  return out;
}

std::string base64url(const std::vector<std::uint8_t>& bytes) {
  static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    const std::uint32_t v = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
    out += ALPHABET[v >> 18 & 63];
    out += ALPHABET[v >> 12 & 63];
    if (left > 1) out += ALPHABET[v >> 6 & 63];
    if (left > 2) out += ALPHABET[v & 63];
  }
  return out;
}

std::string replay_link(const std::string& base, const std::string& replay_text) {
  return base + LINK_FRAGMENT + base64url(deflate_raw(replay_text));
}

bool link_base_ok(const std::string& base) {
  if (base.rfind("http://", 0) != 0 && base.rfind("https://", 0) != 0) return false;
  if (base.size() > 2000) return false;
  for (const unsigned char c : base)
    if (c <= 0x20 || c >= 0x7F || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`')
      return false;
  return true;
}

int replay_link_command(const char* program, const char* path, const char* base) {
  const std::string address = base ? base : LINK_BASE;
  if (!link_base_ok(address)) {
    std::fprintf(stderr, "%s: '%s' is not an http or https address without a fragment\n", program,
                 printable(address.c_str()).c_str());
    return 2;
  }
  static replay r;
  std::string error;
  if (!load_replay_file(path, r, error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 2;
  }
  // The text as this version writes it: the same game in the fewest bytes.
  const std::string link = replay_link(address, write_replay(r)) + "\n";
  if (link.size() > LINK_MAX_CHARS) {
    std::fprintf(stderr, "%s: %s: the game is too long for a link the page opens\n", program, printable(path).c_str());
    return 2;
  }
  std::fwrite(link.data(), 1, link.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace pastolovina::platform
