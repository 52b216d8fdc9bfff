// SPDX-License-Identifier: MIT
// The headless runner's own rules: script errors, the end of the script, screenshots and the fallback font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "skript.h"

using testy::nacti;
using testy::spustcisty;

TEST(Headless, MalformedLinesStopWithTheirLineNumberAndStatusTwo) {
  const char* scripts[] = {
      "move 1\n",   "press up\n",          "key 256\n", "key\n",    "wait -3\n",
      "jump 1 2\n", "move 1 2\nnomouse\n", "shot\n",    "time x\n",
  };
  for (const char* s : scripts) {
    auto b = spustcisty(std::string("# comment\n\n") + s);
    EXPECT_EQ(b.status, 2) << s;
    // The faulty line is the last one of each script.
    std::string line = "line " + std::to_string(2 + std::count(s, s + std::strlen(s), '\n'));
    EXPECT_NE(b.err.find(line), std::string::npos) << s << b.err;
  }
}

TEST(Headless, ARunThatOutlivesItsScriptEndsWithStatusThree) {
  auto b = spustcisty("wait 100\n");
  EXPECT_EQ(b.status, 3);
  EXPECT_NE(b.err.find("script ended"), std::string::npos);
  EXPECT_EQ(b.out.find("A to je vse"), std::string::npos);  // no exit routine
}

TEST(Headless, SameScriptGivesTheSameScreenshots) {
  const std::string s = "move 300 200\nwait 30\nshot a.png\nmove 300 45\nshot b.png\n";
  auto one = spustcisty(s), two = spustcisty(s);
  EXPECT_EQ(testy::soubor(one.dir + "/a.png"), testy::soubor(two.dir + "/a.png"));
  EXPECT_EQ(testy::soubor(one.dir + "/b.png"), testy::soubor(two.dir + "/b.png"));
  EXPECT_TRUE(nacti(one.dir + "/b.png").ok());
}

TEST(Headless, WithoutTheStrokedFontTheMenuLabelsUseTheEightByEightFont) {
  auto b = spustcisty("nofont\nmove 10 10\nshot m.png\n");
  auto m = nacti(b.dir + "/m.png");
  ASSERT_TRUE(m.ok());
  // "Nova hra" in the 8 x 8 font at (210, 20): nothing below its 8 rows.
  int below = 0, inside = 0;
  for (int y = 21; y < 70; ++y)
    for (int x = 201; x < 400; ++x)
      if (m.at(x, y) != 8) (y < 28 && x < 210 + 64 ? inside : below)++;
  EXPECT_GT(inside, 20);
  EXPECT_EQ(below, 0);
}
