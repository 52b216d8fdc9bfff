// SPDX-License-Identifier: MIT
// A save of last.cfg that fails or is killed at any of its file calls, replacing the file or writing it in place, leaves the old file or the new one, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "colours/schema.h"
#include "fuzz/kontrola.h"
#include "platform/files.h"
#include "records/rekordy.h"
#include "records/soubor.h"
#include "skript.h"

using namespace pastolovina;
using testy::obrazcfg;
using testy::soubory;

namespace {
const std::string ZPRAVA = "Saving ...Nelze zapisovat na disk, informace se neukladaji ...";

// The n-th file call of the save (counted from 1) is killed or fails with chyba.
struct porucha {
  int cislo = 0;
  bool zabit = false;
  int chyba = 0;
};

int citac = 0;
porucha aktivni;
int nazvy = -1;  // where the child writes the name of each call, one a line

int zasah(const char* volani) {
  ++citac;
  if (nazvy >= 0) {
    std::string radek = std::string(volani) + "\n";
    if (write(nazvy, radek.data(), radek.size()) < 0) _exit(98);
  }
  if (citac != aktivni.cislo) return 0;
  if (aktivni.zabit) raise(SIGKILL);
  return aktivni.chyba;
}

void novehodnoty() {
  vychozinastaveni();
  bpozadi = 3;
  vsirkapole = 16, vvyskapole = 16, vpocetmin = 40;
  std::strcpy(pokn, "Nova Jmena");
  pokt = 42;
}

std::string precti(int fd) {
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return s;
}

struct konec {
  bool zabit;
  int status;       // 10 when save returned, as after a save that went well
  std::string out;  // what it printed
  std::string volani;
};

// One save in a forked child that works in dir, with the new values and the fault.
konec uloz(const std::string& dir, porucha p) {
  int out[2], jmena[2];
  if (pipe(out) != 0 || pipe(jmena) != 0) return {false, -1, "", ""};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    close(jmena[0]);
    dup2(out[1], 1);
    if (chdir(dir.c_str()) != 0) _exit(99);
    novehodnoty();
    aktivni = p;
    citac = 0;
    nazvy = jmena[1];
    platform::file_fault = zasah;
    save();
    std::fflush(stdout);
    _exit(10);
  }
  close(out[1]);
  close(jmena[1]);
  std::string vypsano = precti(out[0]), volani = precti(jmena[0]);
  int stav = 0;
  waitpid(pid, &stav, 0);
  return {WIFSIGNALED(stav) && WTERMSIG(stav) == SIGKILL, WIFEXITED(stav) ? WEXITSTATUS(stav) : -1, vypsano, volani};
}

std::vector<std::string> radky(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string r; std::getline(in, r);) v.push_back(r);
  return v;
}

// How the old file stands in its folder: alone, so the save replaces it;
// alone but in a group other than the one a new file gets, so the save
// replaces it and hands the group on; or with a second hard link, so the
// save writes it in place.
enum class druh { sam, skupina, sodkazem };
constexpr gid_t JINASKUPINA = 65534;

class SettingsSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testy::novyadresar();
    stare = kontrola::vestavene();
    kontrola::nastavcislo(stare, 0, 5);
    stare.replace(42, 30, std::string("Stary Drzitel\0stare bajty za nulou", 30));
    novehodnoty();
    nove = obrazcfg();
    vychozinastaveni();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The folder holds the old file alone (or with its second link), readable
  // and writable by its owner and readable by the group.
  void znovu(druh d) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    testy::zapis(dir + "/last.cfg", stare);
    chmod((dir + "/last.cfg").c_str(), 0640);
    if (d == druh::sodkazem) {
      ASSERT_EQ(link((dir + "/last.cfg").c_str(), (dir + "/druhy.cfg").c_str()), 0);
    }
    if (d == druh::skupina) {
      ASSERT_EQ(chown((dir + "/last.cfg").c_str(), static_cast<uid_t>(-1), JINASKUPINA), 0);
    }
  }
  std::set<std::string> jen(druh d) const {
    return d != druh::sodkazem ? std::set<std::string>{"last.cfg"} : std::set<std::string>{"last.cfg", "druhy.cfg"};
  }
  // The second link still names the same file; the group is still the file's.
  void spojeno(druh d) const {
    struct stat a {
    }, b{};
    if (d == druh::skupina) {
      ASSERT_EQ(stat((dir + "/last.cfg").c_str(), &a), 0);
      EXPECT_EQ(a.st_gid, JINASKUPINA);
    }
    if (d != druh::sodkazem) return;
    ASSERT_EQ(stat((dir + "/last.cfg").c_str(), &a), 0);
    ASSERT_EQ(stat((dir + "/druhy.cfg").c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(a.st_nlink, 2u);
  }
  std::string cfg() const { return testy::soubor(dir + "/last.cfg"); }
  std::string dir, stare, nove;
};

std::size_t kde(const std::vector<std::string>& volani, const std::string& jmeno) {
  std::size_t i = 0;
  while (i < volani.size() && volani[i] != jmeno) ++i;
  return i;
}

// Whether the calls the save must make and check come in this order, among its others.
bool vporadi(const std::vector<std::string>& volani, const std::vector<std::string>& nutne) {
  std::size_t i = 0;
  for (const std::string& v : volani)
    if (i < nutne.size() && v == nutne[i]) ++i;
  return i == nutne.size();
}
}  // namespace

TEST_F(SettingsSave, ReplacesALoneFileCheckingEveryCallDownToTheFolder) {
  znovu(druh::sam);
  struct stat pred {};
  ASSERT_EQ(stat((dir + "/last.cfg").c_str(), &pred), 0);
  auto k = uloz(dir, {});
  EXPECT_EQ(k.status, 10);
  EXPECT_EQ(k.out, "Saving ...\f");
  EXPECT_EQ(cfg(), nove);
  struct stat st {};
  ASSERT_EQ(stat((dir + "/last.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_NE(st.st_ino, pred.st_ino);
  EXPECT_TRUE(vporadi(radky(k.volani), {"open temporary", "fchmod temporary", "write", "fsync", "close", "rename",
                                        "open folder", "fsync folder", "close folder"}))
      << k.volani;
}

TEST_F(SettingsSave, WritesASharedFileInPlaceCheckingEveryCall) {
  znovu(druh::sodkazem);
  testy::zapis(dir + "/last.cfg", stare + std::string(62, 'x'));  // longer than the new file
  auto k = uloz(dir, {});
  EXPECT_EQ(k.status, 10);
  EXPECT_EQ(k.out, "Saving ...\f");
  EXPECT_EQ(cfg(), nove);
  spojeno(druh::sodkazem);
  const auto volani = radky(k.volani);
  EXPECT_TRUE(vporadi(volani, {"open", "write", "ftruncate", "fsync", "close"})) << k.volani;
  EXPECT_EQ(kde(volani, "rename"), volani.size()) << k.volani;
  EXPECT_EQ(kde(volani, "open temporary"), volani.size()) << k.volani;
}

TEST_F(SettingsSave, AFaultAtAnyFileCallLeavesTheOldFileOrTheNewOneWhole) {
  for (druh d : {druh::sam, druh::skupina, druh::sodkazem}) {
    // Only root can give a file a group it is not in.
    if (d == druh::skupina && geteuid() != 0) continue;
    znovu(d);
    const auto volani = radky(uloz(dir, {}).volani);
    // The new bytes are in the file once the rename (or the in-place write) has been made.
    const std::size_t hotovo = d != druh::sodkazem ? kde(volani, "rename") : kde(volani, "write");
    const std::size_t docasny = kde(volani, "open temporary");
    ASSERT_LT(hotovo, volani.size());
    // The look at the file right before the write: a call of it that fails
    // counts as another writer's change, and the save merges again.
    const std::size_t kontrola = kde(volani, "check");
    std::size_t pokontrole = kontrola;
    while (pokontrole < volani.size() && volani[pokontrole] != "rename" && volani[pokontrole] != "open") ++pokontrole;
    ASSERT_LT(pokontrole, volani.size());
    if (d == druh::skupina) {
      ASSERT_LT(kde(volani, "fchown temporary"), volani.size());
    }
    for (std::size_t i = 0; i < volani.size(); ++i) {
      const std::string& v = volani[i];
      const bool disk = v == "write" || v == "fsync" || v == "close" || v == "ftruncate" || v == "open temporary";
      // Probes that only decide how to save, and the handing on of the group:
      // failing, they leave the file to be written in place.
      const bool volba = v == "stat folder" || v == "access folder" || v == "fchown temporary";
      // A failing removal of an old leftover does not touch this save, nor
      // does a lock that no system call gives: the save goes on checked.
      const bool uklid = v == "opendir" || v == "unlink leftover" || v == "open lock" || v == "flock";
      const bool sloucenoznovu = kontrola <= i && i < pokontrole;
      const bool ulozeno = i > hotovo && d != druh::sodkazem;
      // The temporary file refused for want of space: the old file takes the bytes in place.
      const bool namiste = docasny <= i && i < hotovo && d != druh::sodkazem;
      for (int chyba : disk ? std::vector<int>{ENOSPC, EDQUOT, EIO} : std::vector<int>{EIO}) {
        for (bool zabit : {true, false}) {
          if (zabit && chyba != EIO) continue;
          SCOPED_TRACE(std::string(d == druh::sam       ? "alone"
                                   : d == druh::skupina ? "in another group"
                                                        : "with a second link") +
                       ", call " + std::to_string(i + 1) + " " + v +
                       (zabit ? " killed" : " failing with " + std::string(strerrorname_np(chyba))));
          znovu(d);
          auto k = uloz(dir, {static_cast<int>(i + 1), zabit, chyba});
          if (zabit) {
            EXPECT_TRUE(k.zabit);
            EXPECT_EQ(cfg(), i > hotovo ? nove : stare);
            // A leftover of the killed save stays until it is a day old; then a save removes it.
            for (const std::string& f : soubory(dir)) {
              if (f.size() < 4 || f.substr(f.size() - 4) != ".tmp") continue;
              const timeval pred2dny[2] = {{time(nullptr) - 2 * 86400, 0}, {time(nullptr) - 2 * 86400, 0}};
              utimes((dir + "/" + f).c_str(), pred2dny);
            }
            auto dalsi = uloz(dir, {});
            EXPECT_EQ(dalsi.status, 10);
            EXPECT_EQ(cfg(), nove);
          } else if (ulozeno || volba || uklid || sloucenoznovu || (namiste && chyba != EIO)) {
            EXPECT_EQ(k.status, 10);
            EXPECT_EQ(k.out, "Saving ...\f");
            EXPECT_EQ(cfg(), nove);
          } else {
            // Past the in-place write the new bytes may be there, but not surely on the disk.
            EXPECT_EQ(k.status, 1);
            EXPECT_EQ(k.out, ZPRAVA);
            EXPECT_EQ(cfg(), i > hotovo ? nove : stare);
          }
          spojeno(d);
          EXPECT_EQ(soubory(dir), jen(d));
        }
      }
    }
  }
}

TEST_F(SettingsSave, LeftoversAreRemovedOnlyWhenADayOld) {
  znovu(druh::sam);
  const time_t ted = time(nullptr);
  const struct {
    std::string jmeno;
    time_t stari;  // seconds
    bool zustane;
  } pripady[] = {
      {"last.cfg.4242.tmp", 2 * 86400, false},              // an earlier version's, its process long gone
      {"last.cfg.0123456789abcdef.tmp", 2 * 86400, false},  // a killed save's
      {"last.cfg.4243.tmp", 60, true},                      // another PID namespace's save under way
      {"last.cfg.fedcba9876543210.tmp", 60, true},
      {"last.cfg.12ab.tmp", 2 * 86400, true},  // not a name a save makes
      {"last.cfg.0123456789ABCDEF.tmp", 2 * 86400, true},
      {"jiny.cfg.4242.tmp", 2 * 86400, true},
  };
  for (const auto& p : pripady) {
    testy::zapis(dir + "/" + p.jmeno, "zbytek");
    const timeval t[2] = {{ted - p.stari, 0}, {ted - p.stari, 0}};
    ASSERT_EQ(utimes((dir + "/" + p.jmeno).c_str(), t), 0);
  }
  auto k = uloz(dir, {});
  EXPECT_EQ(k.status, 10);
  EXPECT_EQ(cfg(), nove);
  std::set<std::string> zbyva{"last.cfg"};
  for (const auto& p : pripady)
    if (p.zustane) zbyva.insert(p.jmeno);
  EXPECT_EQ(soubory(dir), zbyva);
}

TEST_F(SettingsSave, ARenameRefusedAsBusyWritesTheFileInPlace) {
  // What a rename over a file bound on its name by a mount answers.
  znovu(druh::sam);
  const auto volani = radky(uloz(dir, {}).volani);
  const std::size_t rename = kde(volani, "rename");
  ASSERT_LT(rename, volani.size());
  znovu(druh::sam);
  struct stat pred {
  }, po{};
  ASSERT_EQ(stat((dir + "/last.cfg").c_str(), &pred), 0);
  auto k = uloz(dir, {static_cast<int>(rename + 1), false, EBUSY});
  EXPECT_EQ(k.status, 10);
  EXPECT_EQ(cfg(), nove);
  ASSERT_EQ(stat((dir + "/last.cfg").c_str(), &po), 0);
  EXPECT_EQ(po.st_ino, pred.st_ino);
  EXPECT_EQ(soubory(dir), std::set<std::string>{"last.cfg"});
}
