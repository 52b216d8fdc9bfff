// SPDX-License-Identifier: MIT
// The real game on Wayland: weston with its X11 back end inside a private Xvfb,
// the game started with SDL_VIDEODRIVER=wayland. What weston shows is read
// back from the Xvfb framebuffer; xdotool clicks on weston's X window, which
// weston hands on to the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "game_skript.h"
#include "okno_obraz.h"
#include "skript.h"
#include "xvfb.h"

namespace {

constexpr int WAIT_S = 20;
// Weston's output; the X server is larger, so that the pointer can leave it.
constexpr int OUTPUT_W = 1200, OUTPUT_H = 800;
constexpr const char* SOCKET = "pastolovina-test";
const std::string FAREWELL = "A to je vse pratele ...";
const std::string LOST = "pastolovina: lost the display: ";

using testy::VGA;

void cekej(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Xvfb and weston in it, each test its own: a compositor killed by one test
// is no use to the next.
struct kompozitor : testy::xserver {
  std::string runtime, okno;
  pid_t weston = -1;

  kompozitor() : testy::xserver(OUTPUT_W + 200, OUTPUT_H + 100) {
    if (pid < 0) return;
    runtime = testy::novyadresar();
    chmod(runtime.c_str(), 0700);
    const std::string config = testy::novyadresar();  // no weston.ini of the tester's
    const std::string log = runtime + ".weston.log";
    weston = fork();
    if (weston == 0) {
      setenv("DISPLAY", displej.c_str(), 1);
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1), dup2(out, 2);
      const std::string w = "--width=" + std::to_string(OUTPUT_W), h = "--height=" + std::to_string(OUTPUT_H);
      const std::string s = std::string("--socket=") + SOCKET;
      // The pixel renderer: the colours reach the X server exactly as drawn.
      execlp("weston", "weston", "--backend=x11-backend.so", "--use-pixman", "--idle-time=0", s.c_str(), w.c_str(),
             h.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const std::string sock = runtime + "/" + SOCKET;
    for (int i = 0; i < WAIT_S * 10 && okno.empty(); ++i) {
      struct stat st {};
      if (stat(sock.c_str(), &st) == 0)
        okno = vystup("xwininfo -root -tree | awk '/\"Weston Compositor/ { print $1; exit }'");
      if (okno.empty()) cekej(100);
    }
    cekej(500);  // the desktop shell's background and panel
  }
  ~kompozitor() { zabij_weston(); }
  kompozitor(const kompozitor&) = delete;
  kompozitor& operator=(const kompozitor&) = delete;

  void zabij_weston() {
    if (weston <= 0) return;
    kill(weston, SIGTERM);
    waitpid(weston, nullptr, 0);
    weston = -1;
  }
  // What weston shows now.
  testy::obraz obrazovka() const { return testy::sejmi(okno, displej); }
  // The pointer to (x, y) of weston's output. Weston follows the X pointer
  // by its relative moves and takes its place anew only when it enters, so
  // the pointer leaves the output first.
  void najed(int x, int y) const {
    xdotool("mousemove " + std::to_string(OUTPUT_W + 100) + " " + std::to_string(OUTPUT_H + 50) +
            " sleep 0.1 mousemove --window " + okno + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2");
  }
  // The pointer onto the middle of weston's panel, away from every window,
  // so that neither the game nor the picture read back sees it.
  void stranou() const {
    najed(OUTPUT_W / 2, 12);
    cekej(200);
  }
};

struct hra {
  pid_t pid = -1;
  std::string dir;
  std::string out() const { return testy::soubor(dir + ".out"); }
  std::string err() const { return testy::soubor(dir + ".err"); }
};

// The game in a fresh folder holding last.cfg with the given bytes, on
// weston's socket alone, at scale 1 (the kept window state says so).
hra spust(const kompozitor& k, const std::string& cfg) {
  hra h;
  h.dir = testy::novyadresar();
  testy::zapis(h.dir + "/last.cfg", cfg);
  const std::string config = h.dir + ".config";
  mkdir(config.c_str(), 0700);
  mkdir((config + "/pastolovina").c_str(), 0700);
  testy::zapis(config + "/pastolovina/window.conf", "scale=1\nfullscreen=0\n");
  h.pid = fork();
  if (h.pid == 0) {
    testy::presmeruj(h.dir, h.dir + ".out", h.dir + ".err");
    unsetenv("DISPLAY");
    setenv("WAYLAND_DISPLAY", SOCKET, 1);
    setenv("XDG_RUNTIME_DIR", k.runtime.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "wayland", 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    execl(GAME_BINARY, GAME_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  return h;
}

int dockej(hra& h) { return testy::dockej(h.pid, WAIT_S); }

// Where the picture s lies whole and exact in what weston shows: its top
// left corner, or x = -1. A few scattered pixels rule out most places before
// the whole picture is compared.
struct misto {
  int x = -1, y = -1;
};
misto najdi(const testy::obraz& o, const testy::snimek& s) {
  misto m;
  if (o.w < 640 || o.h < 480 || !s.ok()) return m;
  auto sedi = [&](int cx, int cy, int x, int y) { return o.px[(cy + y) * o.w + cx + x] == VGA[s.at(x, y) & 15]; };
  for (int cy = 0; cy + 480 <= o.h; ++cy)
    for (int cx = 0; cx + 640 <= o.w; ++cx) {
      bool ok = true;
      for (int i = 0; i < 97 && ok; ++i) ok = sedi(cx, cy, (i * 211) % 640, (i * 149) % 480);
      for (int y = 0; y < 480 && ok; ++y)
        for (int x = 0; x < 640 && ok; ++x) ok = sedi(cx, cy, x, y);
      if (ok) return {cx, cy};
    }
  return m;
}

// The picture s shown by the game: waits until it is there.
misto ukazano(const kompozitor& k, const testy::snimek& s) {
  misto m;
  for (int i = 0; i < WAIT_S * 4 && m.x < 0; ++i) {
    m = najdi(k.obrazovka(), s);
    if (m.x < 0) cekej(250);
  }
  return m;
}

void klikni(const kompozitor& k, const misto& m, int x, int y, int potom_ms = 500) {
  k.najed(m.x + x, m.y + y);
  k.xdotool("click 1");
  cekej(potom_ms);
}

// The title bar the decorations draw above the picture: a uniform dark row.
bool titulek(const testy::obraz& o, const misto& m) {
  const int y = m.y - 6;
  if (y < 0) return false;
  const std::uint32_t c = o.px[y * o.w + m.x];
  if ((c >> 16) > 0x40 || ((c >> 8) & 0xFF) > 0x40 || (c & 0xFF) > 0x40) return false;
  for (int x = m.x; x < m.x + 200; ++x)
    if (o.px[y * o.w + x] != c) return false;
  return true;
}

testy::snimek vzor(const std::string& skript) {
  const testy::beh b = testy::spustcisty(skript);
  return testy::nacti(b.dir + "/vzor.png");
}

class Wayland : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(k.pid, 0) << "Xvfb did not start";
    ASSERT_FALSE(k.okno.empty()) << "weston did not start: " << testy::soubor(k.runtime + ".weston.log");
  }
  kompozitor k;
};

// The menu, then the settings screen a click leads to, each against the
// headless runner's picture of the same moment; "Konec" ends the game.
TEST_F(Wayland, ShowsThePicturePixelForPixelAndTakesClicks) {
  const testy::snimek menu = vzor("wait 1000\nshot vzor.png\nclose\n");
  const testy::snimek nastaveni = vzor("move 300 125\npress left\nrelease left\nwait 1000\nshot vzor.png\nclose\n");
  ASSERT_TRUE(menu.ok() && nastaveni.ok());
  k.stranou();
  hra h = spust(k, "");
  const misto m = ukazano(k, menu);
  ASSERT_GE(m.x, 0) << "the menu is not shown whole; stderr: " << h.err();
  klikni(k, m, 300, 125);
  k.stranou();
  const misto n = ukazano(k, nastaveni);
  EXPECT_EQ(n.x, m.x) << "the settings screen after the click";
  EXPECT_EQ(n.y, m.y);
  klikni(k, m, 320, 410, 800);  // the screen's "O.K."
  klikni(k, m, 300, 445, 0);    // "Konec"
  EXPECT_EQ(dockej(h), 0) << h.err();
  EXPECT_NE(h.out().find(FAREWELL), std::string::npos) << h.out();
  EXPECT_EQ(h.err(), "");
}

// The close button of the title bar ends the game the orderly way, which
// writes last.cfg (empty at the start) whole. The decorations' library
// draws the title bar on only some starts under this weston, so the game is
// started again until one has it.
TEST_F(Wayland, TheCloseButtonSavesTheSettings) {
  const testy::snimek menu = vzor("wait 1000\nshot vzor.png\nclose\n");
  ASSERT_TRUE(menu.ok());
  for (int pokus = 0; pokus < 12; ++pokus) {
    // Away from the window, where "Konec" of the start before would light up.
    k.stranou();
    hra h = spust(k, "");
    const misto m = ukazano(k, menu);
    ASSERT_GE(m.x, 0) << "the menu is not shown whole; stderr: " << h.err();
    if (!titulek(k.obrazovka(), m)) {
      klikni(k, m, 300, 445, 0);
      ASSERT_EQ(dockej(h), 0) << h.err();
      continue;
    }
    // The close button is the last one at the right of the title bar.
    k.najed(m.x + 640 - 16, m.y - 12);
    k.xdotool("click 1");
    EXPECT_EQ(dockej(h), 0) << h.err();
    EXPECT_NE(h.out().find(FAREWELL), std::string::npos) << h.out();
    EXPECT_EQ(testy::soubor(h.dir + "/last.cfg"), testy::cfg(testy::nastaveni{}));
    return;
  }
  FAIL() << "no start had a title bar";
}

// A compositor that goes away (killed under the game) ends the game as a
// lost X display does: the orderly exit, which saves, one line on standard
// error, status 1.
TEST_F(Wayland, LosingTheCompositorEndsTheOrderlyWayWithStatus1) {
  const testy::snimek menu = vzor("wait 1000\nshot vzor.png\nclose\n");
  ASSERT_TRUE(menu.ok());
  testy::nastaveni zacatek;
  zacatek.sirka = zacatek.vyska = 8, zacatek.miny = 10;
  k.stranou();
  hra h = spust(k, testy::cfg(zacatek));
  const misto m = ukazano(k, menu);
  ASSERT_GE(m.x, 0) << "the menu is not shown whole; stderr: " << h.err();
  // "Nastaveni", the preset "Expert", the screen's "O.K.": saved as it is left.
  klikni(k, m, 300, 125);
  klikni(k, m, 520, 180, 300);
  klikni(k, m, 320, 410, 600);
  k.zabij_weston();
  EXPECT_EQ(dockej(h), 1) << h.err();
  testy::nastaveni chci = zacatek;
  chci.sirka = 30, chci.vyska = 16, chci.miny = 99;
  EXPECT_EQ(testy::soubor(h.dir + "/last.cfg"), testy::cfg(chci));
  const std::string err = h.err();
  EXPECT_EQ(err.rfind(LOST, 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(h.out().find(FAREWELL), std::string::npos) << h.out();
  EXPECT_EQ(testy::vystup("ls -A '" + h.dir + "'"), "last.cfg");
}

}  // namespace
