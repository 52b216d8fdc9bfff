// SPDX-License-Identifier: MIT
// One deflate block with the fixed Huffman codes (RFC 1951), written bit by bit: the compression of the
// screenshots' PNG (png_picture.cpp) and of the replays' links (replay_link.cpp), each finding its own matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pastolovina::platform::deflate {

constexpr std::size_t WINDOW = 32768;  // the farthest back a match may reach
constexpr std::size_t MIN_MATCH = 3, MAX_MATCH = 258;

// Appends to out in deflate's bit order: bytes fill from their lowest bit;
// numbers go lowest bit first, Huffman codes highest bit first.
class block_writer {
 public:
  // Starts the block, the last of its stream, with the fixed codes.
  explicit block_writer(std::vector<std::uint8_t>& out);
  // A literal byte.
  void literal(std::uint8_t byte) { symbol(byte); }
  // length bytes (MIN_MATCH..MAX_MATCH) as those distance (1..WINDOW) back.
  void match(int length, int distance);
  // Ends the block and its last byte.
  void finish();

 private:
  void symbol(int s);
  void number(std::uint32_t value, int bits);
  void code(std::uint32_t value, int bits);
  void bit(std::uint32_t b);
  std::vector<std::uint8_t>& out_;
  std::uint8_t byte_ = 0;
  int used_ = 0;
};

}  // namespace pastolovina::platform::deflate
