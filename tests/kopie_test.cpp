// SPDX-License-Identifier: MIT
// Two copies of the game on one folder at once: neither undoes the other's records or settings,
// whatever the order of their saves; also across PID namespaces and on a full disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_skript.h"

using namespace testy;

namespace {
constexpr long S = 1000000005;
const std::string IDLE = "move 10 10\nwait 1000000000\n";  // the menu or a dialog, until SIGTERM
const std::string BEST = klik(300, 365), VYNULUJ = klik(340, 430);
const std::string NASTAVENI = klik(300, 125), EXPERT = klik(520, 180), NASTAVENIOK = klik(320, 410);
const std::string KONEC = klik(MENUKONECX, MENUKONECY);

nastaveni deska8() {
  nastaveni n;
  n.sirka = n.vyska = 8, n.miny = 10;
  n.zacn = "Stary", n.zact = 300;
  n.pokn = "Stary", n.pokt = 400;
  return n;
}

// A won game on the board of n, `pomalu` ms slower than the quickest, the name typed and ended.
std::string vyhra(const nastaveni& n, const std::string& jmeno, int pomalu = 0) {
  return "time " + std::to_string(S) + "\n" + dohry() + (pomalu ? "wait " + std::to_string(pomalu) + "\n" : "") +
         vyhraj(rozlozeni(S, n.sirka, n.vyska, n.miny)) + "type " + jmeno + "\nkey 13\n";
}

// One copy started in the background in dir, its script and output in a folder of their own.
struct kopie {
  pid_t pid;
  std::string out, err;
};

kopie pozadi(const std::string& dir, const std::string& script, const std::vector<std::string>& pred = {}) {
  const std::string vedle = novyadresar();
  zapis(vedle + "/script.txt", script);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(97);
    const int out = open((vedle + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    const int err = open((vedle + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    std::vector<const char*> argv;
    for (const std::string& a : pred) argv.push_back(a.c_str());
    argv.push_back(HEADLESS_BINARY);
    argv.push_back("script.txt");
    argv.push_back(nullptr);
    const std::string cesta = vedle + "/script.txt";
    argv[argv.size() - 2] = cesta.c_str();
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(98);
  }
  return {pid, vedle + "/stdout.txt", vedle + "/stderr.txt"};
}

std::string cti(const std::string& path) {
  std::ifstream f(path);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Whether the process has spent this much processor time (in clock ticks):
// the runner reads last.cfg first of all and then spins in its polls, so a
// few ticks mean the file has been read (or it waits for the save lock).
bool bezi(pid_t pid, long tiku) {
  std::string stat = cti("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t za = stat.rfind(')');
  if (za == std::string::npos) return false;
  std::istringstream in(stat.substr(za + 2));
  std::string pole;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && in >> pole; ++i) {
    if (i == 14) utime = std::stol(pole);
    if (i == 15) stime = std::stol(pole);
  }
  return utime + stime >= tiku;
}

// Whether the process sleeps: the runner sleeps only while it waits for the save lock.
bool ceka(pid_t pid) { return cti("/proc/" + std::to_string(pid) + "/wchan") == "hrtimer_nanosleep"; }

bool dokud(const std::function<bool()>& podminka, int sekundy = 20) {
  const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
  while (!podminka())
    if (std::chrono::steady_clock::now() > konec)
      return false;
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return true;
}

std::string srekordem(std::string s, int offset, const std::string& zdroj) {
  // The name and its time, as another run saved them.
  const int k = (offset - 42) / 30;
  return s.replace(offset, 30, zdroj, offset, 30).replace(132 + 2 * k, 2, zdroj, 132 + 2 * k, 2);
}

// What a copy saves when it plays alone from the file: its reference.
std::string samotna(const std::string& start, const std::string& script) {
  const std::string dir = novyadresar();
  zapis(dir + "/last.cfg", start);
  const beh b = spust(script + KONEC, dir);
  EXPECT_EQ(b.status, 0) << b.err;
  return soubor(dir + "/last.cfg");
}
}  // namespace

TEST(TwoCopies, NeitherUndoesTheOthersRecordsOrSettings) {
  const nastaveni n8 = deska8();
  nastaveni n16 = n8;
  n16.sirka = n16.vyska = 16, n16.miny = 40;
  const std::string zaklad = cfg(n8);
  // Each copy's own result when alone: the records and settings it makes.
  const std::string a = samotna(zaklad, vyhra(n8, "Prvni") + klik(DOMENUX, DIALOGY));
  const std::string a_pomalu = samotna(zaklad, vyhra(n8, "Prvni", 3000) + klik(DOMENUX, DIALOGY));
  const std::string b = samotna(zaklad, vyhra(n8, "Druhy", 1500) + klik(DOMENUX, DIALOGY));
  const std::string b16 = samotna(cfg(n16), vyhra(n16, "Druhy") + klik(DOMENUX, DIALOGY));
  const std::string b_nula = samotna(zaklad, BEST + VYNULUJ + klik(225, 430));
  const std::string b_expert = samotna(zaklad, NASTAVENI + EXPERT + NASTAVENIOK);
  ASSERT_LT(cislo(a, 132), cislo(b, 132));
  ASSERT_LT(cislo(b, 132), cislo(a_pomalu, 132));

  const std::string a_skript = vyhra(n8, "Prvni") + klik(DOMENUX, DIALOGY) + KONEC;
  const struct {
    const char* jak;
    std::string startb;  // what B finds at its start; A then finds `zaklad`
    std::string b, a;    // their scripts; B idles at its end until it is told to end
    bool zamceno;        // both saves held back until both wait, so both merge against the same file
    std::string ocekavany;
  } pripady[] = {
      {"a record by A, then B, which idled all along, ends", zaklad, IDLE, a_skript, false, a},
      {"records by both in one category, A's better", zaklad, vyhra(n8, "Druhy", 1500) + IDLE, a_skript, true, a},
      {"records by both in one category, B's better", zaklad, vyhra(n8, "Druhy", 1500) + IDLE,
       vyhra(n8, "Prvni", 3000) + klik(DOMENUX, DIALOGY) + KONEC, true, b},
      {"records by each in a category of its own", cfg(n16), vyhra(n16, "Druhy") + IDLE, a_skript, true,
       srekordem(a, 72, b16)},
      {"a reset by B and a record by A", zaklad, BEST + VYNULUJ + IDLE, a_skript, true, srekordem(b_nula, 42, a)},
      {"the settings changed by B, a record by A", zaklad, NASTAVENI + EXPERT + NASTAVENIOK + IDLE, a_skript, true,
       srekordem(b_expert, 42, a)},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.jak);
    const std::string dir = novyadresar();
    zapis(dir + "/last.cfg", p.startb);
    const int zamek = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(zamek, 0);
    if (p.zamceno) {
      ASSERT_EQ(flock(zamek, LOCK_EX), 0);
    }
    const kopie kb = pozadi(dir, p.b);
    ASSERT_TRUE(dokud([&] { return bezi(kb.pid, 5) || ceka(kb.pid); }));
    zapis(dir + "/last.cfg", zaklad);
    const kopie ka = pozadi(dir, p.a);
    if (p.zamceno) {
      ASSERT_TRUE(dokud([&] { return ceka(ka.pid) && ceka(kb.pid); }));
    }
    close(zamek);
    EXPECT_EQ(dockej(ka.pid, 60), 0);
    EXPECT_EQ(cti(ka.out), "Loading ...\fSaving ...\fA to je vse pratele ...");
    kill(kb.pid, SIGTERM);
    EXPECT_EQ(dockej(kb.pid, 60), 0);
    EXPECT_EQ(cti(kb.out), "Loading ...\fSaving ...\fA to je vse pratele ...");
    EXPECT_EQ(soubor(dir + "/last.cfg"), p.ocekavany);
    EXPECT_EQ(soubory(dir), std::set<std::string>{"last.cfg"});
    std::filesystem::remove_all(dir);
  }
}

TEST(TwoCopies, InSeparatePidNamespacesBothSaveEveryTime) {
  if (geteuid() != 0 || std::system("unshare -p -f --mount-proc true > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs root and unshare";
  // Both copies are process 1 of their namespace. Each leaves the settings
  // screen thirty times with a change, a save each time, while the other does.
  std::string a, b;
  for (int i = 0; i < 30; ++i) {
    a += NASTAVENI + klik(520, i % 2 ? 100 : 140) + NASTAVENIOK;
    b += NASTAVENI + klik(520, i % 2 ? 100 : 180) + NASTAVENIOK;
  }
  const std::string dir = novyadresar();
  zapis(dir + "/last.cfg", cfg(deska8()));
  const std::vector<std::string> ns = {"unshare", "-p", "-f", "--mount-proc"};
  const kopie ka = pozadi(dir, a + KONEC, ns), kb = pozadi(dir, b + KONEC, ns);
  EXPECT_EQ(dockej(ka.pid, 120), 0);
  EXPECT_EQ(dockej(kb.pid, 120), 0);
  EXPECT_EQ(cti(ka.out), "Loading ...\fSaving ...\fA to je vse pratele ...");
  EXPECT_EQ(cti(kb.out), "Loading ...\fSaving ...\fA to je vse pratele ...");
  EXPECT_EQ(soubor(dir + "/last.cfg").size(), 138u);
  EXPECT_EQ(soubory(dir), std::set<std::string>{"last.cfg"});
  std::filesystem::remove_all(dir);
}

TEST(TwoCopies, AFullDiskKeepsTheRecordWrittenInPlace) {
  const std::string dir = novyadresar();
  if (geteuid() != 0 || mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "needs root to mount a small tmpfs";
  }
  const nastaveni n8 = deska8();
  zapis(dir + "/last.cfg", cfg(n8));
  std::system(("dd if=/dev/zero of='" + dir + "/plno' bs=4096 > /dev/null 2>&1").c_str());
  std::ofstream(dir + "/ani-bajt") << "x";  // the last block taken too
  const std::string a = samotna(cfg(n8), vyhra(n8, "Prvni") + klik(DOMENUX, DIALOGY));
  const kopie k = pozadi(dir, vyhra(n8, "Prvni") + klik(DOMENUX, DIALOGY) + KONEC);
  EXPECT_EQ(dockej(k.pid, 60), 0);
  EXPECT_EQ(cti(k.out), "Loading ...\fSaving ...\fA to je vse pratele ...");
  EXPECT_EQ(soubor(dir + "/last.cfg"), a);
  std::set<std::string> zbyva = soubory(dir);
  zbyva.erase("plno"), zbyva.erase("ani-bajt");
  EXPECT_EQ(zbyva, std::set<std::string>{"last.cfg"});
  umount(dir.c_str());
  std::filesystem::remove_all(dir);
}

TEST(TwoCopies, TheExitWaitsForAnotherCopysSaveAndGivesUpOnlyAfterItsTimeOrWhenStopped) {
  const std::string CEKA = "pastolovina: another copy of the game is saving; waiting for it to finish ...\n";
  const std::string NEULOZENO = "Loading ...\fSaving ...Nelze zapisovat na disk, informace se neukladaji ...";
  enum class jak { pusti, drzi, zastavi };
  const struct {
    const char* pripad;
    jak co;
    const char* sekund;  // PASTOLOVINA_LOCK_WAIT_SECONDS
    int status;
    std::string out, err;
  } pripady[] = {
      {"the other copy ends its save", jak::pusti, "60", 0, "Loading ...\fSaving ...\fA to je vse pratele ...", CEKA},
      {"the other copy holds the lock too long", jak::drzi, "1", 1, NEULOZENO,
       CEKA + "pastolovina: another copy of the game kept its save under way for 1 s; nothing was written\n"},
      {"asked to stop while it waits", jak::zastavi, "60", 1, NEULOZENO,
       CEKA + "pastolovina: asked to stop while another copy of the game was saving; nothing was written\n"},
  };
  const nastaveni n8 = deska8();
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.pripad);
    const std::string dir = novyadresar();
    zapis(dir + "/last.cfg", cfg(n8));
    // The other copy, stopped in the middle of its save, as far as the lock goes.
    const int zamek = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(zamek, 0);
    ASSERT_EQ(flock(zamek, LOCK_EX), 0);
    const kopie k = pozadi(dir, KONEC, {"env", std::string("PASTOLOVINA_LOCK_WAIT_SECONDS=") + p.sekund});
    ASSERT_TRUE(dokud([&] { return ceka(k.pid); }));
    if (p.co == jak::pusti) close(zamek);
    if (p.co == jak::zastavi) kill(k.pid, SIGTERM);
    EXPECT_EQ(dockej(k.pid, 30), p.status);
    if (p.co != jak::pusti) close(zamek);
    EXPECT_EQ(cti(k.out), p.out);
    EXPECT_EQ(cti(k.err), p.err);
    EXPECT_EQ(soubor(dir + "/last.cfg"), cfg(n8));
    EXPECT_EQ(soubory(dir), std::set<std::string>{"last.cfg"});
    std::filesystem::remove_all(dir);
  }
}
