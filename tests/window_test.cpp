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
#include <string>
#include <thread>

#include "displej.h"
#include "skript.h"

namespace {

constexpr const char* FAREWELL = "A to je vse pratele ...";
constexpr int WAIT_S = 20;

// Standard output of a shell command, without the last newline.
std::string vystup(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

struct hra {
  pid_t pid = -1;
  std::string dir;
  std::string out() const { return testy::soubor(dir + "/../" + jmeno() + ".out"); }
  std::string err() const { return testy::soubor(dir + "/../" + jmeno() + ".err"); }
  std::string jmeno() const { return dir.substr(dir.rfind('/') + 1); }
};

// Starts build/pastolovina in a fresh folder; its output goes beside the
// folder, so the folder itself shows whether the game wrote anything.
hra spust(bool s_displejem) {
  hra h;
  h.dir = testy::novyadresar();
  const std::string out = h.dir + "/../" + h.jmeno() + ".out", err = h.dir + "/../" + h.jmeno() + ".err";
  h.pid = fork();
  if (h.pid == 0) {
    if (chdir(h.dir.c_str()) != 0) _exit(126);
    int in = open("/dev/null", O_RDONLY);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0), dup2(o, 1), dup2(e, 2);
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

// The exit status, or -1 when the game is still running after WAIT_S (it is then killed).
int dockej(hra& h) {
  const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(WAIT_S);
  int status = 0;
  while (std::chrono::steady_clock::now() < konec) {
    if (waitpid(h.pid, &status, WNOHANG) == h.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(h.pid, SIGKILL);
  waitpid(h.pid, &status, 0);
  return -1;
}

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
  std::system(("xdotool windowraise " + okno + " mousemove --window " + okno + " " + std::to_string(wx) + " " + std::to_string(wy) +
               " && sleep 0.2 && xdotool click 1")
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
