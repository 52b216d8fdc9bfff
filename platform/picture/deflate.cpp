// SPDX-License-Identifier: MIT
// One deflate block with the fixed Huffman codes: its symbols, lengths and distances as bits.
#include "platform/picture/deflate.h"

#include <array>

namespace pastolovina::platform::deflate {

namespace {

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
constexpr int END_OF_BLOCK = 256;

}  // namespace

block_writer::block_writer(std::vector<std::uint8_t>& out) : out_(out) {
  number(1, 1);  // the last block
  number(1, 2);  // fixed Huffman codes
}

void block_writer::match(int length, int distance) {
  int l = LENGTH_BASE.size() - 1;
  while (LENGTH_BASE[l] > length) --l;
  symbol(257 + l);
  number(length - LENGTH_BASE[l], LENGTH_EXTRA[l]);
  int d = DISTANCE_BASE.size() - 1;
  while (DISTANCE_BASE[d] > distance) --d;
  code(d, 5);
  number(distance - DISTANCE_BASE[d], DISTANCE_EXTRA[d]);
}

void block_writer::finish() {
  symbol(END_OF_BLOCK);
  if (used_ > 0) out_.push_back(byte_);
  byte_ = 0;
  used_ = 0;
}

// A literal byte (0..255), the end of the block (256) or a length code (257..285), RFC 1951, 3.2.6.
void block_writer::symbol(int s) {
  if (s < 144)
    code(0x30 + s, 8);
  else if (s < 256)
    code(0x190 + s - 144, 9);
  else if (s < 280)
    code(s - 256, 7);
  else
    code(0xC0 + s - 280, 8);
}

void block_writer::number(std::uint32_t value, int bits) {
  for (int i = 0; i < bits; ++i) bit(value >> i & 1);
}

void block_writer::code(std::uint32_t value, int bits) {
  for (int i = bits - 1; i >= 0; --i) bit(value >> i & 1);
}

void block_writer::bit(std::uint32_t b) {
  byte_ = static_cast<std::uint8_t>(byte_ | b << used_);
  if (++used_ == 8) {
    out_.push_back(byte_);
    byte_ = 0;
    used_ = 0;
  }
}

}  // namespace pastolovina::platform::deflate
