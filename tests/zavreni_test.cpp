// SPDX-License-Identifier: MIT
// A close (the window's, a signal's, the runner's) at any moment: one orderly exit, and every record saved whole.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/kontrola.h"
#include "game_skript.h"

using namespace testy;

namespace {
constexpr long S = 1000000005;
const std::string LOADED = "Loading ...\f";
const std::string SAVED = "Saving ...\f";
const std::string FAREWELL = "A to je vse pratele ...";

std::string name29(const std::string& t) { return t + std::string(29 - t.size(), ' ') + '\0'; }

// The script that wins a beginner game whose record (666) any win beats; the name strip is then waiting.
std::string win8x8() { return dohry() + vyhraj(rozlozeni(S, 8, 8, 10)); }

nastaveni beginner() {
  nastaveni n;
  n.sirka = n.vyska = 8, n.miny = 10;
  return n;
}
}  // namespace

TEST(Close, DuringTheNameEntryTheRecordIsCompletedAsEnterWouldAndSaved) {
  // The time the scripted win takes, as Enter stores it.
  auto ref = hraj(beginner(), win8x8() + "key 13\n" + klik(DOMENUX, DIALOGY) + klik(MENUKONECX, MENUKONECY), S);
  ASSERT_EQ(ref.status, 0) << ref.err;
  const int t = cislo(soubor(ref.dir + "/last.cfg"), 132);
  ASSERT_GT(t, 0);
  ASSERT_LT(t, 666);

  const std::string all29 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabc";
  const struct {
    const char* jak;
    std::string keys;
    std::string name;
  } cases[] = {
      {"nothing typed", "", name29("")},
      {"one character", "type A\n", name29("A")},
      {"two over the old holder", "type AB\n", name29("AB")},
      {"typed, erased, typed", "type ABC\nkey 8 8\ntype x\n", name29("Ax")},
      {"a function key's 0 byte", "key 0 59\n", name29(std::string("\0;", 2))},
      {"29 characters and more", "type " + all29 + "def\n", all29 + '\0'},
  };
  for (const auto& c : cases) {
    auto b = hraj(beginner(), win8x8() + c.keys + "close\n", S);
    EXPECT_EQ(b.status, 0) << c.jak << b.err;
    EXPECT_EQ(b.out, LOADED + SAVED + FAREWELL) << c.jak;
    auto cfgbytes = soubor(b.dir + "/last.cfg");
    ASSERT_EQ(cfgbytes.size(), 138u) << c.jak;
    EXPECT_EQ(jmeno(cfgbytes, 42), c.name) << c.jak;
    EXPECT_EQ(cislo(cfgbytes, 132), t) << c.jak;
    // The other records are untouched.
    EXPECT_EQ(cfgbytes.substr(0, 42) + cfgbytes.substr(72, 60) + cfgbytes.substr(134),
              cfg(beginner()).substr(0, 42) + cfg(beginner()).substr(72, 60) + cfg(beginner()).substr(134))
        << c.jak;
  }
}

TEST(Close, AtEveryOtherMomentOneOrderlyExitSavesWholeRecords) {
  nastaveni n = beginner();
  n.zacn = "Zorbel Kvapa", n.zact = 666;
  const std::string stored = cfg(n);
  std::string more_mines = stored, stepped = stored;
  kontrola::nastavcislo(more_mines, kontrola::MINY, 11);  // the press's own step, then the close in the pause
  const std::string settings = klik(300, 125);
  const std::string colours_restore = klik(300, 285) + klik(60, 304);
  const struct {
    const char* jak;
    std::string script;
    std::string expected;  // empty: any consistent file (checked below)
  } cases[] = {
      {"at the menu", "move 10 10\nclose\n", stored},
      {"inside the stepper's first pause", settings + "move 550 260\npress left\nclose\n", more_mines},
      {"inside a stepper repeat", settings + "move 550 260\npress left\nwait 700\nclose\n", ""},
      {"in the restore dialog", colours_restore + "move 250 170\nclose\n", stored},
      {"in a running game", dohry() + klik(320, 240) + "wait 1500\nclose\n", stored},
      {"on the best-times screen", klik(300, 365) + "close\n", stored},
      {"during the farewell after Konec", klik(MENUKONECX, MENUKONECY) + "wait 100\nclose\n", stored},
      {"during the farewell, at once", klik(MENUKONECX, MENUKONECY) + "close\n", stored},
  };
  for (const auto& c : cases) {
    auto b = hraj(n, c.script, S);
    EXPECT_EQ(b.status, 0) << c.jak << b.err;
    EXPECT_EQ(b.out, LOADED + SAVED + FAREWELL) << c.jak;
    auto saved = soubor(b.dir + "/last.cfg");
    ASSERT_EQ(saved.size(), 138u) << c.jak;
    if (!c.expected.empty()) {
      EXPECT_EQ(saved, c.expected) << c.jak;
      continue;
    }
    // The repeat stopped somewhere: more mines than the press's one, within the board, all else kept.
    const int miny = kontrola::cislo(saved, kontrola::MINY);
    EXPECT_GT(miny, 11) << c.jak;
    EXPECT_LE(miny, 63) << c.jak;
    kontrola::nastavcislo(stepped, kontrola::MINY, miny);
    EXPECT_EQ(saved, stepped) << c.jak;
  }
}

TEST(Close, AtTheStartUpPromptsEndsInTheOrderlyExitWithoutTouchingTheFile) {
  const std::string stored(138, '\x05');
  const struct {
    const char* jak;
    std::string script;
    bool file;  // a last.cfg lies there before the run
    std::string out;
  } cases[] = {
      {"missing settings file", "close\n", false,
       "Loading ...\fNelze otevrit soubor last.cfg, nenactou se posledni informace ..." + FAREWELL},
      {"missing settings file, after a wait", "wait 2000\nclose\n", false,
       "Loading ...\fNelze otevrit soubor last.cfg, nenactou se posledni informace ..." + FAREWELL},
      {"no mouse", "nomouse\nclose\n", true,
       "\fSorry, ale nenadetekoval jsem krysu(mys).\nJeslikoz se tato hra bez krysy hrat neda, mas smulu :))" +
           FAREWELL},
  };
  for (const auto& c : cases) {
    const std::string dir = novyadresar();
    if (c.file) zapis(dir + "/last.cfg", stored);
    auto b = spust(c.script, dir);
    EXPECT_EQ(b.status, 0) << c.jak << b.err;
    EXPECT_EQ(b.out, c.out) << c.jak;
    // The settings were never read, so nothing is written over them or in their place.
    EXPECT_EQ(soubor(dir + "/last.cfg"), c.file ? stored : "") << c.jak;
  }
}
