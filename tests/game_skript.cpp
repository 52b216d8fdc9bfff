// SPDX-License-Identifier: MIT
// Helpers for the game's screen tests.
#include "game_skript.h"

#include <algorithm>

#include "fuzz/rozmisteni.h"
#include "fuzz/usporadani.h"
#include "pismo.h"
#include "platform/graphics.h"

namespace testy {

namespace {
// The field is always 30 bytes: a longer name is cut, and a shorter one is filled up with zeros,
// so no byte of the built-in name survives. The buffer must already reach offset + 30, as nothing
// here makes it grow.
void nazev(std::string& b, int offset, const std::string& jm) {
  for (size_t i = 0; i < 30; ++i) b[offset + i] = i < jm.size() ? jm[i] : 0;
}
}  // namespace

// Starts from the built-in configuration, so whatever is not set here keeps its default. The three
// names lie back to back (42, 72, 102) and end at 132, where the times begin, two bytes apart.
std::string cfg(const nastaveni& n) {
  std::string b = kontrola::vestavene();
  kontrola::nastavcislo(b, kontrola::SIRKA, n.sirka);
  kontrola::nastavcislo(b, kontrola::VYSKA, n.vyska);
  kontrola::nastavcislo(b, kontrola::MINY, n.miny);
  nazev(b, 42, n.zacn);
  nazev(b, 72, n.pokn);
  nazev(b, 102, n.expn);
  kontrola::nastavcislo(b, 132, n.zact);
  kontrola::nastavcislo(b, 134, n.pokt);
  kontrola::nastavcislo(b, 136, n.expt);
  return b;
}

// Returns the whole field with its zero padding, so a short name compares equal only to a string
// padded to 30 characters.
std::string jmeno(const std::string& c, int offset) { return c.size() >= 138 ? c.substr(offset, 30) : ""; }

int cislo(const std::string& c, int offset) { return c.size() < kontrola::DELKA ? -1 : kontrola::cislo(c, offset); }

int deska::pocet(int x, int y) const {
  int n = 0;
  for (int i = x - 1; i <= x + 1; ++i)
    for (int j = y - 1; j <= y + 1; ++j)
      if ((i != x || j != y) && i >= 0 && i < sirka && j >= 0 && j < vyska && mina[i][j]) ++n;
  return n;
}

// Searches column by column; a negative p accepts the first free cell whatever its count. x and y
// are usable only after true, as a failed search leaves them past the board.
bool deska::najdi(int p, int& x, int& y) const {
  for (x = 0; x < sirka; ++x)
    for (y = 0; y < vyska; ++y)
      if (!mina[x][y] && (p < 0 || pocet(x, y) == p)) return true;
  return false;
}

deska rozlozeni(long cas, int sirka, int vyska, int miny) {
  return {sirka, vyska, kontrola::miny(static_cast<std::uint64_t>(cas), sirka, vyska, miny)};
}

std::string dohry() { return klik(300, 45) + klik(270, 290); }

std::string vyhraj(const deska& d) {
  std::string s;
  for (int x = 0; x < d.sirka; ++x)
    for (int y = 0; y < d.vyska; ++y)
      if (!d.mina[x][y]) s += klik(d.stredx(x), d.stredy(y));
  return s;
}

beh hraj(const nastaveni& n, const std::string& script, long cas) {
  std::string dir = novyadresar();
  zapis(dir + "/last.cfg", cfg(n));
  return spust("time " + std::to_string(cas) + "\n" + script, dir);
}

// Draws the expected text on the live screen and compares it with the snapshot, so the screen's
// earlier content is lost: take every snapshot before the first call.
bool text(const snimek& s, int x, int y, const std::string& t, int barva, int font, int velikost) {
  using namespace pastolovina;
  if (!s.ok()) return false;
  // The background must differ from the text colour, or the glyphs could not be told apart.
  setfillstyle(SOLID_FILL, barva == 0 ? 15 : 0);
  bar(0, 0, 639, 479);
  napis(x, y, t, barva, font, velikost);
  // The box of the drawn glyphs, one pixel wider on every side.
  int x1 = 640, y1 = 480, x2 = -1, y2 = -1;
  for (int py = 0; py < 480; ++py)
    for (int px = 0; px < 640; ++px)
      if (platform::pixel(px, py) == barva) {
        x1 = std::min(x1, px - 1), y1 = std::min(y1, py - 1);
        x2 = std::max(x2, px + 1), y2 = std::max(y2, py + 1);
      }
  // Text that leaves no pixel, such as only spaces, counts as a failure rather than a match.
  if (x2 < 0) return false;
  for (int py = std::max(y1, 0); py <= std::min(y2, 479); ++py)
    for (int px = std::max(x1, 0); px <= std::min(x2, 639); ++px)
      if ((platform::pixel(px, py) == barva) != (s.at(px, py) == barva)) return false;
  return true;
}

bool bez(const snimek& s, int x1, int y1, int x2, int y2, int barva) {
  if (!s.ok()) return false;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (s.at(x, y) == barva) return false;
  return true;
}

// A numbered cell met before its empty area costs its own click: the row "*.." gives (1,0) and
// (2,0), though (2,0) alone opens both.
std::vector<std::pair<int, int>> tahy(const deska& d) {
  std::vector<std::vector<bool>> otevreno(d.sirka, std::vector<bool>(d.vyska));
  std::vector<std::pair<int, int>> kliky;
  for (int x = 0; x < d.sirka; ++x)
    for (int y = 0; y < d.vyska; ++y) {
      if (d.mina[x][y] || otevreno[x][y]) continue;
      kliky.emplace_back(x, y);
      std::vector<std::pair<int, int>> fronta{{x, y}};
      otevreno[x][y] = true;
      while (!fronta.empty()) {
        const auto [cx, cy] = fronta.back();
        fronta.pop_back();
        // Only count-0 cells spread, so no mine is ever queued.
        if (d.pocet(cx, cy) != 0) continue;
        for (int i = cx - 1; i <= cx + 1; ++i)
          for (int j = cy - 1; j <= cy + 1; ++j)
            if (i >= 0 && i < d.sirka && j >= 0 && j < d.vyska && !otevreno[i][j]) {
              otevreno[i][j] = true;
              fronta.emplace_back(i, j);
            }
      }
    }
  return kliky;
}

}  // namespace testy
