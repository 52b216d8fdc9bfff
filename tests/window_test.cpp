// SPDX-License-Identifier: MIT
// The real game in a window under the X server of $DISPLAY, driven with xdotool.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "displej.h"
#include "okno_obraz.h"
#include "skript.h"

namespace {

constexpr const char* FAREWELL = "A to je vse pratele ...";
constexpr int WAIT_S = 20;

using testy::vystup;

struct hra {
  pid_t pid = -1;
  std::string dir;
  std::string out() const { return testy::soubor(dir + "/../" + jmeno() + ".out"); }
  std::string err() const { return testy::soubor(dir + "/../" + jmeno() + ".err"); }
  std::string jmeno() const { return dir.substr(dir.rfind('/') + 1); }
};

// Starts build/pastolovina in a fresh folder, with last.cfg holding cfg when
// one is given; its output goes beside the folder, so the folder itself
// shows whether the game wrote anything.
hra spust(bool s_displejem, const std::optional<std::string>& cfg = std::nullopt) {
  hra h;
  h.dir = testy::novyadresar();
  if (cfg) testy::zapis(h.dir + "/last.cfg", *cfg);
  const std::string out = h.dir + "/../" + h.jmeno() + ".out", err = h.dir + "/../" + h.jmeno() + ".err";
  h.pid = fork();
  if (h.pid == 0) {
    testy::presmeruj(h.dir, out, err);
    // The window's kept size goes beside the folder, never into the tester's home.
    setenv("XDG_CONFIG_HOME", (h.dir + ".config").c_str(), 1);
    if (!s_displejem) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
    }
    execl(GAME_BINARY, GAME_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  return h;
}

int dockej(hra& h) { return testy::dockej(h.pid, WAIT_S); }

// The game's window, found by its process and title once it is shown.
std::string okno(const hra& h) {
  return vystup("timeout " + std::to_string(WAIT_S) + " xdotool search --all --sync --onlyvisible --pid " +
                std::to_string(h.pid) + " --name '^Pastolovina$' 2>/dev/null | head -n 1");
}

struct rozmer {
  int w = 0, h = 0;
};

rozmer velikost(const std::string& okno) {
  rozmer r;
  const std::string g = vystup("xdotool getwindowgeometry --shell " + okno);
  std::sscanf(g.c_str() + g.find("WIDTH="), "WIDTH=%d", &r.w);
  std::sscanf(g.c_str() + g.find("HEIGHT="), "HEIGHT=%d", &r.h);
  return r;
}

// Clicks the picture point (x, y): the picture is scaled by the largest whole
// factor that fits the window and centred in it.
void klikni(const std::string& okno, int x, int y) {
  const rozmer r = velikost(okno);
  const int s = std::max(1, std::min(r.w / 640, r.h / 480));
  const int ox = (r.w - 640 * s) / 2, oy = (r.h - 480 * s) / 2;
  const int wx = ox + x * s + s / 2, wy = oy + y * s + s / 2;
  std::system(("xdotool windowraise " + okno + " mousemove --window " + okno + " " + std::to_string(wx) + " " +
               std::to_string(wy) + " && sleep 0.2 && xdotool click 1")
                  .c_str());
}

// The tests of one X server take turns (ctest runs tests side by side):
// another game's window over this one would take its click.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    TESTY_POTREBUJE_DISPLEJ();
    const char* display = std::getenv("DISPLAY");
    const char* tmp = std::getenv("TMPDIR");
    std::string lock = std::string(tmp ? tmp : "/tmp") + "/pastolovina-window-test" + display + ".lock";
    zamek = open(lock.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(zamek, 0) << lock;
    ASSERT_EQ(flock(zamek, LOCK_EX), 0);
  }
  void TearDown() override {
    if (zamek >= 0) close(zamek);
  }
  int zamek = -1;
};

struct velikostokna {
  const char* jak;
  int w, h;  // 0: as the game opened it
};
void PrintTo(const velikostokna& v, std::ostream* os) { *os << v.jak; }

class WindowSize : public Window, public ::testing::WithParamInterface<velikostokna> {};

TEST_P(WindowSize, KonecEndsTheGameWithTheFarewell) {
  hra h = spust(true);
  const std::string w = okno(h);
  ASSERT_FALSE(w.empty()) << "no window appeared; stderr: " << h.err();
  const velikostokna v = GetParam();
  if (v.w > 0) {
    std::system(("xdotool windowsize --sync " + w + " " + std::to_string(v.w) + " " + std::to_string(v.h)).c_str());
    const rozmer r = velikost(w);
    ASSERT_EQ(r.w, v.w);
    ASSERT_EQ(r.h, v.h);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  klikni(w, 300, 445);
  EXPECT_EQ(dockej(h), 0) << "stderr: " << h.err();
  EXPECT_NE(h.out().find(FAREWELL), std::string::npos) << h.out();
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSize,
                         ::testing::Values(velikostokna{"opened", 0, 0}, velikostokna{"twice_letterboxed", 1500, 1000},
                                           velikostokna{"once_letterboxed", 1000, 700}),
                         [](const auto& info) { return std::string(info.param.jak); });

TEST_F(Window, SigtermRunsTheOrderlyExit) {
  hra h = spust(true);
  ASSERT_FALSE(okno(h).empty()) << "no window appeared; stderr: " << h.err();
  kill(h.pid, SIGTERM);
  EXPECT_EQ(dockej(h), 0);
  EXPECT_NE(h.out().find(FAREWELL), std::string::npos) << h.out();
}

struct signal_case {
  const char* jak;
  int sig;  // 0: the window is closed instead
};
void PrintTo(const signal_case& c, std::ostream* os) { *os << c.jak; }

class WindowSignal : public Window, public ::testing::WithParamInterface<signal_case> {};

// The game sleeps without a timeout in the idle menu, so the signal or the
// close must wake it.
TEST_P(WindowSignal, RunsTheOrderlyExitFromTheIdleMenu) {
  hra h = spust(true, "");
  const std::string w = okno(h);
  ASSERT_FALSE(w.empty()) << "no window appeared; stderr: " << h.err();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto poslano = std::chrono::steady_clock::now();
  if (GetParam().sig == 0)
    ASSERT_TRUE(testy::zavri(w));
  else
    kill(h.pid, GetParam().sig);
  EXPECT_EQ(dockej(h), 0) << h.err();
  // The exit routine's farewell lasts half a second; a wait that the signal
  // did not end would add its own sleep to it.
  EXPECT_LT(std::chrono::steady_clock::now() - poslano, std::chrono::milliseconds(2000));
  EXPECT_NE(h.out().find(FAREWELL), std::string::npos) << h.out();
  EXPECT_EQ(testy::soubor(h.dir + "/last.cfg").size(), 138u);
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowSignal,
                         ::testing::Values(signal_case{"SIGTERM", SIGTERM}, signal_case{"SIGINT", SIGINT},
                                           signal_case{"SIGHUP", SIGHUP}, signal_case{"window_closed", 0}),
                         [](const auto& info) { return std::string(info.param.jak); });

using testy::rozdilu;

// The main menu in the window, whole and after a resize, against the
// headless runner's picture of the same moment.
TEST_F(Window, ShowsThePicturePixelForPixel) {
  const testy::beh b = testy::spustcisty("wait 1000\nshot menu.png\nclose\n");
  const testy::snimek menu = testy::nacti(b.dir + "/menu.png");
  ASSERT_TRUE(menu.ok()) << b.err;
  const testy::spojeni drz;
  std::system("xdotool mousemove 0 0");  // the pointer away from where the window opens
  hra h = spust(true, "");
  const std::string w = okno(h);
  ASSERT_FALSE(w.empty()) << "no window appeared; stderr: " << h.err();
  for (const rozmer r : {rozmer{0, 0}, rozmer{1000, 700}, rozmer{1400, 1000}}) {
    if (r.w > 0)
      std::system(("xdotool windowsize --sync " + w + " " + std::to_string(r.w) + " " + std::to_string(r.h)).c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const testy::obraz o = testy::sejmi(w);
    ASSERT_GT(o.w, 0);
    EXPECT_EQ(rozdilu(o, menu), 0) << "window " << o.w << "x" << o.h;
  }
  kill(h.pid, SIGTERM);
  EXPECT_EQ(dockej(h), 0);
}

// A button held while the game starts: the menu waits for its release.
TEST_F(Window, WaitsForAButtonHeldAtStartUp) {
  const testy::beh b = testy::spustcisty("wait 1000\nshot menu.png\nclose\n");
  const testy::snimek menu = testy::nacti(b.dir + "/menu.png");
  ASSERT_TRUE(menu.ok()) << b.err;
  const testy::spojeni drz;
  std::system("xdotool mousemove 0 0 mousedown 1");
  hra h = spust(true, "");
  const std::string w = okno(h);
  if (w.empty()) std::system("xdotool mouseup 1");
  ASSERT_FALSE(w.empty()) << "no window appeared; stderr: " << h.err();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  const testy::obraz drzeno = testy::sejmi(w);
  std::system("xdotool mouseup 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  const testy::obraz pusteno = testy::sejmi(w);
  ASSERT_GT(drzeno.w, 0);
  EXPECT_GT(rozdilu(drzeno, menu), 0) << "the menu was drawn while the button was held";
  EXPECT_EQ(std::count(drzeno.px.begin(), drzeno.px.end(), 0u), static_cast<long>(drzeno.px.size()))
      << "the picture before the menu is black";
  EXPECT_EQ(rozdilu(pusteno, menu), 0) << "the menu after the release";
  kill(h.pid, SIGTERM);
  EXPECT_EQ(dockej(h), 0);
}

// How often text occurs in out.
int kolikrat(const std::string& out, const std::string& text) {
  int n = 0;
  for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
  return n;
}

TEST_F(Window, SigtermDuringTheFarewellDoesNotRunTheExitAgain) {
  hra h = spust(true);
  const std::string w = okno(h);
  ASSERT_FALSE(w.empty()) << "no window appeared; stderr: " << h.err();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  klikni(w, 300, 445);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  kill(h.pid, SIGTERM);
  EXPECT_EQ(dockej(h), 0) << "stderr: " << h.err();
  EXPECT_EQ(kolikrat(h.out(), FAREWELL), 1) << h.out();
  EXPECT_EQ(kolikrat(h.out(), "Saving ..."), 1) << h.out();
}

TEST(WindowNoDisplay, FailsWithOneLineAndWritesNothing) {
  hra h = spust(false);
  EXPECT_EQ(dockej(h), 1);
  const std::string err = h.err();
  EXPECT_NE(err.find("pastolovina: cannot start graphics: "), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(vystup("ls -A '" + h.dir + "'"), "");
}

}  // namespace
