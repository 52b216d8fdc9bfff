// SPDX-License-Identifier: MIT
// The soak's random numbers: a seed gives the same script on every machine and with every standard library.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>

namespace soak {

// Random numbers: xoshiro256** seeded through splitmix64, so a seed gives the same script on
// every machine and with every standard library.

struct los {
  std::uint64_t s[4];
  explicit los(std::uint64_t seed) {
    for (auto& v : s) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      v = z ^ (z >> 31);
    }
  }
  std::uint64_t operator()() {
    const std::uint64_t r = std::rotl(s[1] * 5, 7) * 9, t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = std::rotl(s[3], 45);
    return r;
  }
  // a to b, both included
  std::int64_t mezi(std::int64_t a, std::int64_t b) {
    return a + static_cast<std::int64_t>((*this)() % (static_cast<std::uint64_t>(b - a) + 1));
  }
  bool sance(int procent) { return mezi(0, 99) < procent; }
  // The index of one of the weights, chosen in proportion to it.
  int podle(std::initializer_list<int> vahy) {
    int soucet = 0;
    for (int v : vahy) soucet += v;
    int r = static_cast<int>(mezi(0, soucet - 1)), i = 0;
    for (int v : vahy) {
      if (r < v) return i;
      r -= v;
      ++i;
    }
    return i - 1;
  }
  // Mostly short waits, now and then up to three seconds.
  int cekani() {
    switch (podle({40, 40, 15, 5})) {
      case 0: return static_cast<int>(mezi(0, 20));
      case 1: return static_cast<int>(mezi(0, 200));
      case 2: return static_cast<int>(mezi(0, 1000));
      default: return static_cast<int>(mezi(0, 3000));
    }
  }
};

}  // namespace soak
