// SPDX-License-Identifier: MIT
// The keyboard and a gamepad as the mouse in the real window under an X server of its
// own: a beginner game played from the menu through a best time's name to "Konec" with
// key presses alone (xdotool) and with a virtual pad alone (SDL_JoystickAttachVirtualEx
// in a test build), its replay played by the runner to the window's own end picture, and
// the steering keys kept out of the name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game_skript.h"
#include "skript.h"
#include "xvfb.h"

namespace {

constexpr int WAIT_S = 30;

void cekej(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The game in a window of an X server of its own, driven by keys (xdotool) or by the test
// build's virtual pad, whose FIFO the test writes.
struct okno {
  std::string displej;
  pid_t xvfb = -1, hra = -1;
  std::string dir, id;
  bool pad = false;
  std::FILE* fifo = nullptr;
  explicit okno(bool s_padem) : pad(s_padem) {
    xvfb = testy::spustxvfb(displej, 1024, 768);
    dir = testy::novyadresar();
  }
  ~okno() {
    if (fifo) std::fclose(fifo);
    if (hra > 0 && waitpid(hra, nullptr, WNOHANG) == 0) kill(hra, SIGKILL), waitpid(hra, nullptr, 0);
    if (xvfb > 0) kill(xvfb, SIGTERM), waitpid(xvfb, nullptr, 0);
  }
  okno(const okno&) = delete;
  okno& operator=(const okno&) = delete;
  std::string vystup(const std::string& cmd) const { return testy::vystup("DISPLAY=" + displej + " " + cmd); }
  // Key presses into the window; xdotool's words.
  void klavesy(const std::string& slova, int potom_ms = 150) const {
    vystup("xdotool key --window " + id + " --delay 40 " + slova + " >/dev/null 2>&1");
    cekej(potom_ms);
  }
  // A line to the virtual pad.
  void padu(const std::string& radek, int potom_ms) {
    std::fprintf(fifo, "%s\n", radek.c_str());
    std::fflush(fifo);
    cekej(potom_ms);
  }
  void spust() {
    const std::string cesta = dir + "/pad";
    if (pad) mkfifo(cesta.c_str(), 0600);
    hra = fork();
    if (hra == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      std::freopen("/dev/null", "r", stdin);
      std::freopen("/dev/null", "w", stdout);
      std::freopen((dir + "/err.txt").c_str(), "w", stderr);
      setenv("DISPLAY", displej.c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
      if (pad) setenv("PASTOLOVINA_TEST_PAD", cesta.c_str(), 1);
      const char* program = pad ? TEST_PAD_BINARY : GAME_BINARY;
      execl(program, program, static_cast<char*>(nullptr));
      _exit(127);
    }
    id = vystup("timeout " + std::to_string(WAIT_S) + " xdotool search --all --sync --onlyvisible --pid " +
                std::to_string(hra) + " --name '^Pastolovina$' 2>/dev/null | head -n 1");
    vystup("xdotool windowmove --sync " + id + " 0 0 windowfocus --sync " + id + " >/dev/null 2>&1");
    if (pad) fifo = std::fopen(cesta.c_str(), "w");
    cekej(400);
  }
};

// The controls of a game without a mouse: the same moves by keys or by the pad.
struct ovladani {
  okno& o;
  // An arrow or the left button ("Up", "Down", "Left", "Right", "space") n times.
  void stiskni(const std::string& co, int krat = 1, int potom_ms = 0) {
    if (!o.pad) {
      std::string slova;
      for (int i = 0; i < krat; ++i) slova += " " + co;
      o.klavesy(slova, potom_ms);
      return;
    }
    // SDL's game controller buttons: A, and the d-pad.
    const int tlacitko = co == "space" ? 0 : co == "Up" ? 11 : co == "Down" ? 12 : co == "Left" ? 13 : 14;
    for (int i = 0; i < krat; ++i) {
      o.padu("b " + std::to_string(tlacitko) + " 1", 50);
      o.padu("b " + std::to_string(tlacitko) + " 0", 50);
    }
    cekej(potom_ms);
  }
  // The pointer to the top left corner: Shift's small steps, or the left stick held there.
  void dorohu() {
    if (!o.pad) return o.klavesy(opakuj_slovo("shift+Up", 60) + opakuj_slovo("shift+Left", 80));
    o.padu("a 0 -32768", 0);
    o.padu("a 1 -32768", 2000);
    o.padu("a 0 0", 0);
    o.padu("a 1 0", 200);
  }
  // A best time's name: typed and Enter; the pad's A ends it as Enter.
  void jmeno(const std::string& jmeno) {
    if (o.pad) return stiskni("space", 1, 600);
    o.vystup("xdotool type --window " + o.id + " --delay 60 " + jmeno + " >/dev/null 2>&1");
    o.klavesy("Return", 600);
  }
  static std::string opakuj_slovo(const std::string& slovo, int krat) {
    std::string s;
    for (int i = 0; i < krat; ++i) s += " " + slovo;
    return s;
  }
};

// Sleeps until 50 ms into the next calendar second: the game seeds its mines from it.
void zacateksekundy() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::this_thread::sleep_for(std::chrono::nanoseconds(1'000'000'000L - ts.tv_nsec + 50'000'000L));
}

}  // namespace

class WindowWithoutMouse : public ::testing::TestWithParam<bool> {};

TEST_P(WindowWithoutMouse, ABeginnerGameFromTheMenuToKonecReplaysToTheWindowsEndPicture) {
  okno o(GetParam());
  ASSERT_GT(o.xvfb, 0) << "Xvfb did not start";
  testy::nastaveni n;
  n.sirka = n.vyska = 8;
  n.miny = 10;
  testy::zapis(o.dir + "/last.cfg", testy::cfg(n));
  o.spust();
  ASSERT_FALSE(o.id.empty()) << testy::soubor(o.dir + "/err.txt");
  ovladani hrac{o};

  // The menu: from the top left corner to the column of buttons and up to "Nova hra",
  // clicked; the dialog: down and left to "O.K.".
  hrac.dorohu();
  hrac.stiskni("Right");
  hrac.stiskni("Up", 7);
  hrac.stiskni("space", 1, 500);
  hrac.stiskni("Down");
  hrac.stiskni("Left", 1, 300);
  testy::deska d = testy::rozlozeni(0, 8, 8, 10);
  bool vcas = false;
  for (int pokus = 0; pokus < 4 && !vcas; ++pokus) {
    zacateksekundy();
    const std::time_t t = std::time(nullptr);
    hrac.stiskni("space", 1, 300);
    vcas = std::time(nullptr) == t;
    d = testy::rozlozeni(t, 8, 8, 10);
    if (!vcas) {
      // Given up ("Konec", below the board) and started again ("Znovu", the first button
      // right of the top left corner).
      hrac.stiskni("Down", 9);
      hrac.stiskni("space", 1, 600);
      hrac.dorohu();
      hrac.stiskni("Right");
      hrac.stiskni("space", 1, 300);
    }
  }
  ASSERT_TRUE(vcas) << "no game could be started early in a second";

  // The board: to the top left cell, then cell by cell to each cell that wins.
  hrac.stiskni("Up", 8);
  hrac.stiskni("Left", 8);
  int x = 0, y = 0;
  for (const auto& [cx, cy] : testy::tahy(d)) {
    hrac.stiskni(cx > x ? "Right" : "Left", std::abs(cx - x));
    hrac.stiskni(cy > y ? "Down" : "Up", std::abs(cy - y));
    hrac.stiskni("space", 1, 100);
    x = cx, y = cy;
  }
  cekej(600);
  // The best time's name; the arrows and Space pressed during the game are not in it.
  hrac.jmeno("Pepa");
  o.klavesy("F12", 1100);
  // "Do menu": the last column's top cell and up again; then the menu's "Konec", the lowest.
  hrac.stiskni("Right", 8);
  hrac.stiskni("Up", 9);
  hrac.stiskni("space", 1, 600);
  hrac.stiskni("Down", 8);
  hrac.stiskni("space");
  ASSERT_EQ(testy::dockej(o.hra, WAIT_S), 0) << testy::soubor(o.dir + "/err.txt");
  o.hra = -1;

  const std::string cfg = testy::soubor(o.dir + "/last.cfg");
  std::string jmeno = o.pad ? "" : "Pepa";
  jmeno.resize(29, ' ');
  EXPECT_EQ(testy::jmeno(cfg, 42).substr(0, 29), jmeno);

  const std::string snimek = testy::vystup("ls " + o.dir + "/*.png | head -n 1");
  const std::string zaznam = testy::vystup("ls " + o.dir + "/replays/*-won-best-beginner.replay | head -n 1");
  ASSERT_FALSE(snimek.empty());
  ASSERT_FALSE(zaznam.empty());
  const std::string konec = o.dir + "/replayed.png";
  EXPECT_EQ(testy::vystup("'" HEADLESS_BINARY "' --replay '" + zaznam + "' --shot '" + konec + "' 2>&1"), "");
  const testy::snimek okna = testy::nacti(snimek), prehrany = testy::nacti(konec);
  ASSERT_TRUE(okna.ok());
  ASSERT_TRUE(prehrany.ok());
  EXPECT_EQ(okna.px, prehrany.px) << "the runner replays the game to the window's end picture";
}

INSTANTIATE_TEST_SUITE_P(KeyboardOrPad, WindowWithoutMouse, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Gamepad" : "Keyboard"; });
