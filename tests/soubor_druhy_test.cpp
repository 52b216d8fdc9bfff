// SPDX-License-Identifier: MIT
// The save keeps last.cfg what it is: a link stays a link, a device or FIFO is written and never replaced, a shared or foreign file keeps its links and owner.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "fuzz/kontrola.h"
#include "skript.h"

namespace {
const char* const KONEC = "move 300 445\npress left\nrelease left\n";
const std::string ULOZENO = "Loading ...\fSaving ...\fA to je vse pratele ...";
const std::string NEULOZENO = "Loading ...\fSaving ...Nelze zapisovat na disk, informace se neukladaji ...";
constexpr uid_t NOBODY = 65534;

bool root() { return geteuid() == 0; }

// An old file longer than the layout: the run loads its first 138 bytes and
// saves exactly those.
std::string stary() {
  std::string s = kontrola::vestavene();
  kontrola::nastavcislo(s, 0, 5);
  kontrola::nastavcislo(s, 132, 77);
  return s + std::string(62, 'x');
}

// Whose the run is: the suite's own user, or an ordinary user, which the
// suite becomes for the run when it runs as root.
struct hrac {
  uid_t uid;
  gid_t gid;
};

hrac kdo(bool obycejny) {
  if (obycejny && root()) return {NOBODY, NOBODY};
  return {geteuid(), getegid()};
}

void vlastni(const std::string& cesta, hrac h) { ASSERT_EQ(lchown(cesta.c_str(), h.uid, h.gid), 0) << cesta; }

void soubor(const std::string& cesta, hrac h, mode_t mode = 0640) {
  testy::zapis(cesta, stary());
  vlastni(cesta, h);
  ASSERT_EQ(chmod(cesta.c_str(), mode), 0);
}

// Runs "Konec" in dir/hra as the player, with a bound on the time so that a
// start-up or save that waits for ever ends the run (status 124).
testy::beh spust(const std::string& dir, bool obycejny) {
  testy::zapis(dir + "/script.txt", KONEC);
  const std::string jako = obycejny && root() ? "setpriv --reuid 65534 --regid 65534 --clear-groups " : "";
  const std::string cmd = "cd '" + dir + "/hra' && timeout 20 " + jako +
                          "'" HEADLESS_BINARY "' ../script.txt > ../stdout.txt 2> ../stderr.txt";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, testy::soubor(dir + "/stdout.txt"), testy::soubor(dir + "/stderr.txt"),
          dir};
}

std::set<std::string> obsah(const std::string& dir) {
  std::set<std::string> jmena;
  for (const auto& e : std::filesystem::directory_iterator(dir)) jmena.insert(e.path().filename());
  return jmena;
}

struct pripad {
  const char* nazev;
  bool obycejny;  // run as an ordinary user: permissions bind it and it owns nothing else
  bool jenroot;   // the files can only be made by root
  // Makes last.cfg in the game's folder; false when this machine cannot.
  bool (*priprav)(const std::string& hra, hrac h);
  const char* cil;  // what last.cfg leads to, from the game's folder
  int status;
  bool ulozeno;    // the saved bytes are there, else the file is untouched
  bool nahrazeno;  // a new file took its place, else the same file was written
};

const pripad pripady[] = {
    {"a regular file", false, false,
     [](const std::string& hra, hrac h) {
       soubor(hra + "/last.cfg", h);
       return true;
     },
     "last.cfg", 0, true, true},
    {"a symbolic link to a regular file", false, false,
     [](const std::string& hra, hrac h) {
       std::filesystem::create_directory(hra + "/ulozene");
       vlastni(hra + "/ulozene", h);
       soubor(hra + "/ulozene/moje.cfg", h);
       return symlink("ulozene/moje.cfg", (hra + "/last.cfg").c_str()) == 0;
     },
     "ulozene/moje.cfg", 0, true, true},
    {"a symbolic link to a FIFO with a reader", false, false,
     [](const std::string& hra, hrac) {
       return mkfifo((hra + "/roura").c_str(), 0600) == 0 && symlink("roura", (hra + "/last.cfg").c_str()) == 0;
     },
     "roura", 0, true, false},
    {"a FIFO without a reader", false, false,
     [](const std::string& hra, hrac) { return mkfifo((hra + "/last.cfg").c_str(), 0600) == 0; }, "last.cfg", 1, false,
     false},
    {"a symbolic link to a device", false, false,
     [](const std::string& hra, hrac) {
       // Root gets a null device of its own, so that a save that replaced it
       // could not harm the system's.
       if (!root()) return symlink("/dev/null", (hra + "/last.cfg").c_str()) == 0;
       return mknod((hra + "/nula").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
              symlink("nula", (hra + "/last.cfg").c_str()) == 0;
     },
     "last.cfg", 0, true, false},
    {"a second hard link", false, false,
     [](const std::string& hra, hrac h) {
       soubor(hra + "/last.cfg", h);
       return link((hra + "/last.cfg").c_str(), (hra + "/druhy.cfg").c_str()) == 0;
     },
     "druhy.cfg", 0, true, false},
    {"a writable file in a read-only folder", true, false,
     [](const std::string& hra, hrac h) {
       soubor(hra + "/last.cfg", h);
       return chmod(hra.c_str(), 0555) == 0;
     },
     "last.cfg", 0, true, false},
    {"another user's file the player may write", true, true,
     [](const std::string& hra, hrac) {
       soubor(hra + "/last.cfg", {0, 0}, 0666);
       return true;
     },
     "last.cfg", 0, true, false},
    {"the player's file in a group the player is not in", true, true,
     [](const std::string& hra, hrac h) {
       soubor(hra + "/last.cfg", {h.uid, 0}, 0660);
       return true;
     },
     "last.cfg", 0, true, false},
    {"the player's read-only file", true, false,
     [](const std::string& hra, hrac h) {
       soubor(hra + "/last.cfg", h, 0444);
       return true;
     },
     "last.cfg", 1, false, false},
};

struct stav {
  struct stat odkaz {
  }, cil{};
};

stav zjisti(const std::string& hra, const char* cil) {
  stav s;
  EXPECT_EQ(lstat((hra + "/last.cfg").c_str(), &s.odkaz), 0);
  EXPECT_EQ(stat((hra + "/" + cil).c_str(), &s.cil), 0);
  return s;
}
}  // namespace

TEST(SettingsFileKinds, TheSaveKeepsTheFileWhatItIs) {
  for (const pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    if (p.jenroot && !root()) {
      std::printf("not run without root: %s\n", p.nazev);
      continue;
    }
    const hrac h = kdo(p.obycejny);
    const std::string dir = testy::novyadresar();
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    const std::string hra = dir + "/hra";
    ASSERT_TRUE(std::filesystem::create_directory(hra));
    vlastni(hra, h);
    if (!p.priprav(hra, h)) {
      std::printf("cannot be made on this machine: %s\n", p.nazev);
      continue;
    }
    const bool roura = S_ISFIFO(zjisti(hra, p.cil).cil.st_mode);
    const int ctenar = roura && p.ulozeno ? open((hra + "/" + p.cil).c_str(), O_RDONLY | O_NONBLOCK) : -1;
    const std::set<std::string> jmena = obsah(hra);
    const stav pred = zjisti(hra, p.cil);
    const std::string predtim = S_ISREG(pred.cil.st_mode) ? testy::soubor(hra + "/" + p.cil) : "";

    const auto b = spust(dir, p.obycejny);

    EXPECT_EQ(b.status, p.status);
    EXPECT_EQ(b.out, p.status == 0 ? ULOZENO : NEULOZENO);
    const stav po = zjisti(hra, p.cil);
    EXPECT_EQ(po.odkaz.st_mode & S_IFMT, pred.odkaz.st_mode & S_IFMT) << "last.cfg is what it was";
    EXPECT_EQ(po.cil.st_mode, pred.cil.st_mode) << "the same kind of file, the same permissions";
    EXPECT_EQ(po.cil.st_uid, pred.cil.st_uid);
    EXPECT_EQ(po.cil.st_gid, pred.cil.st_gid);
    EXPECT_EQ(po.cil.st_nlink, pred.cil.st_nlink);
    if (!S_ISCHR(pred.cil.st_mode))
      EXPECT_EQ(po.cil.st_ino != pred.cil.st_ino, p.nahrazeno);
    else
      EXPECT_EQ(po.cil.st_rdev, pred.cil.st_rdev);
    EXPECT_EQ(obsah(hra), jmena) << "nothing left behind";
    if (roura) {
      // Loading took nothing from the FIFO, so the built-in values went into it.
      std::string prislo(300, '\0');
      const ssize_t n = ctenar < 0 ? -1 : read(ctenar, prislo.data(), prislo.size());
      if (ctenar >= 0) close(ctenar);
      EXPECT_EQ(n < 0 ? std::string() : prislo.substr(0, static_cast<std::size_t>(n)),
                p.ulozeno ? kontrola::vestavene() : "");
    } else if (S_ISREG(pred.cil.st_mode)) {
      EXPECT_EQ(testy::soubor(hra + "/" + p.cil), p.ulozeno ? stary().substr(0, 138) : predtim);
    }
    chmod(hra.c_str(), 0755);
    std::filesystem::remove_all(dir);
  }
}
