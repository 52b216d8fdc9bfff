// SPDX-License-Identifier: MIT
// The name entry of a new best time, driven by keys after a won beginner game and read back from the saved records.
#include <gtest/gtest.h>

#include <string>

#include "game_skript.h"

using namespace testy;

namespace {
constexpr long S = 1000000007;

struct vstup {
  const char* klavesy;  // script lines before Enter
  std::string jmeno;    // the 30 bytes saved
  std::string napsano;  // what the field shows at (210, 25) before Enter, from its first position
  std::string tabulka;  // what the best-times row shows at (190, 200)
};

std::string sp(int n) { return std::string(n, ' '); }
const std::string ABC29 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012";
}  // namespace

TEST(NameEntry, KeysMakeAName) {
  const vstup pripady[] = {
      {"", sp(29) + '\0', "", ""},  // Enter at once: 29 spaces, shown as an empty name
      {"type ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n", ABC29 + '\0', ABC29, ABC29},  // 29 at most
      {"key 8\ntype ab\nkey 8\ntype c\n", "ac" + sp(27) + '\0', "ac", "ac"},        // Backspace empty, then after b
      {"type ABCDEFGHIJKLMNOPQRSTUVWXYZ012\nkey 8\ntype Z9\n", ABC29.substr(0, 28) + "Z" + '\0',
       ABC29.substr(0, 28) + "Z", ABC29.substr(0, 28) + "Z"},
      // A function key: a 0 byte that draws nothing but takes a place, then its scan code as a character;
      // the table shows the name only up to the 0 byte.
      {"key 0 59\ntype x\n", std::string("\0;x", 3) + sp(26) + '\0', " ;x", ""},
      {"key 27\n", "\x1b" + sp(28) + '\0', "\x1b", "\x1b"},  // Escape is a character like any other
  };
  for (const auto& p : pripady) {
    nastaveni n;
    n.sirka = n.vyska = 8, n.miny = 10;
    deska d = rozlozeni(S, 8, 8, 10);
    auto b = hraj(n,
                  dohry() + vyhraj(d) + p.klavesy + "shot typed.png\nkey 13\n" + klik(DOMENUX, DIALOGY) +
                      klik(300, 365) + "shot best.png\n" + klik(225, 430) + klik(MENUKONECX, MENUKONECY),
                  S);
    ASSERT_EQ(b.status, 0) << p.klavesy << b.err;
    EXPECT_EQ(jmeno(soubor(b.dir + "/last.cfg"), 42), p.jmeno) << p.klavesy;
    auto typed = nacti(b.dir + "/typed.png"), best = nacti(b.dir + "/best.png");
    ASSERT_TRUE(typed.ok() && best.ok());
    // Light grey whatever the scheme, one 8-pixel cell a character; nothing else of that colour on the strip face.
    const size_t od = p.napsano.find_first_not_of(' ');
    if (od == std::string::npos) {
      EXPECT_TRUE(bez(typed, 210, 25, 469, 39, 7)) << p.klavesy;
    } else {
      EXPECT_TRUE(text(typed, 210 + 8 * static_cast<int>(od), 25, p.napsano.substr(od), 7)) << p.klavesy;
      EXPECT_TRUE(bez(typed, 211 + 8 * static_cast<int>(p.napsano.size()), 25, 469, 39, 7)) << p.klavesy;
    }
    if (p.tabulka.empty()) {
      EXPECT_TRUE(bez(best, 190, 195, 429, 209, 15)) << p.klavesy;
    } else {
      EXPECT_TRUE(text(best, 190, 200, p.tabulka, 15)) << p.klavesy;
    }
  }
}
