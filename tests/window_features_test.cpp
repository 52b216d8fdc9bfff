// SPDX-License-Identifier: MIT
// The window's own features under a private X server with a window manager:
// the minimum size, the kept scale and full-screen state, the screenshot key,
// and the message box of a failed save. Driven with xdotool and xprop.
#include <fcntl.h>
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
#include <string>
#include <thread>
#include <vector>

#include "okno_obraz.h"
#include "skript.h"
#include "xvfb.h"

namespace {

constexpr int WAIT_S = 20;
// Big enough for three times the picture: the opening scale is not capped at 2.
constexpr int SCREEN_W = 2000, SCREEN_H = 1560;
constexpr int OPENING_SCALE = 3;
const std::string SAVE_FAILED = "Saving ...Nelze zapisovat na disk, informace se neukladaji ...";

std::string displej;  // the private X server, ":N"
pid_t xvfb = -1, wm = -1;

// A shell command's output on the private X server.
std::string vystup(const std::string& cmd) { return testy::vystup("DISPLAY=" + displej + " " + cmd); }

std::vector<std::string> radky(const std::string& text) {
  std::vector<std::string> r;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) r.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return r;
}

void prikaz(const std::string& cmd) { vystup(cmd + " >/dev/null 2>&1"); }

void cekej(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

pid_t spustxvfb(std::string& display) { return testy::spustxvfb(display, SCREEN_W, SCREEN_H); }

// openbox on the X server displej names, once it manages windows; -1 when
// it did not start.
pid_t spustopenbox() {
  // Without key bindings: Debian's default runs a screenshot tool on PrintScreen.
  const std::string rc = testy::novyadresar() + "/rc.xml";
  testy::zapis(rc,
               "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
               "<keyboard></keyboard></openbox_config>\n");
  const pid_t p = fork();
  if (p == 0) {
    setenv("DISPLAY", displej.c_str(), 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1), dup2(null, 2);
    execlp("openbox", "openbox", "--config-file", rc.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 100 && vystup("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos; ++i)
    cekej(50);
  if (vystup("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) return p;
  if (p > 0) kill(p, SIGTERM), waitpid(p, nullptr, 0);
  return -1;
}

// The suite's X server: openbox manages its windows, so the minimum size and
// full screen are a window manager's, as on a desktop.
void spustx() {
  xvfb = spustxvfb(displej);
  if (xvfb < 0) displej.clear();
  ASSERT_GT(xvfb, 0) << "Xvfb did not start";
  wm = spustopenbox();
  ASSERT_GT(wm, 0) << "openbox did not start";
}

struct hra {
  pid_t pid = -1;
  std::string dir;     // the current folder: last.cfg and screenshots
  std::string config;  // XDG_CONFIG_HOME
  std::string okno;
  std::string out() const { return testy::soubor(dir + ".out"); }
  std::string err() const { return testy::soubor(dir + ".err"); }
  std::string stav() const { return testy::soubor(config + "/pastolovina/window.conf"); }
};

// A fresh folder with an empty last.cfg, so the game opens silently at the
// menu, and a fresh configuration folder beside it.
hra pripravhru() {
  hra h;
  h.dir = testy::novyadresar();
  h.config = testy::novyadresar();
  testy::zapis(h.dir + "/last.cfg", "");
  return h;
}

void spust(hra& h) {
  h.pid = fork();
  if (h.pid == 0) {
    testy::presmeruj(h.dir, h.dir + ".out", h.dir + ".err");
    setenv("DISPLAY", displej.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_CONFIG_HOME", h.config.c_str(), 1);
    execl(GAME_BINARY, GAME_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  h.okno = vystup("timeout " + std::to_string(WAIT_S) + " xdotool search --all --sync --onlyvisible --pid " +
                  std::to_string(h.pid) + " --name '^Pastolovina$' 2>/dev/null | head -n 1");
  cekej(300);
}

int dockej(hra& h) { return testy::dockej(h.pid, WAIT_S); }

struct rozmer {
  int w = 0, h = 0;
  bool operator==(const rozmer&) const = default;
};
void PrintTo(const rozmer& r, std::ostream* os) { *os << r.w << "x" << r.h; }

rozmer velikost(const std::string& okno) {
  rozmer r;
  const std::string g = vystup("xdotool getwindowgeometry --shell " + okno);
  if (g.find("WIDTH=") == std::string::npos) return r;
  std::sscanf(g.c_str() + g.find("WIDTH="), "WIDTH=%d", &r.w);
  std::sscanf(g.c_str() + g.find("HEIGHT="), "HEIGHT=%d", &r.h);
  return r;
}

bool celaobrazovka(const std::string& okno) {
  return vystup("xprop -id " + okno + " _NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
}

// The window point of picture point (x, y): the largest whole scale that fits, centred.
void najed(const std::string& okno, int x, int y) {
  const rozmer r = velikost(okno);
  const int s = std::max(1, std::min(r.w / 640, r.h / 480));
  const int wx = (r.w - 640 * s) / 2 + x * s + s / 2, wy = (r.h - 480 * s) / 2 + y * s + s / 2;
  prikaz("xdotool mousemove --window " + okno + " " + std::to_string(wx) + " " + std::to_string(wy));
  cekej(200);
}

void klikni(const std::string& okno, int x, int y) {
  najed(okno, x, y);
  prikaz("xdotool click 1");
}

// Keys go to the focused window, as a player's do.
void klavesa(const std::string& okno, const std::string& key) {
  prikaz("xdotool windowactivate --sync " + okno + " key " + key);
  cekej(500);
}

void konec(hra& h) { klikni(h.okno, 300, 445); }

class WindowFeatures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { spustx(); }
  static void TearDownTestSuite() {
    for (pid_t p : {wm, xvfb})
      if (p > 0) kill(p, SIGTERM), waitpid(p, nullptr, 0);
    wm = xvfb = -1;
  }
  void SetUp() override {
    if (displej.empty()) GTEST_FAIL() << "no private X server";
  }
};

TEST_F(WindowFeatures, MinimumSizeReachesTheWindowManager) {
  hra h = pripravhru();
  spust(h);
  ASSERT_FALSE(h.okno.empty()) << h.err();
  EXPECT_NE(vystup("xprop -id " + h.okno + " WM_NORMAL_HINTS").find("minimum size: 640 by 480"), std::string::npos)
      << vystup("xprop -id " + h.okno + " WM_NORMAL_HINTS");
  prikaz("xdotool windowsize --sync " + h.okno + " 300 200");
  cekej(300);
  EXPECT_EQ(velikost(h.okno), (rozmer{640, 480}));
  konec(h);
  EXPECT_EQ(dockej(h), 0) << h.err();
}

// A window manager that ignores the minimum (here there is none) may make
// the window smaller: the picture shrinks with it instead of being cropped,
// so "Konec" is still where it is drawn.
TEST_F(WindowFeatures, BelowTheMinimumThePictureShrinksInsteadOfBeingCropped) {
  std::string holy;
  const pid_t x = spustxvfb(holy);
  ASSERT_GT(x, 0) << "Xvfb did not start";
  const std::string spravce = displej;
  displej = holy;
  hra h = pripravhru();
  spust(h);
  EXPECT_FALSE(h.okno.empty()) << h.err();
  if (!h.okno.empty()) {
    prikaz("xdotool windowsize --sync " + h.okno + " 320 240");
    cekej(300);
    EXPECT_EQ(velikost(h.okno), (rozmer{320, 240}));
    prikaz("xdotool mousemove --window " + h.okno + " 150 222");
    cekej(200);
    prikaz("xdotool click 1");
    EXPECT_EQ(dockej(h), 0) << h.err();
  }
  displej = spravce;
  kill(x, SIGTERM);
  waitpid(x, nullptr, 0);
}

struct plocha {
  const char* jak;
  int w, h;   // the screen
  int scale;  // the window's at the start
};
void PrintTo(const plocha& p, std::ostream* os) { *os << p.jak; }

class Placement : public WindowFeatures, public ::testing::WithParamInterface<plocha> {};

// The opening scale leaves room for openbox's frame on both axes: the window
// with its title bar and edges lies on the screen, every column of it.
TEST_P(Placement, TheWindowAndItsFrameFitTheScreen) {
  const plocha p = GetParam();
  std::string holy;
  const pid_t x = testy::spustxvfb(holy, p.w, p.h);
  ASSERT_GT(x, 0) << "Xvfb did not start";
  const std::string spravce = displej;
  displej = holy;
  const pid_t o = spustopenbox();
  EXPECT_GT(o, 0) << "openbox did not start";
  if (o > 0) {
    hra h = pripravhru();
    spust(h);
    EXPECT_FALSE(h.okno.empty()) << h.err();
    if (!h.okno.empty()) {
      EXPECT_EQ(velikost(h.okno), (rozmer{p.scale * 640, p.scale * 480}));
      int left = -1, right = -1, top = -1, bottom = -1, wx = -1, wy = -1;
      for (int i = 0; i < 40 && left < 0; ++i, cekej(50))
        std::sscanf(vystup("xprop -id " + h.okno + " _NET_FRAME_EXTENTS").c_str(),
                    "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &left, &right, &top, &bottom);
      const std::string g = vystup("xdotool getwindowgeometry --shell " + h.okno);
      std::sscanf(g.c_str() + std::min(g.size(), g.find("X=")), "X=%d", &wx);
      std::sscanf(g.c_str() + std::min(g.size(), g.find("Y=")), "Y=%d", &wy);
      const rozmer r = velikost(h.okno);
      EXPECT_GT(left + right + top + bottom, 0) << "openbox gave the window no frame";
      EXPECT_GE(wx - left, 0) << g;
      EXPECT_GE(wy - top, 0) << g;
      EXPECT_LE(wx + r.w + right, p.w) << g << " frame " << left << " " << right;
      EXPECT_LE(wy + r.h + bottom, p.h) << g << " frame " << top << " " << bottom;
      konec(h);
      EXPECT_EQ(dockej(h), 0) << h.err();
    }
    kill(o, SIGTERM), waitpid(o, nullptr, 0);
  }
  displej = spravce;
  kill(x, SIGTERM), waitpid(x, nullptr, 0);
}

// openbox's frame is 1 pixel at each side, a 20-pixel title bar and a
// 5-pixel bottom edge.
INSTANTIATE_TEST_SUITE_P(Screens, Placement,
                         ::testing::Values(plocha{"twice_as_wide_as_the_picture", 1280, 1024, 1},
                                           plocha{"room_for_the_frame_beside_2x", 1320, 1024, 2},
                                           plocha{"no_room_for_the_title_bar_above_2x", 1400, 980, 1}),
                         [](const auto& info) { return std::string(info.param.jak); });

struct ulozenystav {
  const char* jak;
  const char* soubor;  // nullptr: no file
  rozmer okno;         // 0 x 0: full screen
  const char* potom;   // the file after Konec
};
void PrintTo(const ulozenystav& u, std::ostream* os) { *os << u.jak; }

const std::string DEFAULT_STATE = "scale=" + std::to_string(OPENING_SCALE) + "\nfullscreen=0\n";
constexpr rozmer OPENING{OPENING_SCALE * 640, OPENING_SCALE * 480};

class KeptState : public WindowFeatures, public ::testing::WithParamInterface<ulozenystav> {};

// The window opens as the file says, or at the defaults when the file is
// missing or damaged; after Konec the file says how the window was left.
TEST_P(KeptState, OpensAsTheFileSaysAndKeepsHowItWasLeft) {
  const ulozenystav u = GetParam();
  hra h = pripravhru();
  if (u.soubor) {
    mkdir((h.config + "/pastolovina").c_str(), 0700);
    testy::zapis(h.config + "/pastolovina/window.conf", u.soubor);
  }
  spust(h);
  ASSERT_FALSE(h.okno.empty()) << h.err();
  if (u.okno.w == 0) {
    EXPECT_TRUE(celaobrazovka(h.okno));
    EXPECT_EQ(velikost(h.okno), (rozmer{SCREEN_W, SCREEN_H}));
  } else {
    EXPECT_FALSE(celaobrazovka(h.okno));
    EXPECT_EQ(velikost(h.okno), u.okno);
  }
  konec(h);
  EXPECT_EQ(dockej(h), 0) << h.err();
  const std::string stav = h.stav();
  EXPECT_NE(stav.find(u.potom), std::string::npos) << stav;
  EXPECT_EQ(vystup("ls -A '" + h.dir + "'"), "last.cfg") << "only last.cfg belongs in the current folder";
  EXPECT_EQ(testy::soubor(h.dir + "/last.cfg").size(), 138u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeptState,
    ::testing::Values(ulozenystav{"missing", nullptr, OPENING, DEFAULT_STATE.c_str()},
                      ulozenystav{"scale_1", "scale=1\nfullscreen=0\n", {640, 480}, "scale=1\nfullscreen=0\n"},
                      ulozenystav{"scale_2_with_comments_kept_as_it_is",
                                  "# kept\r\n\r\nscale=2\r\nnewer=key\r\n",
                                  {1280, 960},
                                  "# kept\r\n\r\nscale=2\r\nnewer=key\r\n"},
                      ulozenystav{"too_big_for_the_desktop", "scale=9\n", OPENING, DEFAULT_STATE.c_str()},
                      ulozenystav{"full_screen", "scale=1\nfullscreen=1\n", {0, 0}, "scale=1\nfullscreen=1\n"},
                      ulozenystav{"damaged_value", "scale=1\nfullscreen=2\n", OPENING, DEFAULT_STATE.c_str()},
                      ulozenystav{"damaged_key_twice", "scale=1\nscale=1\n", OPENING, DEFAULT_STATE.c_str()},
                      ulozenystav{"damaged_no_equals", "scale 1\n", OPENING, DEFAULT_STATE.c_str()},
                      ulozenystav{"damaged_zero", "scale=0\n", OPENING, DEFAULT_STATE.c_str()},
                      ulozenystav{"damaged_huge_number", "scale=99999999999999999999\n", OPENING,
                                  DEFAULT_STATE.c_str()},
                      ulozenystav{"damaged_binary", "\x89PNG\r\n\x1a\n\xff\xfe", OPENING, DEFAULT_STATE.c_str()}),
    [](const auto& info) { return std::string(info.param.jak); });

// A folder or a FIFO where the file should be opens at the defaults at
// once (a FIFO is never waited on); the state then cannot be kept, which
// is said on standard error and is no failure of the game.
TEST_F(WindowFeatures, StateFileThatIsNoFileMeansTheDefaults) {
  for (const char* jak : {"folder", "fifo"}) {
    hra h = pripravhru();
    const std::string cesta = h.config + "/pastolovina/window.conf";
    mkdir((h.config + "/pastolovina").c_str(), 0700);
    if (std::string(jak) == "folder") {
      mkdir(cesta.c_str(), 0700);
      testy::zapis(cesta + "/x", "scale=1\n");
    } else {
      ASSERT_EQ(mkfifo(cesta.c_str(), 0600), 0);
    }
    spust(h);
    ASSERT_FALSE(h.okno.empty()) << jak << ": " << h.err();
    EXPECT_EQ(velikost(h.okno), OPENING) << jak;
    konec(h);
    EXPECT_EQ(dockej(h), 0) << jak << ": " << h.err();
  }
}

// F11, Alt+Enter and Alt+keypad Enter each toggle full screen; the windowed
// size comes back, and the state at the end is kept.
TEST_F(WindowFeatures, FullScreenKeysToggleAndTheStateIsKept) {
  hra h = pripravhru();
  mkdir((h.config + "/pastolovina").c_str(), 0700);
  testy::zapis(h.config + "/pastolovina/window.conf", "scale=1\n");
  spust(h);
  ASSERT_FALSE(h.okno.empty()) << h.err();
  bool cela = false;
  for (const char* key : {"F11", "F11", "alt+Return", "alt+Return", "alt+KP_Enter", "alt+KP_Enter", "F11"}) {
    klavesa(h.okno, key);
    cela = !cela;
    EXPECT_EQ(celaobrazovka(h.okno), cela) << key;
    EXPECT_EQ(velikost(h.okno), (cela ? rozmer{SCREEN_W, SCREEN_H} : rozmer{640, 480})) << key;
  }
  // Enter alone is a key for the program, not for the window.
  klavesa(h.okno, "KP_Enter");
  EXPECT_TRUE(celaobrazovka(h.okno));
  konec(h);
  EXPECT_EQ(dockej(h), 0) << h.err();
  EXPECT_NE(h.stav().find("scale=1\nfullscreen=1\n"), std::string::npos) << h.stav();
}

std::string razitko(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// The menu with the pointer over "Nova hra", which lights it: the screenshot
// keys write exactly the picture the headless runner's shot gives of the
// same screen, without the pointer, under a new name each time; files that
// already have the name of this second are left alone.
TEST_F(WindowFeatures, ScreenshotKeysWriteThePictureUnderNewNames) {
  const testy::beh vzor = testy::spustcisty("move 300 45\nshot vzor.png\n");
  const testy::snimek ocekavany = testy::nacti(vzor.dir + "/vzor.png");
  ASSERT_TRUE(ocekavany.ok()) << vzor.err;

  hra h = pripravhru();
  spust(h);
  ASSERT_FALSE(h.okno.empty()) << h.err();
  najed(h.okno, 300, 45);
  // Names of the coming seconds are taken already, by files that must stay as they are.
  const std::time_t ted = std::time(nullptr);
  std::vector<std::string> obsazene;
  for (int s = 0; s < 4; ++s) {
    obsazene.push_back("pastolovina-" + razitko(ted + s) + ".png");
    testy::zapis(h.dir + "/" + obsazene.back(), "not a picture");
  }
  // A link under the next free name is not followed.
  const std::string odkaz = h.dir + "/pastolovina-" + razitko(ted) + "-2.png";
  ASSERT_EQ(symlink("cil", odkaz.c_str()), 0);
  klavesa(h.okno, "F12");
  klavesa(h.okno, "Print");
  ASSERT_LT(std::time(nullptr) - ted, 4) << "too slow for the names taken in advance";
  konec(h);
  EXPECT_EQ(dockej(h), 0) << h.err();

  for (const std::string& n : obsazene) EXPECT_EQ(testy::soubor(h.dir + "/" + n), "not a picture") << n;
  std::vector<std::string> nove;
  for (const std::string& n : radky(vystup("ls '" + h.dir + "' | grep -v -e '^last.cfg$' -e '^cil$'")))
    if (std::find(obsazene.begin(), obsazene.end(), n) == obsazene.end() && h.dir + "/" + n != odkaz) nove.push_back(n);
  ASSERT_EQ(nove.size(), 2u) << vystup("ls -l '" + h.dir + "'");
  for (const std::string& n : nove) {
    EXPECT_TRUE(n.rfind("pastolovina-", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".png") << n;
    const testy::snimek s = testy::nacti(h.dir + "/" + n);
    ASSERT_TRUE(s.ok()) << n;
    EXPECT_TRUE(s.px == ocekavany.px) << n << " differs from the headless runner's shot";
  }
  struct stat st {};
  EXPECT_TRUE(lstat(odkaz.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
  EXPECT_NE(access((h.dir + "/cil").c_str(), F_OK), 0) << "the link was followed";
}

constexpr std::uint32_t VGA[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Window pixels that differ from the picture at the window's scale, black bars around it.
long rozdilu(const testy::obraz& o, const testy::snimek& s) {
  const int k = std::max(1, std::min(o.w / 640, o.h / 480));
  const int ox = (o.w - 640 * k) / 2, oy = (o.h - 480 * k) / 2;
  long n = 0;
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) {
      const int px = x - ox, py = y - oy;
      const bool obrazek = px >= 0 && py >= 0 && px < 640 * k && py < 480 * k;
      n += o.px[y * o.w + x] != (obrazek ? VGA[s.at(px / k, py / k) & 15] : 0u);
    }
  return n;
}

struct server {
  const char* jak;
  bool spravce;  // under openbox, or with no window manager at all (a kiosk)
};
void PrintTo(const server& s, std::ostream* os) { *os << s.jak; }

class HeldAtStartUp : public WindowFeatures, public ::testing::WithParamInterface<server> {};

// A button held while the game starts, with the pointer where the window
// opens: the start-up waits for its release, with or without a window
// manager, and then shows the menu.
TEST_P(HeldAtStartUp, TheMenuWaitsForTheRelease) {
  const testy::beh b = testy::spustcisty("wait 1000\nshot menu.png\nclose\n");
  const testy::snimek menu = testy::nacti(b.dir + "/menu.png");
  ASSERT_TRUE(menu.ok()) << b.err;
  std::string holy;
  pid_t x = -1;
  const std::string spravce = displej;
  if (!GetParam().spravce) {
    x = spustxvfb(holy);
    ASSERT_GT(x, 0) << "Xvfb did not start";
    displej = holy;
  }
  {
    // The X server forgets the held button when its last client goes.
    const testy::spojeni drz(displej);
    prikaz("xdotool mousemove " + std::to_string(SCREEN_W / 2) + " " + std::to_string(SCREEN_H / 2) + " mousedown 1");
    hra h = pripravhru();
    spust(h);
    EXPECT_FALSE(h.okno.empty()) << h.err();
    if (!h.okno.empty()) {
      cekej(800);
      const testy::obraz drzeno = testy::sejmi(h.okno, displej);
      prikaz("xdotool mouseup 1");
      cekej(800);
      const testy::obraz pusteno = testy::sejmi(h.okno, displej);
      EXPECT_GT(drzeno.w, 0);
      EXPECT_EQ(std::count(drzeno.px.begin(), drzeno.px.end(), 0u), static_cast<long>(drzeno.px.size()))
          << "the picture is not black while the button is held";
      EXPECT_EQ(rozdilu(pusteno, menu), 0) << "the menu after the release";
      konec(h);
      EXPECT_EQ(dockej(h), 0) << h.err();
    }
    prikaz("xdotool mouseup 1");
  }
  displej = spravce;
  if (x > 0) kill(x, SIGTERM), waitpid(x, nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, HeldAtStartUp,
                         ::testing::Values(server{"under_openbox", true}, server{"no_window_manager", false}),
                         [](const auto& info) { return std::string(info.param.jak); });

// An X server that shares no memory with the game (as over ssh -X): the
// window shows the same picture at 3x and 2x, and after a click the dialog
// it opens, drawn by the presents of changed parts alone.
TEST_F(WindowFeatures, WithoutSharedMemoryThePictureIsTheSame) {
  const testy::beh b = testy::spustcisty(
      "wait 1000\nshot menu.png\nmove 300 45\npress left\nrelease left\nwait 1000\nshot dialog.png\nclose\n");
  const testy::snimek menu = testy::nacti(b.dir + "/menu.png"), dialog = testy::nacti(b.dir + "/dialog.png");
  ASSERT_TRUE(menu.ok() && dialog.ok()) << b.err;
  std::string holy;
  const pid_t x = testy::spustxvfb(holy, SCREEN_W, SCREEN_H, {"-extension", "MIT-SHM"});
  ASSERT_GT(x, 0) << "Xvfb did not start";
  const std::string spravce = displej;
  displej = holy;
  EXPECT_EQ(vystup("xdpyinfo -queryExtensions").find("MIT-SHM"), std::string::npos) << "the server shares memory";
  {
    const testy::spojeni drz(displej);
    hra h = pripravhru();
    spust(h);
    EXPECT_FALSE(h.okno.empty()) << h.err();
    if (!h.okno.empty()) {
      cekej(500);
      testy::obraz o = testy::sejmi(h.okno, displej);
      EXPECT_EQ(std::min(o.w / 640, o.h / 480), OPENING_SCALE);
      EXPECT_EQ(rozdilu(o, menu), 0) << "the menu at " << o.w << "x" << o.h;
      prikaz("xdotool windowsize --sync " + h.okno + " 1301 999");
      cekej(500);
      o = testy::sejmi(h.okno, displej);
      EXPECT_EQ(rozdilu(o, menu), 0) << "the menu at " << o.w << "x" << o.h;
      klikni(h.okno, 300, 45);
      cekej(800);
      o = testy::sejmi(h.okno, displej);
      EXPECT_EQ(rozdilu(o, dialog), 0) << "the new game dialog at " << o.w << "x" << o.h;
      kill(h.pid, SIGTERM);
      EXPECT_EQ(dockej(h), 0) << h.err();
    }
  }
  displej = spravce;
  kill(x, SIGTERM), waitpid(x, nullptr, 0);
}

// The top-level windows titled Pastolovina; the message box sets its title
// only as UTF-8, which xdotool's search cannot read, so xwininfo lists them.
std::vector<std::string> okna_pastolovina() {
  std::vector<std::string> ids;
  for (const std::string& r : radky(vystup("xwininfo -root -tree | grep '\"Pastolovina\"'"))) {
    const std::size_t at = r.find("0x");
    if (at != std::string::npos) ids.push_back(r.substr(at, r.find(' ', at) - at));
  }
  return ids;
}

// The first shown message box: a dialog titled Pastolovina. (Its id may be
// the one the game's window had, which the game's ended connection freed.)
std::string najdibox() {
  for (int i = 0; i < WAIT_S * 10; ++i) {
    for (const std::string& id : okna_pastolovina())
      if (vystup("xprop -id " + id + " _NET_WM_WINDOW_TYPE").find("DIALOG") != std::string::npos &&
          vystup("xwininfo -id " + id).find("IsViewable") != std::string::npos)
        return id;
    cekej(100);
  }
  return "";
}

// SDL shows the box from a process of its own, which outlives a killed game.
void zavriboxy() {
  for (const std::string& id : okna_pastolovina()) prikaz("xdotool windowkill " + id);
}

// A game started without a terminal on standard error (its output goes to
// files here, as from the desktop) shows a failed save in a box after the
// window has closed, and ends with the failure's status once it is closed.
TEST_F(WindowFeatures, FailedSaveWithoutTerminalShowsAMessageBox) {
  hra h = pripravhru();
  // A folder named last.cfg reads as a missing file and cannot be replaced.
  unlink((h.dir + "/last.cfg").c_str());
  mkdir((h.dir + "/last.cfg").c_str(), 0700);
  testy::zapis(h.dir + "/last.cfg/keep", "");
  spust(h);
  ASSERT_FALSE(h.okno.empty()) << h.err();
  konec(h);
  const std::string box = najdibox();
  ASSERT_FALSE(box.empty()) << "no message box; stdout: " << h.out();
  EXPECT_EQ(waitpid(h.pid, nullptr, WNOHANG), 0) << "the game must wait for the box";
  cekej(300);
  const std::string obraz = vystup(std::string(WINDOW_HELPER) + " grab " + box);
  prikaz("xdotool windowactivate --sync " + box + " key Return");
  EXPECT_EQ(dockej(h), 1) << h.err();
  EXPECT_NE(h.out().find(SAVE_FAILED), std::string::npos) << h.out();

  // The same box shown with the expected text looks the same, pixel for pixel.
  const pid_t vzor = fork();
  if (vzor == 0) {
    setenv("DISPLAY", displej.c_str(), 1);
    execl(WINDOW_HELPER, WINDOW_HELPER, "box", "Pastolovina", SAVE_FAILED.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string vzorbox = najdibox();
  cekej(300);
  const std::string vzorobraz = vzorbox.empty() ? "" : vystup(std::string(WINDOW_HELPER) + " grab " + vzorbox);
  prikaz("xdotool windowactivate --sync " + vzorbox + " key Return");
  kill(vzor, SIGKILL);
  waitpid(vzor, nullptr, 0);
  EXPECT_FALSE(obraz.empty());
  EXPECT_EQ(obraz, vzorobraz) << "the box does not show the save's message";
  zavriboxy();
}

// On a terminal the message stays on the terminal, where the player sees it:
// no box, and the game ends at once with the failure's status.
TEST_F(WindowFeatures, FailedSaveOnATerminalShowsNoBox) {
  hra h = pripravhru();
  unlink((h.dir + "/last.cfg").c_str());
  mkdir((h.dir + "/last.cfg").c_str(), 0700);
  testy::zapis(h.dir + "/last.cfg/keep", "");
  // script gives the game a terminal for its input and both its outputs; the
  // Enter written to it answers the prompt about the unreadable last.cfg.
  const std::string cmd = "cd '" + h.dir + "' && DISPLAY=" + displej + " XDG_CONFIG_HOME='" + h.config +
                          "' script -qec '" + GAME_BINARY + "' /dev/null > '" + h.dir + ".out' 2>&1";
  FILE* terminal = popen(cmd.c_str(), "w");
  ASSERT_NE(terminal, nullptr);
  cekej(500);
  std::fputs("\n", terminal);
  std::fflush(terminal);
  const std::string okno = vystup("timeout " + std::to_string(WAIT_S) +
                                  " xdotool search --sync --onlyvisible --name '^Pastolovina$' | head -n 1");
  ASSERT_FALSE(okno.empty()) << h.out();
  const pid_t pid = std::atoi(vystup("xdotool getwindowpid " + okno).c_str());
  ASSERT_GT(pid, 0);
  cekej(300);
  klikni(okno, 300, 445);
  // The game ends by itself; a box would keep it waiting.
  bool ukoncena = false;
  for (int i = 0; i < WAIT_S * 10 && !ukoncena; ++i) {
    ukoncena = kill(pid, 0) != 0;
    if (!ukoncena) cekej(100);
  }
  EXPECT_TRUE(okna_pastolovina().empty()) << "a box over a terminal";
  zavriboxy();
  const int status = pclose(terminal);
  EXPECT_TRUE(ukoncena);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << h.out();
  EXPECT_NE(h.out().find(SAVE_FAILED), std::string::npos) << h.out();
}

// Started from a terminal, the farewell ends its line, so the shell's prompt
// starts on a line of its own; into a file it stays as the original wrote it.
TEST_F(WindowFeatures, OnATerminalTheFarewellEndsItsLine) {
  hra h = pripravhru();
  const std::string cmd = "cd '" + h.dir + "' && DISPLAY=" + displej + " XDG_CONFIG_HOME='" + h.config +
                          "' script -qec '" + GAME_BINARY + "' /dev/null > '" + h.dir + ".out' 2>&1";
  FILE* terminal = popen(cmd.c_str(), "w");
  ASSERT_NE(terminal, nullptr);
  const std::string okno = vystup("timeout " + std::to_string(WAIT_S) +
                                  " xdotool search --sync --onlyvisible --name '^Pastolovina$' | head -n 1");
  ASSERT_FALSE(okno.empty()) << h.out();
  cekej(300);
  klikni(okno, 300, 445);
  const int status = pclose(terminal);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << h.out();
  const std::string out = h.out(), end = "A to je vse pratele ...\r\n";
  EXPECT_TRUE(out.size() >= end.size() && out.compare(out.size() - end.size(), end.size(), end) == 0) << out;

  hra soubor = pripravhru();
  spust(soubor);
  ASSERT_FALSE(soubor.okno.empty()) << soubor.err();
  konec(soubor);
  EXPECT_EQ(dockej(soubor), 0) << soubor.err();
  const std::string original = soubor.out(), farewell = "A to je vse pratele ...";
  EXPECT_TRUE(original.size() >= farewell.size() &&
              original.compare(original.size() - farewell.size(), farewell.size(), farewell) == 0)
      << original;
}

}  // namespace
