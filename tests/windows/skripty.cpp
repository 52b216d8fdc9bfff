// SPDX-License-Identifier: MIT
// Writes the scripts the Windows runner is compared on with the Linux one (tests/windows/screens):
// NAME.script and the last.cfg it starts from, NAME.cfg, for every main screen, won and lost
// games with a new best time, a calendar time past 2038, a game longer than 32767 seconds and
// damaged settings; and in FOLDER/copies/ the two scripts of two copies at once on one last.cfg
// (tests/windows/two-copies). Built and run on the build machine, with the screen tests' own helpers.
//   windows_scripts FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/game_skript.h"

using namespace testy;

namespace {

constexpr long CAS = 1000000005;
constexpr long PO2038 = 4102444805;  // 2100-01-01
constexpr int MENUX = 300;
constexpr int MENUY[] = {45, 125, 205, 285, 365, 445};  // Nova hra ... Konec

void pis(const std::string& folder, const std::string& name, const std::string& cfgbytes, long cas,
         const std::string& script) {
  zapis(folder + "/" + name + ".cfg", cfgbytes);
  zapis(folder + "/" + name + ".script", "time " + std::to_string(cas) + "\n" + script);
}

// Every cell clicked but a mine's: the game is won; a name is typed for the new time.
std::string vyhra(long cas, int sirka, int miny) {
  const deska d = rozlozeni(cas, sirka, sirka, miny);
  return dohry() + vyhraj(d) + "shot won.png\ntype Pepa Novak\nshot typed.png\nkey 13\nshot panel.png\n" +
         klik(DOMENUX, DIALOGY) + klik(MENUX, MENUY[4]) + "shot best.png\n" + klik(225, 430) +
         klik(MENUKONECX, MENUKONECY);
}

// The board chosen in the settings (a preset's O.K. at y), then a game on it won, a name typed
// and the program left through "Konec".
std::string predvolba_a_vyhra(int y, long cas, int sirka, int vyska, int miny, const std::string& jmeno) {
  const deska d = rozlozeni(cas, sirka, vyska, miny);
  return klik(MENUX, MENUY[1]) + klik(520, y) + klik(320, 410) + dohry() + vyhraj(d) + "type " + jmeno + "\nkey 13\n" +
         klik(DOMENUX, DIALOGY) + klik(MENUKONECX, MENUKONECY);
}

std::string prohra(long cas, int sirka, int miny) {
  const deska d = rozlozeni(cas, sirka, sirka, miny);
  for (int x = 0; x < sirka; ++x)
    for (int y = 0; y < sirka; ++y)
      if (d.mina[x][y]) return dohry() + klik(d.stredx(x), d.stredy(y)) + "shot lost.png\n" + klik(ZNOVUX, DIALOGY) +
                               "shot again.png\n" + klik(KONECX, KONECY) + klik(MENUKONECX, MENUKONECY) + "close\n";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: windows_scripts FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::filesystem::create_directories(folder + "/copies");
  nastaveni n;
  const std::string plain = cfg(n);
  const char* screens[] = {"new-game", "settings", "information", "colours", "best-times"};
  for (int i = 0; i < 5; ++i)
    pis(folder, std::string("screen-") + screens[i], plain, CAS,
        "shot menu.png\n" + klik(MENUX, MENUY[i]) + "wait 200\nshot screen.png\nclose\n");
  nastaveni osm = n;
  osm.sirka = osm.vyska = 8, osm.miny = 10;
  pis(folder, "won", cfg(osm), CAS, vyhra(CAS, 8, 10));
  pis(folder, "won-after-2038", cfg(osm), PO2038, vyhra(PO2038, 8, 10));
  pis(folder, "lost", cfg(osm), CAS, prohra(CAS, 8, 10));
  // Over eleven hours in one game, then over 38: the read-out and the clock wrap as on the PC.
  pis(folder, "long-game", plain, CAS, dohry() + "wait 40000000\nshot long.png\nwait 100000000\nshot longer.png\nclose\n");
  // Damaged numbers are taken back to their built-in values.
  nastaveni spatne = n;
  spatne.sirka = 99, spatne.miny = -5, spatne.zact = 40000;
  pis(folder, "damaged", cfg(spatne), CAS,
      klik(MENUX, MENUY[4]) + "shot best.png\n" + klik(225, 430) + klik(MENUX, MENUY[0]) + "shot dialog.png\nclose\n");
  // An empty last.cfg and a short one.
  pis(folder, "empty", "", CAS, klik(MENUX, MENUY[3]) + "shot colours.png\nclose\n");
  pis(folder, "short", plain.substr(0, 50), CAS, klik(MENUX, MENUY[1]) + "shot settings.png\nclose\n");
  // Two copies at once: one sets a beginner's record, the other an intermediate one.
  pis(folder + "/copies", "beginner", plain, CAS, predvolba_a_vyhra(100, CAS, 8, 8, 10, "Prvni Kopie"));
  pis(folder + "/copies", "intermediate", plain, CAS, predvolba_a_vyhra(140, CAS, 16, 16, 40, "Druha Kopie"));
  return 0;
}
