// SPDX-License-Identifier: MIT
// The window's title and drops under a private X server: a replay's title says its state
// (paused, its speed), the screenshot key says in the title where the picture went and the
// note goes again, and a replay file dropped on the window (the desktop's drag and drop
// protocol, spoken here with Xlib) plays in a window of its own while the game goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "game_skript.h"
#include "skript.h"
#include "xvfb.h"

// Last: Xlib's macros (None, Bool) would clash with the test library's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Seconds. It bounds both the search for a window and the wait for the game's exit.
constexpr int WAIT_S = 20;

// Owns one Xvfb process for the length of a test. Copying is deleted because a copy's destructor
// would signal and reap the same pid a second time.
struct xserver {
  std::string displej;
  pid_t pid = -1;
  xserver() { pid = testy::spustxvfb(displej, 1600, 1200); }
  ~xserver() {
    // The guard matters: kill with pid -1 would signal every process the user may signal. The
    // waitpid leaves no zombie behind.
    if (pid > 0) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
  }
  xserver(const xserver&) = delete;
  xserver& operator=(const xserver&) = delete;
  // The shell applies the DISPLAY assignment to the first command of a pipeline only, so cmd has
  // to begin with the program that talks to the X server.
  std::string vystup(const std::string& cmd) const { return testy::vystup("DISPLAY=" + displej + " " + cmd); }
  void xdotool(const std::string& args) const { vystup("xdotool " + args + " >/dev/null 2>&1"); }
};

void cekej(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct hra {
  pid_t pid = -1;
  std::string dir, okno;
  std::string err() const { return testy::soubor(dir + "/window.err"); }
};

// The game in dir with these arguments; its window found by its title.
hra spust(const xserver& x, const std::string& dir, const char* arg1, const char* arg2, const std::string& title) {
  hra h;
  h.dir = dir;
  h.pid = fork();
  if (h.pid == 0) {
    // From here on the child must leave through _exit, never return into the test runner: 126
    // means the folder could not be entered, 127 that the game could not be executed.
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::freopen("/dev/null", "r", stdin);
    std::freopen((dir + "/window.out").c_str(), "w", stdout);
    std::freopen((dir + "/window.err").c_str(), "w", stderr);
    setenv("DISPLAY", x.displej.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_CONFIG_HOME", (dir + "/.config").c_str(), 1);
    // execl stops reading at the first null pointer, so a null arg1 and arg2 start the game with
    // no arguments at all.
    execl(GAME_BINARY, GAME_BINARY, arg1, arg2, static_cast<char*>(nullptr));
    _exit(127);
  }
  // The title is a regular expression inside single quotes, hence [(] for a literal parenthesis;
  // --all demands that pid and title both match. When the timeout strikes, okno stays empty, which
  // the tests assert against.
  h.okno = x.vystup("timeout " + std::to_string(WAIT_S) + " xdotool search --all --sync --onlyvisible --pid " +
                    std::to_string(h.pid) + " --name '" + title + "' 2>/dev/null | head -n 1");
  cekej(500);
  return h;
}

// The window's title as the window manager reads it (UTF-8).
std::string titulek(const xserver& x, const std::string& okno) {
  const std::string p = x.vystup("xprop -id " + okno + " _NET_WM_NAME");
  // xprop prints the value between double quotes, so the text from the first quote to the last is
  // the title. Without the property there is no quote, and the result is empty.
  const std::size_t a = p.find('"'), b = p.rfind('"');
  return a == std::string::npos || b == a ? "" : p.substr(a + 1, b - a - 1);
}

// Waits until the title is the one wanted; returns the last one read.
std::string dockej_titulek(const xserver& x, const std::string& okno, const std::string& chci, int ms = 3000) {
  std::string t;
  // The default 3000 ms gives 60 reads. The time xprop itself takes comes on top, so ms is the
  // least wait before giving up, not the most.
  for (int i = 0; i < ms / 50; ++i) {
    t = titulek(x, okno);
    if (t == chci) break;
    cekej(50);
  }
  return t;
}

// A game recorded by the runner that lasts a while: a cell, 30 seconds, "Konec".
std::string nahrana_hra(const std::string& dir) {
  testy::nastaveni n;
  n.sirka = n.vyska = 8, n.miny = 10, n.zact = 1;
  testy::zapis(dir + "/last.cfg", testy::cfg(n));
  // The same number goes to rozlozeni and into the script's time line, so that the cell picked
  // from the computed layout is the one the recorded game has at that place.
  const long cas = 1000000005;
  const testy::deska d = testy::rozlozeni(cas, 8, 8, 10);
  int fx = 0, fy = 0;
  d.najdi(-1, fx, fy);
  testy::zapis(dir + "/script.txt",
               "time " + std::to_string(cas) + "\n" + testy::dohry() + testy::klik(d.stredx(fx), d.stredy(fy)) +
                   "wait 30000\n" + testy::klik(testy::KONECX, testy::KONECY) + "wait 1000\n" +
                   testy::klik(testy::DOMENUX, testy::DIALOGY) + testy::klik(testy::MENUKONECX, testy::MENUKONECY));
  testy::vystup("cd '" + dir + "' && '" HEADLESS_BINARY "' --record script.txt");
  // The star stands outside the quotes so that the shell expands it. If nothing was recorded, the
  // result is empty and the callers stop there.
  return testy::vystup("ls '" + dir + "'/replays/*.replay | head -n 1");
}

TEST(WindowTitle, AReplaySaysItsStateAsTheKeysChangeIt) {
  const xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  const std::string dir = testy::novyadresar();
  const std::string soubor = nahrana_hra(dir);
  ASSERT_FALSE(soubor.empty());
  hra h = spust(x, dir, "--replay", soubor.c_str(), "^Pastolovina [(]replay[)]$");
  ASSERT_FALSE(h.okno.empty()) << h.err();
  // Each step starts from the state the one before left, so the order is fixed. The speed climbs
  // to 4× while paused, and two minuses bring it back to 1×, which the title leaves out. Four more
  // would pass ¼× after two, so the last step also checks that the speed stops there.
  const struct {
    const char* keys;
    const char* title;
  } steps[] = {
      {"key space", "Pastolovina (replay, paused)"},  {"type +", "Pastolovina (replay, paused, 2×)"},
      {"type +", "Pastolovina (replay, paused, 4×)"}, {"key space", "Pastolovina (replay, 4×)"},
      {"key minus minus", "Pastolovina (replay)"},    {"key minus minus minus minus", "Pastolovina (replay, ¼×)"},
  };
  for (const auto& s : steps) {
    // The keys carry no window of their own and go to whichever window has the focus, so the focus
    // is set first in the same xdotool call.
    x.xdotool("windowfocus --sync " + h.okno + " " + s.keys);
    EXPECT_EQ(dockej_titulek(x, h.okno, s.title), s.title) << s.keys;
  }
  x.xdotool("key Escape");
  EXPECT_EQ(testy::dockej(h.pid, WAIT_S), 0) << h.err();
}

TEST(WindowTitle, TheScreenshotKeySaysWhereThePictureWentForAMoment) {
  const xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  const std::string dir = testy::novyadresar();
  testy::zapis(dir + "/last.cfg", "");
  hra h = spust(x, dir, nullptr, nullptr, "^Pastolovina$");
  ASSERT_FALSE(h.okno.empty()) << h.err();
  x.xdotool("windowfocus --sync " + h.okno + " key F12");
  std::string t;
  // Comparing with rfind at position 0 tests for a prefix. The pause sits in the loop's increment,
  // so up to 40 reads come 50 ms apart.
  for (int i = 0; i < 40 && t.rfind("Pastolovina: screenshot ", 0) != 0; ++i, cekej(50)) t = titulek(x, h.okno);
  const std::string prefix = "Pastolovina: screenshot " + dir + "/pastolovina-";
  // This has to be an ASSERT: on a shorter title the substr below would throw, and the file name's
  // last four characters could not be taken.
  ASSERT_EQ(t.substr(0, prefix.size()), prefix) << t;
  const std::string file = t.substr(std::strlen("Pastolovina: screenshot "));
  EXPECT_EQ(file.substr(file.size() - 4), ".png");
  EXPECT_TRUE(testy::nacti(file).ok()) << file;
  // The note goes by itself, the pointer still.
  EXPECT_EQ(dockej_titulek(x, h.okno, "Pastolovina", 8000), "Pastolovina");
  // A folder the picture cannot go to says so instead.
  ASSERT_EQ(std::system(("chmod a-w '" + dir + "'").c_str()), 0);
  x.xdotool("windowfocus --sync " + h.okno + " key F12");
  t.clear();
  for (int i = 0; i < 40 && t.find("no screenshot") == std::string::npos; ++i, cekej(50)) t = titulek(x, h.okno);
  // Write permission comes back before anything is checked, so a failed check cannot leave a
  // read-only folder behind.
  std::system(("chmod u+w '" + dir + "'").c_str());
  // Root writes regardless of the permission bits, so the refusal can only be expected from an
  // ordinary user.
  if (geteuid() != 0) {
    EXPECT_EQ(t, "Pastolovina: no screenshot: Permission denied");
  }
  kill(h.pid, SIGTERM);
  testy::dockej(h.pid, WAIT_S);
}

// ---- The drop, as a file manager makes it (XDND version 5).

struct xdnd {
  Display* d;
  Window source;
  Atom a(const char* name) { return XInternAtom(d, name, False); }
  void client(Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = type;
    // With format 32 Xlib takes the data as five longs, even where a long has 64 bits.
    e.xclient.format = 32;
    long data[5] = {l0, l1, l2, l3, l4};
    for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = data[i];
    // With an empty event mask the X server delivers the event to the client that created the
    // target window, whatever events that client selected.
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
  }
  // Waits for a client message of this type, answering the selection's request meanwhile.
  bool wait_for(Atom type, const std::string& uri) {
    // 200 rounds of 25 ms give about five seconds. XPending is asked before XNextEvent because the
    // latter blocks on an empty queue and would defeat this limit.
    for (int i = 0; i < 200; ++i) {
      while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == ClientMessage && e.xclient.message_type == type) return true;
        if (e.type == SelectionRequest) {
          const XSelectionRequestEvent& r = e.xselectionrequest;
          // The data must be in the requestor's property before the SelectionNotify goes out,
          // since that event tells the requestor to read it.
          XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(uri.data()), static_cast<int>(uri.size()));
          XEvent n{};
          n.xselection.type = SelectionNotify;
          n.xselection.requestor = r.requestor;
          n.xselection.selection = r.selection;
          n.xselection.target = r.target;
          n.xselection.property = r.property;
          n.xselection.time = r.time;
          XSendEvent(d, r.requestor, False, NoEventMask, &n);
          XFlush(d);
        }
      }
      cekej(25);
    }
    return false;
  }
};

TEST(WindowDrop, AReplayFileDroppedOnTheWindowPlaysInAWindowOfItsOwn) {
  const xserver x;
  ASSERT_GT(x.pid, 0) << "Xvfb did not start";
  const std::string dir = testy::novyadresar();
  const std::string soubor = nahrana_hra(dir);
  ASSERT_FALSE(soubor.empty());
  hra h = spust(x, dir, nullptr, nullptr, "^Pastolovina$");
  ASSERT_FALSE(h.okno.empty()) << h.err();
  const std::string cfg = testy::soubor(dir + "/last.cfg");

  Display* d = XOpenDisplay(x.displej.c_str());
  ASSERT_NE(d, nullptr);
  // The source window is never mapped; it exists to own the selection and to receive the target's
  // replies.
  xdnd x11{d, XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)};
  XSelectInput(d, x11.source, PropertyChangeMask);
  const Window target = std::strtoul(h.okno.c_str(), nullptr, 10);
  // Ownership comes before the first message, because the target may ask for the data as soon as
  // it knows of the drag.
  XSetSelectionOwner(d, x11.a("XdndSelection"), x11.source, CurrentTime);
  const Atom uri_list = x11.a("text/uri-list");
  // The protocol version sits in the top byte, so 5L << 24 announces version 5. The low bit stays
  // 0, which says that the types offered are all in this message, here just one.
  x11.client(target, x11.a("XdndEnter"), static_cast<long>(x11.source), 5L << 24, static_cast<long>(uri_list), 0, 0);
  // The pointer's place is packed as x in the upper 16 bits and y in the lower, both 100, counted
  // from the root window's corner.
  x11.client(target, x11.a("XdndPosition"), static_cast<long>(x11.source), 0, (100L << 16) | 100, CurrentTime,
             static_cast<long>(x11.a("XdndActionCopy")));
  // A text/uri-list ends each line with CR LF. The path goes in unescaped.
  const std::string uri = "file://" + soubor + "\r\n";
  ASSERT_TRUE(x11.wait_for(x11.a("XdndStatus"), uri)) << "the window does not take drops";
  x11.client(target, x11.a("XdndDrop"), static_cast<long>(x11.source), 0, CurrentTime, 0, 0);
  // The connection must stay open until this reply: closing it destroys the source window and with
  // it the selection the target reads from.
  EXPECT_TRUE(x11.wait_for(x11.a("XdndFinished"), uri));
  XCloseDisplay(d);

  // A second window plays the replay; the first one's game goes on.
  const std::string druhe = x.vystup("timeout " + std::to_string(WAIT_S) +
                                     " xdotool search --sync --onlyvisible --name '^Pastolovina [(]replay[)]$' "
                                     "2>/dev/null | head -n 1");
  ASSERT_FALSE(druhe.empty()) << h.err();
  EXPECT_NE(druhe, h.okno);
  EXPECT_EQ(titulek(x, h.okno), "Pastolovina");
  // atoi turns empty output into 0, which the next check catches.
  const pid_t prehravac = std::atoi(x.vystup("xdotool getwindowpid " + druhe).c_str());
  EXPECT_GT(prehravac, 0);
  EXPECT_NE(prehravac, h.pid);
  x.xdotool("windowfocus --sync " + druhe + " key Escape");
  // The player is not a child this test forked, so waitpid cannot follow it; its window is polled
  // for up to about ten seconds instead.
  for (int i = 0; i < 100 && !x.vystup("xdotool search --name '^Pastolovina [(]replay[)]$'").empty(); ++i) cekej(100);
  EXPECT_EQ(x.vystup("xdotool search --name '^Pastolovina [(]replay[)]$'"), "");
  // With WNOHANG, 0 means the child is still running. Nothing is reaped then, so the dockej below
  // can still collect it.
  EXPECT_EQ(waitpid(h.pid, nullptr, WNOHANG), 0) << "the game ended with the replay";
  kill(h.pid, SIGTERM);
  testy::dockej(h.pid, WAIT_S);
  EXPECT_EQ(testy::soubor(dir + "/last.cfg").size(), cfg.size());
}

}  // namespace
