// SPDX-License-Identifier: MIT
// Helpers for the game's screen tests: a last.cfg to start from, the mine layout a script's clock gives, script pieces and text in screenshots.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "skript.h"

namespace testy {

// What the program finds in last.cfg; the built-in values unless changed.
struct nastaveni {
  int sirka = 10, vyska = 10, miny = 30;
  std::string zacn = "Zorbel Kvapa", pokn = "Zorbel Kvapa", expn = "Zorbel Kvapa";
  int zact = 666, pokt = 666, expt = 666;
};
std::string cfg(const nastaveni& n);
// The 30 name bytes at offset 42 (beginner), 72 or 102 of a saved last.cfg.
std::string jmeno(const std::string& cfgbytes, int offset);
// The number at offset, signed or unsigned as the field is; -1 for a file shorter than the layout.
int cislo(const std::string& cfgbytes, int offset);

// The mines of a game that starts while the calendar time is `cas` seconds, as the
// description of the placement lays them (fuzz/rozmisteni.h), not as the program does.
struct deska {
  int sirka, vyska;
  std::vector<std::vector<bool>> mina;  // [x][y]
  int pocet(int x, int y) const;        // mines around (x, y)
  int xok() const { return (640 - 15 * sirka) / 2; }
  int yok() const { return (480 - 15 * vyska) / 2; }
  int stredx(int x) const { return xok() + 15 * x + 7; }
  int stredy(int y) const { return yok() + 15 * y + 7; }
  // The first cell, column by column, with no mine and the given count (-1: any count).
  bool najdi(int pocet, int& x, int& y) const;
};
deska rozlozeni(long cas, int sirka, int vyska, int miny);
// The cells to click to win, column by column, skipping those that an empty
// cell opened already (it opens its whole empty area with the rim).
std::vector<std::pair<int, int>> tahy(const deska& d);

// Script pieces.
// From the main menu through "Nova hra" and the new game dialog's "O.K." into the game.
std::string dohry();
// A left click on every free cell, which wins the game.
std::string vyhraj(const deska& d);
constexpr int DOMENUX = 375, ZNOVUX = 230, DIALOGY = 65;
constexpr int KONECX = 605, KONECY = 460;          // the game's "Konec"
constexpr int MENUKONECX = 300, MENUKONECY = 445;  // the main menu's "Konec"

// Runs the script (with `time cas` before it) in a fresh folder holding the given last.cfg.
beh hraj(const nastaveni& n, const std::string& script, long cas = 1000000000);

// Whether the screenshot shows exactly the glyph pixels of text drawn at (x, y) in
// this colour and style by the tests' own fonts (pismo.h), over a box one pixel
// wider on every side.
bool text(const snimek& s, int x, int y, const std::string& t, int barva, int font = 0, int velikost = 1);
// Whether no pixel of the box (x1, y1)-(x2, y2) has this colour.
bool bez(const snimek& s, int x1, int y1, int x2, int y2, int barva);

}  // namespace testy
