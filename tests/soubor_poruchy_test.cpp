// SPDX-License-Identifier: MIT
// A save of last.cfg that fails or is killed at any of its file calls leaves the old file or the new one, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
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

#include "app/obrazovky.h"
#include "colours/schema.h"
#include "fuzz/kontrola.h"
#include "records/rekordy.h"
#include "records/soubor.h"
#include "skript.h"

using namespace pastolovina;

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

std::string obraz() {
  unsigned char data[DELKACFG];
  zabal(data);
  return std::string(reinterpret_cast<char*>(data), DELKACFG);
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
  int status;        // 10 when save returned, as after a save that went well
  std::string out;   // what it printed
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
    ulozeni::zasah = zasah;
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

std::set<std::string> soubory(const std::string& dir) {
  std::set<std::string> jmena;
  for (const auto& e : std::filesystem::directory_iterator(dir)) jmena.insert(e.path().filename());
  return jmena;
}

class SettingsSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testy::novyadresar();
    stare = kontrola::vestavene();
    kontrola::nastavcislo(stare, 0, 5);
    stare.replace(42, 30, std::string("Stary Drzitel\0stare bajty za nulou", 30));
    novehodnoty();
    nove = obraz();
    vychozinastaveni();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The folder holds the old file alone, readable and writable by its owner and readable by the group.
  void znovu() {
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    testy::zapis(dir + "/last.cfg", stare);
    chmod((dir + "/last.cfg").c_str(), 0640);
  }
  std::string cfg() const { return testy::soubor(dir + "/last.cfg"); }
  std::string dir, stare, nove;
};
}  // namespace

TEST_F(SettingsSave, ChecksEveryFileCallDownToTheFolder) {
  znovu();
  auto k = uloz(dir, {});
  EXPECT_EQ(k.status, 10);
  EXPECT_EQ(k.out, "Saving ...\f");
  EXPECT_EQ(cfg(), nove);
  struct stat st {};
  ASSERT_EQ(stat((dir + "/last.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // The calls the save must make and check, in this order, among its others.
  std::vector<std::string> nutne = {"open"};
  nutne.insert(nutne.end(), POCETPOLOZEK, "write");
  nutne.insert(nutne.end(), {"flush", "fsync", "close", "rename", "open folder", "fsync folder", "close folder"});
  const auto volani = radky(k.volani);
  std::size_t i = 0;
  for (const std::string& v : volani)
    if (i < nutne.size() && v == nutne[i]) ++i;
  EXPECT_EQ(i, nutne.size()) << k.volani;
}

TEST_F(SettingsSave, AFaultAtAnyFileCallLeavesTheOldFileOrTheNewOneWhole) {
  znovu();
  const auto volani = radky(uloz(dir, {}).volani);
  ASSERT_GE(volani.size(), 34u);
  std::size_t prejmenovani = 0;
  while (prejmenovani < volani.size() && volani[prejmenovani] != "rename") ++prejmenovani;
  ASSERT_LT(prejmenovani, volani.size());
  for (std::size_t i = 0; i < volani.size(); ++i) {
    const std::string& v = volani[i];
    const bool disk = v == "write" || v == "flush" || v == "fsync" || v == "close";
    const int chyba = disk ? ENOSPC : EIO;
    // Once the rename has been made the new file is in place.
    const std::string po = i > prejmenovani ? nove : stare;
    for (bool zabit : {true, false}) {
      SCOPED_TRACE("call " + std::to_string(i + 1) + " " + v + (zabit ? " killed" : " failing"));
      znovu();
      auto k = uloz(dir, {static_cast<int>(i + 1), zabit, chyba});
      EXPECT_EQ(cfg(), po);
      if (zabit) {
        EXPECT_TRUE(k.zabit);
        // The next save removes what the killed one left behind.
        auto dalsi = uloz(dir, {});
        EXPECT_EQ(dalsi.status, 10);
        EXPECT_EQ(cfg(), nove);
      } else {
        EXPECT_EQ(k.status, 0);
        EXPECT_EQ(k.out, ZPRAVA);
      }
      EXPECT_EQ(soubory(dir), std::set<std::string>{"last.cfg"});
    }
  }
}

TEST_F(SettingsSave, OnlyLeftoversOfProcessesThatEndedAreRemoved) {
  znovu();
  const pid_t mrtvy = fork();
  if (mrtvy == 0) _exit(0);
  waitpid(mrtvy, nullptr, 0);
  const std::string zivy = "last.cfg." + std::to_string(getpid()) + ".tmp";  // a save running right now
  testy::zapis(dir + "/last.cfg." + std::to_string(mrtvy) + ".tmp", "zbytek");
  testy::zapis(dir + "/" + zivy, "rozepsano");
  testy::zapis(dir + "/last.cfg.12ab.tmp", "cizi");
  auto k = uloz(dir, {});
  EXPECT_EQ(k.status, 10);
  EXPECT_EQ(cfg(), nove);
  EXPECT_EQ(soubory(dir), (std::set<std::string>{"last.cfg", zivy, "last.cfg.12ab.tmp"}));
  EXPECT_EQ(testy::soubor(dir + "/" + zivy), "rozepsano");
}
