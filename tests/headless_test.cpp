// SPDX-License-Identifier: MIT
// The headless runner's own rules: script errors, the end of the script, screenshots, the fallback font, its
// help and its text output on a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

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

TEST(Headless, HelpPrintsTheUsageOnStandardOutput) {
  const std::string dir = testy::novyadresar();
  const int status = std::system(("'" HEADLESS_BINARY "' --help > '" + dir + "/out' 2> '" + dir + "/err'").c_str());
  EXPECT_EQ(status, 0);
  const std::string out = testy::soubor(dir + "/out");
  EXPECT_EQ(out.rfind("Usage: pastolovina-headless [--record] SCRIPT\n", 0), 0u) << out;
  EXPECT_NE(out.find("--replay FILE"), std::string::npos) << out;
  EXPECT_EQ(testy::soubor(dir + "/err"), "");
}

// The runner's standard output on a terminal: what the terminal was given.
// The slave side stays open here until the runner has ended, so the little
// it writes waits in the terminal's buffer and is read at once after.
std::string on_a_terminal(const std::string& dir) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no terminal";
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) return "no terminal";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    dup2(slave, 1);
    execl(HEADLESS_BINARY, HEADLESS_BINARY, "script.txt", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(slave);
  fcntl(master, F_SETFL, O_NONBLOCK);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  close(master);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "status " + std::to_string(status);
}

TEST(Headless, OnATerminalTheFarewellEndsItsLine) {
  const std::string script = testy::klik(300, 445);  // the menu's "Konec"
  const testy::beh file = spustcisty(script);
  ASSERT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(file.out, "Loading ...\fSaving ...\fA to je vse pratele ...");  // as the original wrote it
  const std::string dir = testy::novyadresar();
  testy::zapis(dir + "/last.cfg", "");
  testy::zapis(dir + "/script.txt", script);
  const std::string tty = on_a_terminal(dir);
  // The terminal turns the line end into a carriage return and a line feed.
  EXPECT_EQ(tty, "Loading ...\fSaving ...\fA to je vse pratele ...\r\n");
}
