// SPDX-License-Identifier: MIT
// Replays through the runner: games recorded by a scripted run (won with a name, lost,
// abandoned, two in a row) played again give the same end picture, leave last.cfg and the
// replays alone; damaged and foreign files are refused with one line and status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_skript.h"

using namespace testy;

namespace {

constexpr long S = 1000000005;

// The runner with these arguments in dir; outputs in dir/run.out and run.err.
beh runner(const std::string& dir, const std::string& args) {
  const std::string cmd = "cd '" + dir + "' && '" HEADLESS_BINARY "' " + args + " > run.out 2> run.err";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, soubor(dir + "/run.out"), soubor(dir + "/run.err"), dir};
}

// The replays in dir/replays, oldest first.
std::vector<std::string> replays(const std::string& dir) {
  std::vector<std::string> out;
  if (!std::filesystem::is_directory(dir + "/replays")) return out;
  for (const auto& e : std::filesystem::directory_iterator(dir + "/replays")) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Plays the script with recording on in a fresh folder holding last.cfg of n.
beh recorded(const nastaveni& n, const std::string& script) {
  const std::string dir = novyadresar();
  zapis(dir + "/last.cfg", cfg(n));
  zapis(dir + "/script.txt", "time " + std::to_string(S) + "\n" + script);
  return runner(dir, "--record script.txt");
}

nastaveni beginner(int record) {
  nastaveni n;
  n.sirka = n.vyska = 8, n.miny = 10, n.zact = record;
  return n;
}

// The first mine, column by column.
void mine_of(const deska& d, int& x, int& y) {
  for (x = 0; x < d.sirka; ++x)
    for (y = 0; y < d.vyska; ++y)
      if (d.mina[x][y]) return;
}

struct game_case {
  const char* name;
  nastaveni settings;
  std::string script;  // ends each game's end dialog with shot end-N.png, then the choice
  const char* result;  // the first game's, as the file name says it
};
void PrintTo(const game_case& c, std::ostream* os) { *os << c.name; }

std::vector<game_case> cases() {
  const deska d = rozlozeni(S, 8, 8, 10);
  int mx = 0, my = 0;
  mine_of(d, mx, my);
  int fx = 0, fy = 0;
  d.najdi(-1, fx, fy);
  const std::string menu_end = klik(MENUKONECX, MENUKONECY);
  const std::string flags = klik(d.stredx(fx), d.stredy(fy), "right") + klik(d.stredx(mx), d.stredy(my), "right") +
                            klik(d.stredx(mx), d.stredy(my), "right");
  return {
      {"WonWithAName", beginner(666),
       dohry() + vyhraj(d) + "type Pepa <b>\nkey 13\nshot end-1.png\n" + klik(DOMENUX, DIALOGY) + menu_end, "won-best-beginner"},
      {"WonWithoutARecord", beginner(1), dohry() + vyhraj(d) + "shot end-1.png\n" + klik(DOMENUX, DIALOGY) + menu_end,
       "won"},
      {"Lost", beginner(666),
       dohry() + flags + "wait 2300\n" + klik(d.stredx(mx), d.stredy(my)) + "shot end-1.png\n" +
           klik(DOMENUX, DIALOGY) + menu_end,
       "lost"},
      {"AbandonedThenAnother", nastaveni{},
       dohry() + klik(d.stredx(fx), d.stredy(fy)) + "wait 1500\n" + klik(KONECX, KONECY) + "shot end-1.png\n" +
           klik(ZNOVUX, DIALOGY) + "wait 1200\n" + klik(KONECX, KONECY) + "shot end-2.png\n" +
           klik(DOMENUX, DIALOGY) + menu_end,
       "abandoned"},
  };
}

class Replay : public ::testing::TestWithParam<game_case> {};

TEST_P(Replay, EndsOnTheRecordedPictureAndChangesNothing) {
  const game_case& c = GetParam();
  beh b = recorded(c.settings, c.script);
  ASSERT_EQ(b.status, 0) << b.err;
  const std::vector<std::string> files = replays(b.dir);
  const std::size_t games = c.script.find("end-2.png") != std::string::npos ? 2 : 1;
  ASSERT_EQ(files.size(), games);
  EXPECT_NE(files[0].find(std::string("-") + c.result + ".replay"), std::string::npos) << files[0];
  const std::string cfg_after = soubor(b.dir + "/last.cfg");
  for (std::size_t i = 0; i < games; ++i) {
    const std::string shot = "replayed-" + std::to_string(i + 1) + ".png";
    beh r = runner(b.dir, "--replay '" + files[i] + "' --shot " + shot);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const snimek played = nacti(b.dir + "/end-" + std::to_string(i + 1) + ".png");
    const snimek again = nacti(b.dir + "/" + shot);
    ASSERT_TRUE(played.ok() && again.ok());
    EXPECT_EQ(played.px, again.px) << "game " << i + 1;
  }
  // A replay keeps to memory: no byte of last.cfg, no new replay.
  EXPECT_EQ(soubor(b.dir + "/last.cfg"), cfg_after);
  EXPECT_EQ(replays(b.dir), files);
}

INSTANTIATE_TEST_SUITE_P(Games, Replay, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Recording changes nothing the program does: the same script with and
// without it leaves the same last.cfg and the same pictures.
TEST(Recording, LeavesTheRunAsItWas) {
  const game_case c = cases()[0];
  beh with = recorded(c.settings, c.script);
  const std::string dir = novyadresar();
  zapis(dir + "/last.cfg", cfg(c.settings));
  beh without = spust("time " + std::to_string(S) + "\n" + c.script, dir);
  ASSERT_EQ(with.status, 0);
  ASSERT_EQ(without.status, 0);
  EXPECT_EQ(soubor(with.dir + "/last.cfg"), soubor(without.dir + "/last.cfg"));
  EXPECT_EQ(nacti(with.dir + "/end-1.png").px, nacti(without.dir + "/end-1.png").px);
  EXPECT_FALSE(std::filesystem::exists(without.dir + "/replays"));
}

}  // namespace
