// SPDX-License-Identifier: MIT
// Records and settings kept by the real game in a window, each case under an X
// server of its own: two copies on one last.cfg, and the ends that are no
// close (the X server killed, the window killed or destroyed by another
// client, SIGKILL). Driven with xdotool; each case checks the bytes on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game_skript.h"
#include "okno_obraz.h"
#include "platform/graphics.h"
#include "skript.h"
#include "xvfb.h"

namespace {

constexpr int WAIT_S = 30;
// Room for two windows at scale 1 side by side, with no window manager to place them.
constexpr int SCREEN_W = 1400, SCREEN_H = 560;
const std::string FAREWELL = "A to je vse pratele ...";
const std::string LOST = "pastolovina: lost the display: ";

void cekej(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct xserver : testy::xserver {
  xserver() : testy::xserver(SCREEN_W, SCREEN_H) {}
};

struct hra {
  pid_t pid = -1;
  std::string dir;      // the current folder
  std::string vystupy;  // where its outputs go: this with .out and .err
  std::string okno;
  int scale = 1, ox = 0, oy = 0;
  std::string out() const { return testy::soubor(vystupy + ".out"); }
  std::string err() const { return testy::soubor(vystupy + ".err"); }
  // The xdotool words that put the pointer on picture point (x, y).
  std::string bod(int x, int y) const {
    return "mousemove --window " + okno + " " + std::to_string(ox + x * scale + scale / 2) + " " +
           std::to_string(oy + y * scale + scale / 2);
  }
};

// In the forked child: the game's folder, its outputs, and the display of x.
void do_potomka(const xserver& x, const hra& h, const std::string& config) {
  if (chdir(h.dir.c_str()) != 0) _exit(126);
  std::freopen("/dev/null", "r", stdin);
  std::freopen((h.vystupy + ".out").c_str(), "w", stdout);
  std::freopen((h.vystupy + ".err").c_str(), "w", stderr);
  setenv("DISPLAY", x.displej.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

// Where the picture lies in the window: its scale and origin.
void zmer(const xserver& x, hra& h) {
  const std::string g = x.vystup("xdotool getwindowgeometry --shell " + h.okno);
  int w = 640, v = 480;
  if (g.find("WIDTH=") != std::string::npos) std::sscanf(g.c_str() + g.find("WIDTH="), "WIDTH=%d", &w);
  if (g.find("HEIGHT=") != std::string::npos) std::sscanf(g.c_str() + g.find("HEIGHT="), "HEIGHT=%d", &v);
  h.scale = std::max(1, std::min(w / 640, v / 480));
  h.ox = (w - 640 * h.scale) / 2, h.oy = (v - 480 * h.scale) / 2;
}

// Starts the game in dir at window position (wx, 0), its outputs beside
// dir unless told where; with data_home it is started as the desktop entry
// does, keeping last.cfg under that folder.
hra spust(const xserver& x, const std::string& dir, int wx, const std::string& vystupy = "",
          const std::string& data_home = "") {
  hra h;
  h.dir = dir;
  h.vystupy = vystupy.empty() ? dir : vystupy;
  h.pid = fork();
  if (h.pid == 0) {
    do_potomka(x, h, dir + ".config");
    if (!data_home.empty()) {
      setenv("XDG_DATA_HOME", data_home.c_str(), 1);
      execl(GAME_BINARY, GAME_BINARY, "--user-folder", static_cast<char*>(nullptr));
    }
    execl(GAME_BINARY, GAME_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  h.okno = x.vystup("timeout " + std::to_string(WAIT_S) + " xdotool search --all --sync --onlyvisible --pid " +
                    std::to_string(h.pid) + " --name '^Pastolovina$' 2>/dev/null | head -n 1");
  if (h.okno.empty()) return h;
  x.xdotool("windowmove --sync " + h.okno + " " + std::to_string(wx) + " 0");
  zmer(x, h);
  cekej(300);
  return h;
}

int dockej(hra& h) { return testy::dockej(h.pid, WAIT_S); }

void klikni(const xserver& x, const hra& h, int px, int py, int potom_ms = 400) {
  x.xdotool(h.bod(px, py) + " click 1");
  cekej(potom_ms);
}

// Asks the window to close, as a window manager's close button does.
bool zavri(const xserver& x, const hra& h) {
  const char* byl = std::getenv("DISPLAY");
  const std::string puvodni = byl ? byl : "";
  setenv("DISPLAY", x.displej.c_str(), 1);
  const bool ok = testy::zavri(h.okno);
  if (byl)
    setenv("DISPLAY", puvodni.c_str(), 1);
  else
    unsetenv("DISPLAY");
  return ok;
}

// The menu's "Nastaveni", a preset's "O.K." (y 140 intermediate, 180
// expert) and the screen's own "O.K.": the program saves the change as it
// leaves the screen.
void predvolba(const xserver& x, const hra& h, int y) {
  klikni(x, h, 300, 125);
  klikni(x, h, 520, y, 300);
  klikni(x, h, 320, 410, 600);
}

// Sleeps until 50 ms into the next calendar second.
void zacateksekundy() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::this_thread::sleep_for(std::chrono::nanoseconds(1'000'000'000L - ts.tv_nsec + 50'000'000L));
}

// A game started from the menu ("Nova hra", then the dialog's "O.K.") early
// in a calendar second, well before the next one: the game seeds its mines
// from that second, so the test knows them. When the second may have passed
// before the game took the click, the game is given up ("Konec") and
// another one started ("Znovu").
testy::deska novahra(const xserver& x, const hra& h, int sirka, int vyska, int miny) {
  klikni(x, h, 300, 45);
  int kx = 270, ky = 290;
  for (int pokus = 0; pokus < 4; ++pokus) {
    zacateksekundy();
    const std::time_t t = std::time(nullptr);
    klikni(x, h, kx, ky, 300);
    if (std::time(nullptr) == t) return testy::rozlozeni(t, sirka, vyska, miny);
    klikni(x, h, testy::KONECX, testy::KONECY);
    kx = testy::ZNOVUX, ky = testy::DIALOGY;
  }
  ADD_FAILURE() << "no game could be started early in a second";
  return testy::rozlozeni(0, sirka, vyska, miny);
}

void vyhraj(const xserver& x, const hra& h, const testy::deska& d) {
  std::string prikaz;
  for (const auto& [cx, cy] : testy::tahy(d)) prikaz += " " + h.bod(d.stredx(cx), d.stredy(cy)) + " click 1 sleep 0.05";
  x.xdotool(prikaz);
  cekej(800);
}

// Types into the name entry of a new best time; Enter ends it.
void napis(const xserver& x, const hra& h, const std::string& jmeno, bool enter) {
  // type takes every word after it as text: Enter is a command of its own.
  x.xdotool("windowfocus --sync " + h.okno + " type --delay 60 " + jmeno);
  if (enter) x.xdotool("key Return");
  cekej(600);
}

// The name as the entry stores it: 29 characters, padded with spaces.
std::string zadane(const std::string& jmeno) {
  std::string j = jmeno;
  j.resize(29, ' ');
  return j;
}

// The beginner board with the built-in colours and records.
testy::nastaveni zacatek() {
  testy::nastaveni n;
  n.sirka = n.vyska = 8;
  n.miny = 10;
  return n;
}

// A new best time on disk: at most the seconds the test waited since the game began.
bool cas_hry(const std::string& cfg, int offset, std::chrono::steady_clock::time_point od, int& cas) {
  cas = testy::cislo(cfg, offset);
  const auto trvalo = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - od);
  return cas >= 0 && cas <= trvalo.count() + 1;
}

int radku(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// ---- Two copies on one last.cfg.

enum class dvojice { rekord_pak_zavreni, rekordy_ve_dvou_kategoriich, nastaveni_jedne, user_folder };

struct dva {
  const char* jak;
  dvojice co;
};
void PrintTo(const dva& d, std::ostream* os) { *os << d.jak; }

class TwoWindows : public ::testing::TestWithParam<dva> {};

// Copy B starts first and copy A after it; what either saved is in the file
// at the end, whichever ends last.
TEST_P(TwoWindows, KeepWhatEitherSaved) {
  const dvojice co = GetParam().co;
  const xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  const std::string spolecna = testy::novyadresar();  // the folder both keep last.cfg in
  const bool z_plochy = co == dvojice::user_folder;
  const std::string slozka = z_plochy ? spolecna + "/pastolovina" : spolecna;
  if (z_plochy) mkdir(slozka.c_str(), 0700);
  testy::zapis(slozka + "/last.cfg", testy::cfg(zacatek()));
  const std::string dirb = z_plochy ? testy::novyadresar() : spolecna;
  const std::string dira = z_plochy ? testy::novyadresar() : spolecna;
  // Each copy's outputs apart, outside the shared folder.
  hra b = spust(x, dirb, 700, testy::novyadresar(), z_plochy ? spolecna : "");
  ASSERT_FALSE(b.okno.empty()) << b.err();
  hra a = spust(x, dira, 0, testy::novyadresar(), z_plochy ? spolecna : "");
  ASSERT_FALSE(a.okno.empty()) << a.err();

  testy::nastaveni chci = zacatek();
  const auto od = std::chrono::steady_clock::now();
  if (co == dvojice::rekordy_ve_dvou_kategoriich) {
    predvolba(x, b, 140);
    vyhraj(x, b, novahra(x, b, 16, 16, 40));
    napis(x, b, "Druhy", true);
    chci.sirka = chci.vyska = 16, chci.miny = 40;
    chci.pokn = zadane("Druhy");
  }
  if (co == dvojice::nastaveni_jedne) {
    predvolba(x, b, 180);
    chci.sirka = 30, chci.vyska = 16, chci.miny = 99;
  } else {
    vyhraj(x, a, novahra(x, a, 8, 8, 10));
    napis(x, a, "Prvni", true);
    chci.zacn = zadane("Prvni");
    klikni(x, a, testy::DOMENUX, testy::DIALOGY);
  }
  klikni(x, a, testy::MENUKONECX, testy::MENUKONECY, 0);
  EXPECT_EQ(dockej(a), 0) << a.err();
  ASSERT_TRUE(zavri(x, b));
  EXPECT_EQ(dockej(b), 0) << b.err();

  const std::string ulozeno = testy::soubor(slozka + "/last.cfg");
  if (co != dvojice::nastaveni_jedne) {
    ASSERT_TRUE(cas_hry(ulozeno, 132, od, chci.zact)) << chci.zact;
  }
  if (co == dvojice::rekordy_ve_dvou_kategoriich) {
    ASSERT_TRUE(cas_hry(ulozeno, 134, od, chci.pokt)) << chci.pokt;
  }
  EXPECT_EQ(ulozeno, testy::cfg(chci));
  // Beside last.cfg only the folder of the games' replays, holding replays alone,
  // and the games log, a whole line for each of them.
  EXPECT_EQ(testy::vystup("ls -A '" + slozka + "' | grep -vx -e replays -e games.log"), "last.cfg")
      << "no temporary file is left behind";
  EXPECT_EQ(testy::vystup("ls -A '" + slozka + "/replays' 2>/dev/null | grep -vc '[.]replay$'"), "0");
  EXPECT_EQ(testy::vystup("cat '" + slozka + "/games.log' 2>/dev/null | grep -cE " +
                          "'^[0-9-]{10}T[0-9:]{8}Z [0-9]+x[0-9]+ [0-9]+ (won|lost|abandoned)( [0-9]+){6}$' || true"),
            testy::vystup("ls '" + slozka + "/replays' 2>/dev/null | grep -c '[.]replay$' || true"));
  if (z_plochy) {
    EXPECT_EQ(testy::vystup("ls -A '" + dira + "' '" + dirb + "' | grep -c cfg"), "0");
  }
  for (const hra* h : {&a, &b}) {
    EXPECT_NE(h->out().find(FAREWELL), std::string::npos) << h->out();
    EXPECT_EQ(h->err(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoWindows,
                         ::testing::Values(dva{"record_by_one_then_the_other_closes", dvojice::rekord_pak_zavreni},
                                           dva{"records_by_both_in_two_categories",
                                               dvojice::rekordy_ve_dvou_kategoriich},
                                           dva{"settings_changed_by_one_the_other_exits", dvojice::nastaveni_jedne},
                                           dva{"two_launches_from_the_desktop_entry", dvojice::user_folder}),
                         [](const auto& info) { return std::string(info.param.jak); });

// ---- Ends that are no close.

enum class chvile { menu_po_zmene, ve_hre, pri_zadavani, po_enteru };
enum class konec { xvfb, windowkill, windowclose, sigkill };

struct nahly {
  const char* jak;
  chvile kdy;
  konec jak_konci;
};
void PrintTo(const nahly& n, std::ostream* os) { *os << n.jak; }

class AbruptEnd : public ::testing::TestWithParam<nahly> {};

// Whatever ends the game, what was final is on disk: a settings change, a
// record ended with Enter, and a record being typed, which the lost display
// ends as Enter would. A lost display ends the program the orderly way,
// with status 1 and one line on standard error.
TEST_P(AbruptEnd, KeepsWhatWasFinal) {
  const nahly n = GetParam();
  xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  const std::string dir = testy::novyadresar();
  const std::string pred = testy::cfg(zacatek());
  testy::zapis(dir + "/last.cfg", pred);
  hra h = spust(x, dir, 0);
  ASSERT_FALSE(h.okno.empty()) << h.err();

  testy::nastaveni chci = zacatek();
  const auto od = std::chrono::steady_clock::now();
  bool rekord = false;
  switch (n.kdy) {
    case chvile::menu_po_zmene:
      predvolba(x, h, 140);
      chci.sirka = chci.vyska = 16, chci.miny = 40;
      break;
    case chvile::ve_hre:
      klikni(x, h, 300, 45);
      klikni(x, h, 270, 290, 1500);
      break;
    case chvile::pri_zadavani:
      vyhraj(x, h, novahra(x, h, 8, 8, 10));
      napis(x, h, "Tre", false);
      chci.zacn = zadane("Tre");
      rekord = true;
      break;
    case chvile::po_enteru:
      vyhraj(x, h, novahra(x, h, 8, 8, 10));
      napis(x, h, "Ctvrty", true);
      chci.zacn = zadane("Ctvrty");
      rekord = true;
      break;
  }
  switch (n.jak_konci) {
    case konec::xvfb: x.zabij(); break;
    case konec::windowkill: x.xdotool("windowkill " + h.okno); break;
    case konec::windowclose: x.xdotool("windowclose " + h.okno); break;
    case konec::sigkill: kill(h.pid, SIGKILL); break;
  }
  const int status = dockej(h);
  const std::string ulozeno = testy::soubor(dir + "/last.cfg");
  if (rekord) {
    ASSERT_TRUE(cas_hry(ulozeno, 132, od, chci.zact)) << chci.zact;
  }
  EXPECT_EQ(ulozeno, testy::cfg(chci));
  if (n.kdy == chvile::ve_hre) {
    EXPECT_EQ(ulozeno, pred) << "a game under way changes nothing on disk";
  }
  EXPECT_EQ(testy::vystup("ls -A '" + dir + "'"), "last.cfg");
  const std::string err = h.err();
  if (n.jak_konci == konec::sigkill) {
    EXPECT_EQ(status, -2);
    EXPECT_EQ(err, "");
  } else {
    EXPECT_EQ(status, 1) << err;
    EXPECT_EQ(err.rfind(LOST, 0), 0u) << err;
    EXPECT_EQ(radku(err), 1) << err;
    // The orderly exit ran: the fallback that ends the process at once says no farewell.
    EXPECT_NE(h.out().find(FAREWELL), std::string::npos) << h.out();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbruptEnd,
    ::testing::Values(nahly{"xvfb_killed_at_the_menu_after_a_settings_change", chvile::menu_po_zmene, konec::xvfb},
                      nahly{"xvfb_killed_during_a_game", chvile::ve_hre, konec::xvfb},
                      nahly{"xvfb_killed_during_the_name_entry", chvile::pri_zadavani, konec::xvfb},
                      nahly{"xvfb_killed_after_enter", chvile::po_enteru, konec::xvfb},
                      nahly{"window_killed_during_the_name_entry", chvile::pri_zadavani, konec::windowkill},
                      nahly{"window_killed_during_a_game", chvile::ve_hre, konec::windowkill},
                      nahly{"window_destroyed_during_the_name_entry", chvile::pri_zadavani, konec::windowclose},
                      nahly{"window_destroyed_at_the_menu_after_a_settings_change", chvile::menu_po_zmene,
                            konec::windowclose},
                      nahly{"sigkill_after_enter", chvile::po_enteru, konec::sigkill}),
    [](const auto& info) { return std::string(info.param.jak); });

}  // namespace

// A save that fails after the window was killed (last.cfg is a folder here)
// says so on the text screen and ends with status 1; the X server is still
// there, but no message box comes up on it, which would keep the game waiting.
TEST(WindowLost, FailedSaveAfterTheWindowWasKilledShowsNoBox) {
  const xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  const std::string dir = testy::novyadresar();
  mkdir((dir + "/last.cfg").c_str(), 0700);
  testy::zapis(dir + "/last.cfg/keep", "");
  hra h = spust(x, dir, 0);
  ASSERT_FALSE(h.okno.empty()) << h.err();
  x.xdotool("windowkill " + h.okno);
  EXPECT_EQ(dockej(h), 1) << h.err();
  EXPECT_NE(h.out().find("Saving ...Nelze zapisovat na disk, informace se neukladaji ..."), std::string::npos)
      << h.out();
  const std::string err = h.err();
  EXPECT_EQ(err.rfind(LOST, 0), 0u) << err;
  EXPECT_EQ(radku(err), 1) << err;
  EXPECT_EQ(x.vystup("xwininfo -root -tree | grep -c '\"Pastolovina\"'"), "0") << "a message box";
}

// A silent save that fails (last.cfg is a folder here) says so on standard
// error at once, while the window is still open and nothing in it says so,
// and keeps the change: the exit saves it once it can.
TEST(WindowSave, ASilentSaveThatFailsSaysSoAtOnceInOneLine) {
  const xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  const std::string dir = testy::novyadresar();
  mkdir((dir + "/last.cfg").c_str(), 0700);
  testy::zapis(dir + "/last.cfg/keep", "");
  hra h = spust(x, dir, 0);
  ASSERT_FALSE(h.okno.empty()) << h.err();
  predvolba(x, h, 180);
  const std::string radek =
      "pastolovina: last.cfg not saved now (Is a directory); the changes are kept for the next save\n";
  for (int i = 0; i < 50 && h.err().empty(); ++i) cekej(100);
  EXPECT_EQ(h.err(), radek);
  std::filesystem::remove_all(dir + "/last.cfg");
  EXPECT_TRUE(zavri(x, h));
  EXPECT_EQ(dockej(h), 0) << h.err();
  const std::string cfg = testy::soubor(dir + "/last.cfg");
  ASSERT_EQ(cfg.size(), 138u);
  EXPECT_EQ(testy::cislo(cfg, 36), 30) << "the expert board, kept";
  EXPECT_EQ(h.err(), radek);
}

// ---- Replays of games played in the window.

namespace {

// The window's own picture of the moment (F12), without the pointer; one a
// calendar second, as its name has the time to the second.
void snimek_okna(const xserver& x, const hra& h) {
  cekej(600);
  x.xdotool("windowfocus --sync " + h.okno + " key F12");
  cekej(1100);
}

std::vector<std::string> soubory_s(const std::string& dir, const std::string& pripona) {
  const std::string seznam = testy::vystup("ls '" + dir + "' | grep '" + pripona + "$'");
  std::vector<std::string> out;
  std::size_t od = 0;
  while (od < seznam.size()) {
    const std::size_t nl = std::min(seznam.find('\n', od), seznam.size());
    if (nl > od) out.push_back(dir + "/" + seznam.substr(od, nl - od));
    od = nl + 1;
  }
  return out;
}

}  // namespace

// A won game with a new holder, a lost one and an abandoned one, played in
// the window: the runner plays each one's replay to the very picture the
// window showed at its end dialog.
TEST(WindowReplay, EachGameReplaysToTheWindowsEndPicture) {
  const xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  const std::string dir = testy::novyadresar();
  testy::zapis(dir + "/last.cfg", testy::cfg(zacatek()));
  hra h = spust(x, dir, 0);
  ASSERT_FALSE(h.okno.empty()) << h.err();

  testy::deska d = novahra(x, h, 8, 8, 10);
  vyhraj(x, h, d);
  napis(x, h, "Pepa", true);
  snimek_okna(x, h);
  klikni(x, h, testy::DOMENUX, testy::DIALOGY);

  d = novahra(x, h, 8, 8, 10);
  int fx = 0, fy = 0;
  d.najdi(-1, fx, fy);
  x.xdotool(h.bod(d.stredx(fx), d.stredy(fy)) + " click 3 sleep 0.3 click 3 sleep 0.3 click 1");
  cekej(1200);
  for (int mx = 0; mx < 8; ++mx)
    for (int my = 0; my < 8; ++my)
      if (d.mina[mx][my] && fx >= 0) {
        klikni(x, h, d.stredx(mx), d.stredy(my));
        fx = -1;
      }
  snimek_okna(x, h);
  klikni(x, h, testy::DOMENUX, testy::DIALOGY);

  d = novahra(x, h, 8, 8, 10);
  d.najdi(-1, fx, fy);
  klikni(x, h, d.stredx(fx), d.stredy(fy));
  x.xdotool(h.bod(d.stredx(0), d.stredy(7)) + " click 3");
  cekej(1500);
  klikni(x, h, testy::KONECX, testy::KONECY);
  snimek_okna(x, h);
  klikni(x, h, testy::DOMENUX, testy::DIALOGY);
  klikni(x, h, testy::MENUKONECX, testy::MENUKONECY, 0);
  ASSERT_EQ(dockej(h), 0) << h.err();

  const std::vector<std::string> obrazy = soubory_s(dir, ".png");
  const std::vector<std::string> zaznamy = soubory_s(dir + "/replays", ".replay");
  ASSERT_EQ(obrazy.size(), 3u);
  ASSERT_GE(zaznamy.size(), 3u);
  std::vector<std::vector<std::uint8_t>> prehrane;
  for (const std::string& z : zaznamy) {
    const std::string shot = z + ".png";
    const std::string cmd = "'" HEADLESS_BINARY "' --replay '" + z + "' --shot '" + shot + "' 2>&1";
    const std::string vystup = testy::vystup(cmd);
    EXPECT_EQ(vystup, "") << z;
    prehrane.push_back(testy::nacti(shot).px);
  }
  for (const std::string& o : obrazy) {
    const testy::snimek s = testy::nacti(o);
    ASSERT_TRUE(s.ok()) << o;
    EXPECT_EQ(std::count(prehrane.begin(), prehrane.end(), s.px), 1) << o << " is no replay's end picture";
  }
  EXPECT_NE(testy::vystup("ls '" + dir + "/replays'").find("-won-best-beginner.replay"), std::string::npos);
}

// A link named replays, to another program's folder: the window's game is played to its end
// as ever, the refusal is one line on standard error, and the folder the link leads to is
// left exactly as it was.
TEST(WindowReplay, ALinkNamedReplaysIsNotUsed) {
  const xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  const std::string dir = testy::novyadresar(), jinde = testy::novyadresar();
  testy::zapis(dir + "/last.cfg", testy::cfg(zacatek()));
  for (int i = 0; i < 205; ++i)
    testy::zapis(
        jinde + "/20010909-0146" + std::to_string(10 + i % 50) + "-lost-" + std::to_string(2 + i / 50) + ".replay",
        "someone else's");
  ASSERT_EQ(symlink(jinde.c_str(), (dir + "/replays").c_str()), 0);
  const std::string pred = testy::vystup("ls -l --time-style=full-iso '" + jinde + "'");
  hra h = spust(x, dir, 0);
  ASSERT_FALSE(h.okno.empty()) << h.err();
  testy::deska d = novahra(x, h, 8, 8, 10);
  int fx = 0, fy = 0;
  d.najdi(-1, fx, fy);
  klikni(x, h, d.stredx(fx), d.stredy(fy));
  klikni(x, h, testy::KONECX, testy::KONECY);
  klikni(x, h, testy::DOMENUX, testy::DIALOGY);
  klikni(x, h, testy::MENUKONECX, testy::MENUKONECY, 0);
  ASSERT_EQ(dockej(h), 0) << h.err();
  EXPECT_EQ(h.err(),
            "pastolovina: the game's replay is not kept: replays is a symbolic link, not a folder of its own\n");
  EXPECT_EQ(testy::vystup("ls -l --time-style=full-iso '" + jinde + "'"), pred);
}

namespace {

// A game recorded by the runner: a cell uncovered, then a long wait before
// "Konec", and the end dialog held a while before "Do menu". Returns the
// replay's path, with the runner's end picture beside it as end.png.
std::string nahrana_hra(const std::string& dir, int cekani_ms) {
  testy::nastaveni n = zacatek();
  testy::zapis(dir + "/last.cfg", testy::cfg(n));
  const long cas = 1000000005;
  const testy::deska d = testy::rozlozeni(cas, 8, 8, 10);
  int fx = 0, fy = 0;
  d.najdi(-1, fx, fy);
  testy::zapis(dir + "/script.txt", "time " + std::to_string(cas) + "\n" + testy::dohry() +
                                        testy::klik(d.stredx(fx), d.stredy(fy)) + "wait " + std::to_string(cekani_ms) +
                                        "\n" + testy::klik(testy::KONECX, testy::KONECY) + "shot end.png\nwait 3000\n" +
                                        testy::klik(testy::DOMENUX, testy::DIALOGY) +
                                        testy::klik(testy::MENUKONECX, testy::MENUKONECY));
  testy::vystup("cd '" + dir + "' && '" HEADLESS_BINARY "' --record script.txt");
  const std::vector<std::string> z = soubory_s(dir + "/replays", ".replay");
  return z.empty() ? "" : z[0];
}

// The game replaying the file in a window on x, in dir.
hra prehravej(const xserver& x, const std::string& dir, const std::string& soubor) {
  hra h;
  h.dir = dir;
  h.vystupy = dir + "/window";
  h.pid = fork();
  if (h.pid == 0) {
    do_potomka(x, h, dir + "/.config");
    execl(GAME_BINARY, GAME_BINARY, "--replay", soubor.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  h.okno = x.vystup("timeout " + std::to_string(WAIT_S) + " xdotool search --all --sync --onlyvisible --pid " +
                    std::to_string(h.pid) + " --name '^Pastolovina [(]replay[)]$' 2>/dev/null | head -n 1");
  zmer(x, h);
  return h;
}

// The window's picture as colour numbers, -1 where no VGA colour is.
std::vector<int> obraz_okna(const xserver& x, const hra& h) {
  const testy::obraz o = testy::sejmi(h.okno, x.displej);
  std::vector<int> px(640 * 480, -1);
  if (o.w < 640 || o.h < 480) return px;
  for (int y = 0; y < 480; ++y)
    for (int xx = 0; xx < 640; ++xx) {
      const std::uint32_t c = o.px[(h.oy + y * h.scale) * o.w + h.ox + xx * h.scale];
      for (int k = 0; k < 16; ++k)
        if (pastolovina::platform::vga_palette[k] == c) px[y * 640 + xx] = k;
    }
  return px;
}

// Pixels that differ, leaving out the pointer's arrow at (px, py).
int rozdilu(const std::vector<int>& a, const testy::snimek& b, int px, int py) {
  int n = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (!(x >= px && x < px + 16 && y >= py && y < py + 24) && a[y * 640 + x] != b.at(x, y)) ++n;
  return n;
}

bool bezi(const hra& h) { return waitpid(h.pid, nullptr, WNOHANG) == 0; }

}  // namespace

// The replay in the window: its title says so; Space pauses it (the clock
// read-out stands still), Right steps to the next click, Esc ends it with
// the end dialog as the runner drew it; nothing is saved.
TEST(WindowReplay, PausesStepsAndEndsOnItsKeys) {
  const xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  const std::string dir = testy::novyadresar();
  const std::string soubor = nahrana_hra(dir, 20000);
  ASSERT_FALSE(soubor.empty());
  const std::string cfg = testy::soubor(dir + "/last.cfg");
  hra h = prehravej(x, dir, soubor);
  ASSERT_FALSE(h.okno.empty()) << h.err();
  cekej(1500);
  x.xdotool("windowfocus --sync " + h.okno + " key space");
  cekej(300);
  const std::vector<int> pred = obraz_okna(x, h);
  cekej(2500);
  EXPECT_EQ(obraz_okna(x, h), pred) << "a paused replay changes nothing";
  EXPECT_TRUE(bezi(h));
  x.xdotool("key space sleep 0.3 key Right");
  cekej(1500);
  const testy::snimek konec = testy::nacti(dir + "/end.png");
  ASSERT_TRUE(konec.ok());
  EXPECT_EQ(rozdilu(obraz_okna(x, h), konec, testy::KONECX, testy::KONECY), 0);
  x.xdotool("key Escape");
  EXPECT_EQ(dockej(h), 0) << h.err();
  EXPECT_EQ(h.err(), "");
  EXPECT_EQ(testy::soubor(dir + "/last.cfg"), cfg);
  EXPECT_EQ(soubory_s(dir + "/replays", ".replay").size(), 1u);
}

// Played at eight times its speed (+ three times), a game of 100 seconds
// ends on its own within the wait for the game's end (WAIT_S), which
// it could not at its own speed: no time is measured.
TEST(WindowReplay, PlusSpeedsItUpAndItEndsByItself) {
  static_assert(WAIT_S * 1000 < 100000 && 100000 / 8 < WAIT_S * 1000 / 2);
  const xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  const std::string dir = testy::novyadresar();
  const std::string soubor = nahrana_hra(dir, 100000);
  ASSERT_FALSE(soubor.empty());
  hra h = prehravej(x, dir, soubor);
  ASSERT_FALSE(h.okno.empty()) << h.err();
  x.xdotool("windowfocus --sync " + h.okno + " type +++");
  EXPECT_EQ(dockej(h), 0) << h.err();
  EXPECT_EQ(h.err(), "");
}

namespace {

// A game recorded by the runner with three clicks 2 s apart, the first 8 s
// in (two flags by the right button, then a free cell), then "Konec"; the
// runner's picture after each click is k1.png to k3.png, the end dialog's
// end.png. Returns the replay's path; the clicked points in kliky.
std::string tri_kliky(const std::string& dir, std::vector<std::pair<int, int>>& kliky) {
  testy::zapis(dir + "/last.cfg", testy::cfg(zacatek()));
  const long cas = 1000000005;
  const testy::deska d = testy::rozlozeni(cas, 8, 8, 10);
  std::vector<std::pair<int, int>> miny;
  for (int mx = 0; mx < 8; ++mx)
    for (int my = 0; my < 8; ++my)
      if (d.mina[mx][my]) miny.emplace_back(mx, my);
  int fx = 0, fy = 0;
  d.najdi(-1, fx, fy);
  kliky = {{d.stredx(miny[0].first), d.stredy(miny[0].second)},
           {d.stredx(miny[1].first), d.stredy(miny[1].second)},
           {d.stredx(fx), d.stredy(fy)}};
  std::string skript = "time " + std::to_string(cas) + "\n" + testy::dohry() + "wait 8000\n";
  for (int k = 0; k < 3; ++k) {
    skript += testy::klik(kliky[k].first, kliky[k].second, k < 2 ? "right" : "left");
    skript += "wait 50\nshot k" + std::to_string(k + 1) + ".png\nwait 2000\n";
  }
  skript += testy::klik(testy::KONECX, testy::KONECY) + "shot end.png\nwait 2000\n" +
            testy::klik(testy::DOMENUX, testy::DIALOGY) + testy::klik(testy::MENUKONECX, testy::MENUKONECY);
  testy::zapis(dir + "/script.txt", skript);
  testy::vystup("cd '" + dir + "' && '" HEADLESS_BINARY "' --record script.txt");
  const std::vector<std::string> z = soubory_s(dir + "/replays", ".replay");
  return z.empty() ? "" : z[0];
}

}  // namespace

// Paused before the first click, each Right shows one more whole click, as
// the runner drew it after that click; resumed, Right steps on to "Konec"
// and its end dialog.
TEST(WindowReplay, RightStepsOneWholeClickAtEachPressWhilePaused) {
  const xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  const std::string dir = testy::novyadresar();
  std::vector<std::pair<int, int>> kliky;
  const std::string soubor = tri_kliky(dir, kliky);
  ASSERT_FALSE(soubor.empty());
  hra h = prehravej(x, dir, soubor);
  ASSERT_FALSE(h.okno.empty()) << h.err();
  cekej(1000);
  x.xdotool("windowfocus --sync " + h.okno + " key space");
  cekej(500);
  for (int k = 0; k < 3; ++k) {
    x.xdotool("key Right");
    cekej(800);
    const testy::snimek po = testy::nacti(dir + "/k" + std::to_string(k + 1) + ".png");
    ASSERT_TRUE(po.ok());
    EXPECT_EQ(rozdilu(obraz_okna(x, h), po, kliky[k].first, kliky[k].second), 0) << "after Right " << k + 1;
  }
  x.xdotool("key space sleep 0.3 key Right");
  cekej(1500);
  const testy::snimek konec = testy::nacti(dir + "/end.png");
  ASSERT_TRUE(konec.ok());
  EXPECT_EQ(rozdilu(obraz_okna(x, h), konec, testy::KONECX, testy::KONECY), 0);
  x.xdotool("key Escape");
  EXPECT_EQ(dockej(h), 0) << h.err();
  EXPECT_EQ(h.err(), "");
}

// The keypad's + and - change the speed once a press, although each also
// types its character: one keypad + plays a game of 40 s at twice its
// speed, still going 14 s later (at four times it would have ended); from
// eight times, two keypad - make it twice, and a game of 30 s ends within
// the wait (at half its speed it could not). The window's own clock paces
// the replay, so a slow machine only makes it end later.
TEST(WindowReplay, KeypadPlusAndMinusChangeTheSpeedOnceAPress) {
  const xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  {
    const std::string dir = testy::novyadresar();
    const std::string soubor = nahrana_hra(dir, 40000);
    ASSERT_FALSE(soubor.empty());
    hra h = prehravej(x, dir, soubor);
    ASSERT_FALSE(h.okno.empty()) << h.err();
    x.xdotool("windowfocus --sync " + h.okno + " key KP_Add");
    cekej(14000);
    EXPECT_TRUE(bezi(h)) << "one keypad + played it faster than twice its speed";
    x.xdotool("type ++");
    EXPECT_EQ(dockej(h), 0) << h.err();
  }
  {
    static_assert(30000 / 2 < WAIT_S * 1000 && 30000 * 2 > WAIT_S * 1000);
    const std::string dir = testy::novyadresar();
    const std::string soubor = nahrana_hra(dir, 30000);
    ASSERT_FALSE(soubor.empty());
    hra h = prehravej(x, dir, soubor);
    ASSERT_FALSE(h.okno.empty()) << h.err();
    x.xdotool("windowfocus --sync " + h.okno + " type +++");
    x.xdotool("key KP_Subtract sleep 0.2 key KP_Subtract");
    EXPECT_EQ(dockej(h), 0) << "two keypad - from eight times did not leave it at twice its speed";
  }
}
