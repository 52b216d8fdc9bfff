// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes at all as a replay file are refused or read whole; what is read
// writes back to the same text, and its statistics and RAWVF export come out without fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/rawvf.h"
#include "platform/replay.h"
#include "platform/replay_stats.h"

extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

namespace {
[[noreturn]] void chyba(std::size_t size, const char* co) {
  std::fprintf(stderr, "replay of %zu bytes: %s\n", size, co);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pastolovina::platform;
  static replay r, znovu;
  std::string duvod;
  if (!read_replay(reinterpret_cast<const char*>(data), size, r, duvod)) {
    if (duvod.empty() || duvod.find('\n') != std::string::npos) chyba(size, "a refusal without one line of reason");
    return 0;
  }
  const std::string text = write_replay(r);
  if (!read_replay(text.data(), text.size(), znovu, duvod)) chyba(size, "its own text is refused");
  if (write_replay(znovu) != text) chyba(size, "its text reads back otherwise");
  for (std::size_t i = 1; i < r.events.size(); ++i)
    if (r.events[i].at <= r.events[i - 1].at || r.events[i].ms < r.events[i - 1].ms) chyba(size, "events out of order");
  const game_summary s = summarize(r);
  if (s.solved_bbbv < 0 || s.solved_bbbv > s.bbbv || s.end_event > r.events.size()) chyba(size, "statistics out of range");
  if (export_rawvf(r).empty() || replay_info(r).empty()) chyba(size, "no text");
  return 0;
}
