// SPDX-License-Identifier: MIT
// The window build's command line (--help, --version, wrong arguments), the per-user folder and the start without a display, none needing X.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "skript.h"

namespace {

constexpr int WAIT_S = 20;

struct vysledek {
  int status = -1;  // -1: still running after WAIT_S (then killed)
  std::string out, err;
};

// Environment changes for the child: a value sets the variable, nullopt removes it.
using prostredi = std::map<std::string, std::optional<std::string>>;

struct spusteni {
  std::vector<std::string> args;
  prostredi env;
  std::string stdout_path = "";  // empty: a file beside the folder, read back
  bool pty_stdin = false;        // standard input a terminal that never sends a key
};

pid_t startuj(const std::string& dir, const spusteni& s, const std::string& out, const std::string& err, int& master) {
  master = -1;
  std::string slave;
  if (s.pty_stdin) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
    slave = ptsname(master);
  }
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(dir.c_str()) != 0) _exit(126);
  int in = open(s.pty_stdin ? slave.c_str() : "/dev/null", O_RDWR | O_NOCTTY);
  int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || o < 0 || e < 0) _exit(126);
  dup2(in, 0), dup2(o, 1), dup2(e, 2);
  for (const auto& [name, value] : s.env) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  std::vector<char*> argv{const_cast<char*>(GAME_BINARY)};
  for (const std::string& a : s.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(GAME_BINARY, argv.data());
  _exit(127);
}

int dockej(pid_t pid, int s = WAIT_S) { return testy::dockej(pid, s); }

// Runs build/pastolovina in dir (its output beside dir) until it ends.
vysledek spust(const std::string& dir, const spusteni& s) {
  const std::string out = s.stdout_path.empty() ? dir + ".out" : s.stdout_path, err = dir + ".err";
  int master = -1;
  const pid_t pid = startuj(dir, s, out, err, master);
  vysledek v;
  if (pid < 0) return v;
  v.status = dockej(pid);
  if (master >= 0) close(master);
  if (s.stdout_path.empty()) v.out = testy::soubor(out);
  v.err = testy::soubor(err);
  return v;
}

// No display at all: a window would fail with status 1, so a status of 0 or
// 2 shows that none was tried.
const prostredi bez_displeje{
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};

struct pripad {
  const char* jak;
  std::vector<std::string> args;
  int status;
  std::string out;  // exact; "*" for the help text
  std::string err;  // exact
};
void PrintTo(const pripad& p, std::ostream* os) { *os << p.jak; }

class CommandLine : public ::testing::TestWithParam<pripad> {};

TEST_P(CommandLine, AnswersWithoutAWindowAndWritesNothing) {
  const pripad& p = GetParam();
  const std::string dir = testy::novyadresar();
  const vysledek v = spust(dir, {p.args, bez_displeje});
  EXPECT_EQ(v.status, p.status) << v.err;
  if (p.out == "*") {
    EXPECT_EQ(v.out.rfind("Usage: pastolovina [--user-folder]\n", 0), 0u) << v.out;
    for (const char* word :
         {"--user-folder", "--help", "--version", "last.cfg", "$XDG_DATA_HOME/pastolovina",
          "~/.local/share/pastolovina", "current folder", "Alt+Enter", "F11", "F12", "leaves a blue \"?\"", "--stats",
          "--replay-link FILE [BASE-URL]", "dropped on the window"})
      EXPECT_NE(v.out.find(word), std::string::npos) << word;
    // Whole, up to its last line.
    EXPECT_EQ(v.out.substr(v.out.size() - 10), "settings.\n") << v.out;
  } else {
    EXPECT_EQ(v.out, p.out);
  }
  EXPECT_EQ(v.err, p.err);
  EXPECT_EQ(testy::soubor(dir + "/last.cfg"), "");
  EXPECT_EQ(rmdir(dir.c_str()), 0) << "the game wrote into " << dir;
}

const std::string VERZE = std::string("pastolovina ") + PASTOLOVINA_VERSION + "\n";
std::string neznamy(const std::string& a) { return "pastolovina: unknown argument '" + a + "'; try --help\n"; }

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(pripad{"help", {"--help"}, 0, "*", ""}, pripad{"version", {"--version"}, 0, VERZE, ""},
                      pripad{"help_wins_over_version", {"--version", "--help"}, 0, "*", ""},
                      pripad{"unknown", {"--bogus"}, 2, "", neznamy("--bogus")},
                      pripad{"short_help_is_unknown", {"-h"}, 2, "", neznamy("-h")},
                      pripad{"wrong_argument_wins_over_help", {"--help", "x"}, 2, "", neznamy("x")},
                      pripad{"after_user_folder", {"--user-folder", "extra"}, 2, "", neznamy("extra")},
                      pripad{"help_with_a_value", {"--help=1"}, 2, "", neznamy("--help=1")},
                      pripad{"empty", {""}, 2, "", neznamy("")},
                      pripad{"control_bytes_stay_on_one_line", {"a\nb\x1b[2J"}, 2, "", neznamy("a\\x0Ab\\x1B[2J")}),
    [](const auto& info) { return std::string(info.param.jak); });

TEST(CommandLineOutput, HelpThatCannotBeWrittenIsAFailure) {
  const std::string dir = testy::novyadresar();
  spusteni s{{"--help"}, bez_displeje};
  s.stdout_path = "/dev/full";
  const vysledek v = spust(dir, s);
  EXPECT_EQ(v.status, 1);
  EXPECT_EQ(v.err.rfind("pastolovina: cannot write to standard output: ", 0), 0u) << v.err;
}

// The first-run prompt for a missing last.cfg waits for a key at a terminal;
// without a display the game must end before it.
TEST(NoDisplay, EndsBeforeTheFirstRunPromptAtATerminal) {
  const std::string dir = testy::novyadresar();
  spusteni s{{}, bez_displeje};
  s.pty_stdin = true;
  const vysledek v = spust(dir, s);
  EXPECT_EQ(v.status, 1) << "stdout: " << v.out;
  EXPECT_EQ(v.err.rfind("pastolovina: cannot start graphics: ", 0), 0u) << v.err;
  EXPECT_EQ(std::count(v.err.begin(), v.err.end(), '\n'), 1) << v.err;
  EXPECT_EQ(v.out, "");
  EXPECT_EQ(rmdir(dir.c_str()), 0) << "the game wrote into " << dir;
}

// --user-folder with SDL's invisible dummy driver: where the folder is made,
// and that nothing lands in the folder the game was started from. (The
// install test sees last.cfg written there under X.)
struct slozka {
  const char* jak;
  std::optional<std::string> xdg;  // relative to the test's folder when it does not start with '/'
  bool xdg_absolutni;
  std::string ocekavana;  // relative to the test's folder
};
void PrintTo(const slozka& s, std::ostream* os) { *os << s.jak; }

class UserFolder : public ::testing::TestWithParam<slozka> {};

TEST_P(UserFolder, IsMadeForThePlayerAloneAndEntered) {
  const slozka& p = GetParam();
  const std::string root = testy::novyadresar(), start = root + "/start", home = root + "/home";
  ASSERT_EQ(mkdir(start.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  prostredi env{{"HOME", home}, {"SDL_VIDEODRIVER", "dummy"}, {"DISPLAY", std::nullopt}};
  env["XDG_DATA_HOME"] =
      p.xdg ? std::optional<std::string>((p.xdg_absolutni ? root + "/" : "") + *p.xdg) : std::nullopt;
  const std::string folder = root + "/" + p.ocekavana;

  int master = -1;
  const pid_t pid = startuj(start, {{"--user-folder"}, env}, root + "/out", root + "/err", master);
  ASSERT_GT(pid, 0);
  // The folder is made before the program runs and the signals are caught;
  // SIGTERM a little later ends the game the orderly way.
  struct stat st {};
  for (int i = 0; i < WAIT_S * 50 && stat(folder.c_str(), &st) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(pid, SIGTERM);
  EXPECT_EQ(dockej(pid), 0) << testy::soubor(root + "/err");
  ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(rmdir(start.c_str()), 0) << "the game wrote into the folder it was started in";
}

INSTANTIATE_TEST_SUITE_P(
    Places, UserFolder,
    ::testing::Values(slozka{"xdg_data_home", "data/deeper", true, "data/deeper/pastolovina"},
                      slozka{"default_under_home", std::nullopt, false, "home/.local/share/pastolovina"},
                      slozka{"empty_xdg_data_home_is_ignored", "", false, "home/.local/share/pastolovina"},
                      slozka{"relative_xdg_data_home_is_ignored", "data", false, "home/.local/share/pastolovina"}),
    [](const auto& info) { return std::string(info.param.jak); });

TEST(UserFolderFailure, AFileInTheWayEndsWithOneLineAndStatus1) {
  for (const std::string kde : {"data", "data/pastolovina"}) {
    const std::string root = testy::novyadresar();
    ASSERT_EQ(mkdir((root + "/data").c_str(), 0700), 0);
    testy::zapis(root + "/" + kde, kde == "data" ? "" : "x");
    if (kde == "data") {
      rmdir((root + "/data").c_str());
      testy::zapis(root + "/data", "");
    }
    const vysledek v =
        spust(root, {{"--user-folder"},
                     {{"XDG_DATA_HOME", root + "/data"}, {"SDL_VIDEODRIVER", "dummy"}, {"DISPLAY", std::nullopt}}});
    EXPECT_EQ(v.status, 1) << kde;
    EXPECT_EQ(v.err, "pastolovina: cannot use the folder " + root + "/data/pastolovina: Not a directory\n") << kde;
    EXPECT_EQ(testy::soubor(root + "/last.cfg"), "") << kde;
  }
}

}  // namespace
