// SPDX-License-Identifier: MIT
// The scenario of a best time: a game won on purpose, a name typed for its time, then a way out.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/rozmisteni.h"
#include "model.h"
#include "scenare.h"
#include "vstup.h"

namespace soak {

namespace {

using kontrola::miny;

constexpr double TIKY = 18.2;
std::int64_t tiky(std::int64_t us) { return static_cast<std::int64_t>(static_cast<double>(us) * TIKY / 1e6); }

// How the script reaches the game: the board is in the start file, a preset of the settings
// chooses it, or there is no file and the settings choose it after the prompt.
enum class cesta_ke_hre { deska_v_souboru, predvolba, bez_souboru };

// The start file: `dany` beside another copy, else a valid file with the category's board or
// any other, or none; its record's time drawn as a player may have it.
cesta_ke_hre zvol_soubor(scenar& c, los& r, const pocatek* dany, const kategorie& k) {
  if (dany != nullptr) {
    c.soubor = *dany;
    return dany->d == druh::chybi ? cesta_ke_hre::bez_souboru : cesta_ke_hre::predvolba;
  }
  const auto cesta = static_cast<cesta_ke_hre>(r.podle({40, 40, 20}));
  if (cesta == cesta_ke_hre::bez_souboru) {
    c.soubor = {};
    return cesta;
  }
  c.soubor.d = druh::platny;
  c.soubor.data = platny(r);
  if (cesta == cesta_ke_hre::deska_v_souboru)
    nastavcislo(c.soubor.data, SIRKA, k.sirka), nastavcislo(c.soubor.data, VYSKA, k.vyska),
        nastavcislo(c.soubor.data, MINY, k.miny);
  nastavcislo(c.soubor.data, k.cas, cas_rekordu(r));
  c.soubor.velikost = DELKA;
  return cesta;
}

// From the start to the release of "O.K." that starts the game of category `ki`; the script's
// time of that release.
std::int64_t k_hre(skript& s, los& r, const vyhnout& v, cesta_ke_hre cesta, bool vedle, int ki) {
  if (cesta == cesta_ke_hre::bez_souboru) {  // one key, or the rest would wait for the name
    if (!v.dlouhe_cekani && r.sance(15)) s.wait(dlouhe(r));
    // Beside another copy, the file may be there by the time this one loads it: no prompt takes
    // the key then, and it waits for the name, where a backspace on nothing typed does nothing.
    s.key({vedle ? 8 : static_cast<int>(r.mezi(0, 255))});
  }
  for (int n = static_cast<int>(r.mezi(0, 4)); n > 0; --n) s.move(nahodnex(r), nahodney(r));
  if (cesta != cesta_ke_hre::deska_v_souboru) {
    klikni(s, r, {200, 100, 400, 150});
    klikni(s, r, {500, 90 + 40 * ki, 540, 110 + 40 * ki});
    klikni(s, r, {300, 400, 340, 420});
  }
  klikni(s, r, {200, 20, 400, 70});
  // The game starts with the release of "O.K."; it falls in mid-second, so the second is sure.
  bod(s, r, {250, 280, 290, 300});
  s.press("left");
  const std::int64_t cil_us = 500000 + r.mezi(-250000, 250000);
  s.wait((cil_us - s.t % 1000000 + 1000000) % 1000000 / 1000 + (r.sance(30) ? 1000 * r.mezi(0, 3) : 0));
  const std::int64_t start = s.t;
  s.release("left");
  return start;
}

// The board of the game as the script uncovers it: its mines, the cells uncovered, and how
// many free cells remain covered.
struct deska {
  const kategorie& k;
  std::vector<std::vector<bool>> d;
  std::vector<std::vector<bool>> odkryto;
  int zbyva;

  deska(const kategorie& kat, std::vector<std::vector<bool>> rozmisteni)
      : k(kat),
        d(std::move(rozmisteni)),
        odkryto(kat.sirka, std::vector<bool>(kat.vyska, false)),
        zbyva(kat.sirka * kat.vyska - kat.miny) {}

  int okolo(int x, int y) const {
    int n = 0;
    for (int i = x - 1; i <= x + 1; ++i)
      for (int j = y - 1; j <= y + 1; ++j)
        if ((i != x || j != y) && i >= 0 && i < k.sirka && j >= 0 && j < k.vyska && d[i][j]) ++n;
    return n;
  }

  // A cell uncovered, and around a cell without mines about it every neighbour, as the game does.
  void odkryj(int x, int y) {
    std::vector<std::pair<int, int>> fronta{{x, y}};
    while (!fronta.empty()) {
      auto [a, b] = fronta.back();
      fronta.pop_back();
      if (odkryto[a][b]) continue;
      odkryto[a][b] = true;
      --zbyva;
      if (okolo(a, b) != 0) continue;
      for (int i = a - 1; i <= a + 1; ++i)
        for (int j = b - 1; j <= b + 1; ++j)
          if (i >= 0 && i < k.sirka && j >= 0 && j < k.vyska && !odkryto[i][j]) fronta.push_back({i, j});
    }
  }
};

// Every free cell clicked in a random order, now and then a flag on a mine first, until the
// game is won; the script's time of the release that wins it.
std::int64_t vyhraj(skript& s, los& r, const kategorie& k, std::int64_t t0, std::int64_t start) {
  model m;
  nastav_desku(m, k.sirka, k.vyska, k.miny);
  // Only the second's low 16 bits seed the mines, so the sum may wrap.
  deska b(k,
          miny(static_cast<std::uint64_t>(t0) + static_cast<std::uint64_t>(start / 1000000), k.sirka, k.vyska, k.miny));
  std::vector<std::pair<int, int>> volne, zaminovane;
  for (int x = 0; x < k.sirka; ++x)
    for (int y = 0; y < k.vyska; ++y) (b.d[x][y] ? zaminovane : volne).push_back({x, y});
  for (size_t i = volne.size(); i > 1; --i) std::swap(volne[i - 1], volne[r.mezi(0, static_cast<std::int64_t>(i) - 1)]);
  std::int64_t vyhra = start;
  for (auto [x, y] : volne) {
    if (b.odkryto[x][y]) continue;
    if (r.sance(5)) {  // a flag, or its question mark, on a mine
      const auto [mx, my] = zaminovane[r.mezi(0, static_cast<std::int64_t>(zaminovane.size()) - 1)];
      bod(s, r, bunka(m, mx, my));
      s.press("right");
      s.release("right");
    }
    if (r.sance(5)) s.wait(r.mezi(0, 300));
    bod(s, r, bunka(m, x, y));
    s.press("left");
    if (r.sance(10)) bod(s, r, bunka(m, x, y));
    vyhra = s.t;
    s.release("left");
    b.odkryj(x, y);
    if (b.zbyva == 0) break;
  }
  return vyhra;
}

// What the game's time of `odhad` seconds must leave against the old record in `puvodni`.
void ocekavej(ocekavani& o, const kategorie& k, const std::string& puvodni, int odhad) {
  const int stary = cislo(puvodni, k.cas);
  // Checked only when the old time is clearly beaten or clearly not, two seconds either way.
  const bool novy = stary > odhad + 2;
  o.rekord = novy || stary + 2 < odhad;
  o.jmeno = k.jmeno, o.cas = k.cas;
  o.odhad = novy ? odhad : stary;
  o.odchylka = novy ? 1 : 0;
  o.bajty = puvodni.substr(k.jmeno, 30);
  o.novy = novy;
  o.hra = odhad;
  o.stary = stary;
  o.stare = o.bajty;
}

// Keys and typed text for the name, up to an Enter among them; the name as the entry holds it.
std::string pis_jmeno(skript& s, los& r, const vyhnout& v, bool& hotovo) {
  std::string jm;
  for (int n = static_cast<int>(r.mezi(0, 8)); n > 0 && !hotovo; --n) {
    std::vector<int> zadano;
    if (r.sance(50)) {
      std::string t =
          r.sance(70) ? jmeno(r, static_cast<int>(r.mezi(0, 12))) : text(r, static_cast<int>(r.mezi(0, 40)));
      std::replace_if(
          t.begin(), t.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
      for (unsigned char ch : t) zadano.push_back(ch);
      s.type(t);
    } else {
      zadano = kody(r, static_cast<int>(r.mezi(1, 6)));
      s.key(zadano);
    }
    for (int z : zadano) {
      if (z == 13) {
        hotovo = true;
        break;
      }
      if (z == 8) {
        if (!jm.empty()) jm.pop_back();
      } else if (jm.size() < 29) {
        jm += static_cast<char>(z);
      }
    }
    // The entry waits for a key without polling; once it has ended a long wait would be polled through.
    if (!hotovo && !v.dlouhe_cekani && r.sance(5)) s.wait(dlouhe(r));
  }
  return jm;
}

// The name of a new best time typed and ended by Enter or a close, or left unended as the
// script ends; false when the script ends there.
bool zadej_jmeno(scenar& c, los& r, const vyhnout& v) {
  skript& s = c.s;
  bool hotovo = false;
  std::string ulozene = pis_jmeno(s, r, v, hotovo);
  ulozene.resize(29, ' ');
  ulozene += '\0';
  c.o.bajty = ulozene;
  if (!hotovo) {
    const int konec_zadani = r.podle({60, v.zavreni_jmeno ? 0 : 30, 10});
    if (konec_zadani == 1) {  // a close completes the entry as Enter does
      c.o.ukonceno = true;
      zavri(s, v);
      return false;
    }
    if (konec_zadani == 2) return false;  // the script ends in the entry
    s.key({13});
  }
  c.o.ukonceno = true;
  return true;
}

// After the game: out through the menu, by way of the best times, by a close, after another
// game, or the script simply ends.
void po_hre(skript& s, los& r, const vyhnout& v) {
  switch (r.podle({35, 20, 20, 15, 10})) {
    case 0:
      klikni(s, r, {335, 55, 415, 75});
      konec(s, r, v);
      break;
    case 1:
      klikni(s, r, {335, 55, 415, 75});
      klikni(s, r, {200, 340, 400, 390});
      if (r.sance(50)) s.wait(r.cekani());
      klikni(s, r, {200, 420, 250, 440});
      konec(s, r, v);
      break;
    case 2: zavri(s, v); break;
    case 3:
      klikni(s, r, {205, 55, 255, 75});
      if (r.sance(50)) {
        klikni(s, r, {580, 450, 630, 470});
        klikni(s, r, {335, 55, 415, 75});
        konec(s, r, v);
      } else {
        zavri(s, v);
      }
      break;
    default: break;
  }
}

}  // namespace

// A game won on purpose and a name typed for its best time, then a way out.
// With `dany` the script starts from that file beside another copy and wins a game of category
// `kat`. The other copy's saves may come before this one's load, so the settings always choose
// the board, and a missing file may be there by then.
void rekord(scenar& c, los& r, const vyhnout& v, const pocatek* dany, int kat) {
  c.druh = "best time";
  skript& s = c.s;
  const int ki = dany != nullptr ? kat : static_cast<int>(r.mezi(0, 2));
  const kategorie& k = KATEGORIE[ki];
  const cesta_ke_hre cesta = zvol_soubor(c, r, dany, k);
  const std::string puvodni = nactene(c.soubor);
  c.o.kategorie = ki;
  const std::int64_t t0 = r.sance(30) ? 1000000000 : cas_zacatku(r, v);
  hlavicka(s, r, true, t0 == 1000000000 && r.sance(50) ? -1 : t0);

  const std::int64_t start = k_hre(s, r, v, cesta, dany != nullptr, ki);
  const std::int64_t vyhra = vyhraj(s, r, k, t0, start);
  ocekavej(c.o, k, puvodni, static_cast<int>(static_cast<double>(tiky(vyhra) - tiky(start)) / TIKY));
  if (c.o.novy && !zadej_jmeno(c, r, v)) return;
  po_hre(s, r, v);
}

}  // namespace soak
