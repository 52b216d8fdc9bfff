// SPDX-License-Identifier: MIT
// A replay's link: its text in raw deflate of fixed Huffman codes, matched through hash chains, in base64url.
#include "platform/replay/replay_link.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/replay/replay.h"
#include "platform/replay/replay_commands.h"

namespace pastolovina::platform {

namespace {

constexpr std::size_t WINDOW = 32768;  // the farthest back a match may reach
constexpr std::size_t MIN_MATCH = 3, MAX_MATCH = 258;
constexpr int CHAIN = 256;  // the earlier places of a hash looked at, at most
constexpr std::size_t HASH_BITS = 15;

// RFC 1951, 3.2.5: the lengths and distances each code stands for, and their extra bits.
constexpr std::array<int, 29> LENGTH_BASE{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LENGTH_EXTRA{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DISTANCE_BASE{1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                            33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DISTANCE_EXTRA{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Deflate's bit order: bytes fill from their lowest bit; numbers go lowest
// bit first, Huffman codes highest bit first.
struct bits {
  std::vector<std::uint8_t>& out;
  std::uint32_t byte = 0;
  int used = 0;
  void bit(std::uint32_t b) {
    byte |= b << used;
    if (++used == 8) flush();
  }
  void number(std::uint32_t value, int n) {
    for (int i = 0; i < n; ++i) bit(value >> i & 1);
  }
  void code(std::uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i) bit(value >> i & 1);
  }
  void flush() {
    if (used > 0) out.push_back(static_cast<std::uint8_t>(byte));
    byte = 0, used = 0;
  }
};

// A literal byte (0..255), the end of the block (256) or a length code (257..285).
void symbol(bits& b, int s) {
  if (s < 144)
    b.code(0x30 + s, 8);
  else if (s < 256)
    b.code(0x190 + s - 144, 9);
  else if (s < 280)
    b.code(s - 256, 7);
  else
    b.code(0xC0 + s - 280, 8);
}

void match(bits& b, int length, int distance) {
  int l = LENGTH_BASE.size() - 1;
  while (LENGTH_BASE[l] > length) --l;
  symbol(b, 257 + l);
  b.number(length - LENGTH_BASE[l], LENGTH_EXTRA[l]);
  int d = DISTANCE_BASE.size() - 1;
  while (DISTANCE_BASE[d] > distance) --d;
  b.code(d, 5);
  b.number(distance - DISTANCE_BASE[d], DISTANCE_EXTRA[d]);
}

std::size_t hash3(const std::string& s, std::size_t i) {
  const std::uint32_t v = static_cast<std::uint8_t>(s[i]) | static_cast<std::uint8_t>(s[i + 1]) << 8 |
                          static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[i + 2])) << 16;
  return (v * 2654435761u) >> (32 - HASH_BITS);
}

}  // namespace

std::vector<std::uint8_t> deflate_raw(const std::string& data) {
  std::vector<std::uint8_t> out;
  bits b{out};
  b.number(1, 1);  // the last block
  b.number(1, 2);  // fixed Huffman codes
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
      match(b, static_cast<int>(best), static_cast<int>(distance));
      for (std::size_t k = 0; k < best; ++k) insert(i + k);
      i += best;
    } else {
      symbol(b, static_cast<std::uint8_t>(data[i]));
      insert(i);
      ++i;
    }
  }
  symbol(b, 256);
  b.flush();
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
