// SPDX-License-Identifier: MIT
// The tick arithmetic, key queue and poll news the window and browser back ends share.
#include "platform/backend_input.h"

#include <deque>

#include "platform/graphics.h"
#include "platform/mouse_driver.h"

namespace pastolovina::platform {

namespace {

// 18.2 ticks a second, as a fraction: 182 ticks every 10 seconds.
constexpr nanoseconds TICKS_PER_10S = 182;
constexpr nanoseconds TEN_SECONDS = 10'000'000'000;

// Like the PC's keyboard buffer, keys typed while nobody reads them are kept
// only up to a limit.
constexpr std::size_t KEY_QUEUE_MAX = 32;
std::deque<int> keys;

std::uint64_t seen_picture = 0;
std::uint64_t seen_pointer = 0;

}  // namespace

// Split so that no product overflows.
std::int64_t ticks_passed(nanoseconds t) {
  return t / TEN_SECONDS * TICKS_PER_10S + t % TEN_SECONDS * TICKS_PER_10S / TEN_SECONDS;
}

nanoseconds tick_starts(std::int64_t k) {
  return k / TICKS_PER_10S * TEN_SECONDS + (k % TICKS_PER_10S * TEN_SECONDS + TICKS_PER_10S - 1) / TICKS_PER_10S;
}

void queue_keys(std::initializer_list<int> codes) {
  if (keys.size() + codes.size() > KEY_QUEUE_MAX) return;
  keys.insert(keys.end(), codes);
}

bool key_waiting() { return !keys.empty(); }

bool pop_key(int& code) {
  if (keys.empty()) return false;
  code = keys.front();
  keys.pop_front();
  return true;
}

void forget_keys() { keys.clear(); }

bool picture_or_pointer_changed() {
  const std::uint64_t picture = picture_version();
  const std::uint64_t pointer = mouse_driver::pointer_version();
  const bool changed = picture != seen_picture || pointer != seen_pointer;
  seen_picture = picture;
  seen_pointer = pointer;
  return changed;
}

}  // namespace pastolovina::platform
