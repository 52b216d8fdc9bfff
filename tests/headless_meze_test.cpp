// SPDX-License-Identifier: MIT
// The runner's numbers: malformed and out-of-range lines are refused, and extreme times keep the game's clocks right.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "game_skript.h"

using namespace testy;

namespace {
// Runs the script with the runner built with the undefined-behaviour sanitizer.
beh spustubsan(const std::string& script) {
  const std::string dir = novyadresar();
  zapis(dir + "/script.txt", script);
  const std::string cmd = "cd '" + dir + "' && '" UBSAN_BINARY "' script.txt > stdout.txt 2> stderr.txt";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, soubor(dir + "/stdout.txt"), soubor(dir + "/stderr.txt"), dir};
}

// Virtual time moves 0.1 ms per mouse read while the program polls, but a key
// wait goes straight to the next line: long waits are spent at the prompt of
// a missing settings file, and a key then starts the menu.
const std::string PROMPT_KEY = "key 32\n";

// The game's time read-out, as pixels.
std::string readout(const snimek& s) {
  std::string px;
  for (int y = 0; y <= 20; ++y)
    for (int x = 400; x < 640; ++x) px += static_cast<char>(s.at(x, y));
  return px;
}

// 18.2 ticks a second: the virtual millisecond at which the tick count reaches 2^31 and 2^32.
constexpr long long TICK31_MS = (2147483648LL * 10000000 / 182) / 1000;
constexpr long long TICK32_MS = (4294967296LL * 10000000 / 182) / 1000;
}  // namespace

TEST(HeadlessLimits, MalformedOrUnrepresentableLinesStopBeforeAnythingRuns) {
  const char* lines[] = {
      "key 13 x",
      "key 13x",
      "key 13 1.5",
      "key +13",
      "key 0x0d",
      "key 13 -1",
      "key 256 1",
      "time -1",
      "time 9223372036854775808",
      "time 1e9",
      "time 5 6",
      "time +5",
      "time",
      "wait 1000000000001",
      "wait 99999999999999999999",
      "wait 1.5",
      "wait 5 ms",
      "wait -0x1",
      "wait",
      "move 1 2 3",
      "move 1x 2",
      "move 2147483648 0",
      "move 0 -2147483649",
      "move 1.0 2",
      "press left right",
      "release",
      "close now",
      "nofont x",
      "nomouse 1",
      "shot a b",
  };
  for (const char* l : lines) {
    // The faulty line comes third, after a comment and a blank line.
    auto b = spust(std::string("# comment\n\n") + l + "\nclose\n");
    EXPECT_EQ(b.status, 2) << l;
    EXPECT_NE(b.err.find("line 3:"), std::string::npos) << l << ": " << b.err;
    EXPECT_EQ(b.out, "") << l;  // nothing ran
  }
}

TEST(HeadlessLimits, TheExtremesOfEveryNumberAreAccepted) {
  const char* lines[] = {
      "time 0",     "time 9223372036854775807",    "time 5294967296", "wait 1000000000000", "wait 0", "key 0 255",
      "key 65\t66", "move -2147483648 2147483647", "move -5 700",
  };
  for (const char* l : lines) {
    auto b = spust(std::string(l) + "\nclose\n");
    EXPECT_EQ(b.status, 0) << l << ": " << b.err;
    EXPECT_NE(b.out.find("A to je vse pratele ..."), std::string::npos) << l;
  }
}

TEST(HeadlessLimits, AScriptMayNotRunLongerThanTheRunnerCounts) {
  // A thousand of the longest waits reach the limit of 10^15 ms; a line after them passes it.
  std::string s;
  for (int i = 0; i < 999; ++i) s += "wait 1000000000000\n";
  EXPECT_EQ(spust(s + "close\n").status, 0);
  auto b = spust(s + "wait 1000000000000\nwait 1\nclose\n");
  EXPECT_EQ(b.status, 2);
  EXPECT_NE(b.err.find("line 1001:"), std::string::npos) << b.err;
}

TEST(HeadlessLimits, TheGameClockCountsAcrossEveryWrapOfTheTimer) {
  // The same game, started at virtual times where the 18.2 Hz tick count
  // passes 2^31 or 2^32 during it, or long after: the read-out is the same.
  auto at = [](long long wait_ms) {
    return spust("wait " + std::to_string(wait_ms) + "\n" + PROMPT_KEY + dohry() +
                 "wait 2500\nshot a.png\nwait 3000\nshot b.png\n" + klik(KONECX, KONECY) + klik(DOMENUX, DIALOGY) +
                 klik(MENUKONECX, MENUKONECY));
  };
  auto ref = at(0);
  ASSERT_EQ(ref.status, 0) << ref.err;
  const auto ra = readout(nacti(ref.dir + "/a.png")), rb = readout(nacti(ref.dir + "/b.png"));
  ASSERT_NE(ra, rb);
  for (long long w : {TICK31_MS - 4000, TICK32_MS - 4000, TICK32_MS * 3, 1000000000000LL}) {
    auto b = at(w);
    EXPECT_EQ(b.status, 0) << w << b.err;
    EXPECT_TRUE(readout(nacti(b.dir + "/a.png")) == ra) << w;
    EXPECT_TRUE(readout(nacti(b.dir + "/b.png")) == rb) << w;
  }
}

TEST(HeadlessLimits, CalendarTimesPast2038AndHugeWaitsAreWellDefined) {
  const std::string game = dohry() + klik(320, 240) + "wait 3000\n" + klik(KONECX, KONECY) + klik(ZNOVUX, DIALOGY) +
                           "wait 1500\n" + klik(KONECX, KONECY) + klik(DOMENUX, DIALOGY) + "close\n";
  const std::string scripts[] = {
      "time 2147483647\n" + PROMPT_KEY + game,
      "time 4294967295\n" + PROMPT_KEY + game,
      "time 9223372036854775807\n" + PROMPT_KEY + game,
      "time 9223372036854775807\nwait 1000000000000\n" + PROMPT_KEY + game,
      "wait 1000000000000\nwait 1000000000000\n" + PROMPT_KEY + game,
      "wait " + std::to_string(TICK31_MS - 2000) + "\n" + PROMPT_KEY + game,
  };
  for (const auto& s : scripts) {
    auto b = spustubsan(s);
    EXPECT_EQ(b.status, 0) << s.substr(0, 40) << b.err;
    EXPECT_EQ(b.err.find("runtime error"), std::string::npos) << s.substr(0, 40) << b.err;
  }
}
