// SPDX-License-Identifier: MIT
// Settings file last.cfg: read once at start-up in text mode, written once at the orderly exit.
#include "soubor.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/obrazovky.h"
#include "colours/schema.h"
#include "game/pole.h"
#include "platform/console.h"
#include "records/rekordy.h"

namespace pastolovina {

// The layout of last.cfg, walked by both the loading and the saving. The
// pressed button's colours come before the raised button's, and the width
// before the height, as in the files the game has always written.
constexpr polozka polozky[POCETPOLOZEK] = {
    {0, 2, &bpozadi},        {2, 2, &bvtext},        {4, 2, &bztext},        {6, 2, &bnadpis},
    {8, 2, &bfilltlacdov},   {10, 2, &btlacok1dov},  {12, 2, &btlacok2dov},
    {14, 2, &bfilltlacven},  {16, 2, &btlacok1ven},  {18, 2, &btlacok2ven},
    {20, 2, &jedna},         {22, 2, &dva},          {24, 2, &tri},          {26, 2, &ctyri},
    {28, 2, &pet},           {30, 2, &sest},         {32, 2, &sedm},         {34, 2, &osm},
    {36, 2, &vsirkapole},    {38, 2, &vvyskapole},   {40, 2, &vpocetmin},
    {42, DELKAJMENA, zacn},  {72, DELKAJMENA, pokn}, {102, DELKAJMENA, expn},
    {132, 2, &zact},         {134, 2, &pokt},        {136, 2, &expt},
};

namespace {
constexpr bool bezmezer() {
  int konec = 0;
  for (const polozka& p : polozky) {
    if (p.offset != konec) return false;
    konec += p.delka;
  }
  return konec == DELKACFG;
}
static_assert(bezmezer(), "the fields of last.cfg follow one another and fill its 138 bytes");

constexpr const char* JMENO = "last.cfg";
constexpr std::int16_t VYCHOZISIRKA = 10, VYCHOZIVYSKA = 10, VYCHOZIMINY = 30;
constexpr int MAXSIRKA = 40, MAXVYSKA = 25;
constexpr int MAXODKAZU = 40;  // symbolic links followed before the save gives up

bool deskaplati() {
  return 1 <= vsirkapole && vsirkapole <= MAXSIRKA && 1 <= vvyskapole && vvyskapole <= MAXVYSKA &&
         1 <= vpocetmin && vpocetmin <= vsirkapole * vvyskapole - 1;
}

// The first DELKACFG bytes of last.cfg; false when it cannot be opened or
// read (a folder of that name opens but does not read).
bool nactisoubor(unsigned char* data, std::size_t& delka) {
  std::FILE* f = std::fopen(JMENO, "rb");
  if (f == nullptr) return false;
  delka = std::fread(data, 1, DELKACFG, f);
  const bool precteno = std::ferror(f) == 0;
  std::fclose(f);
  return precteno;
}
}  // namespace

void vychozinastaveni() {
  vychozibarvy();
  vsirkapole = VYCHOZISIRKA;
  vvyskapole = VYCHOZIVYSKA;
  vpocetmin = VYCHOZIMINY;
  for (char* jmeno : {zacn, pokn, expn}) std::memset(jmeno, 0, DELKAJMENA);
  nuluj();
}

void opravhodnoty() {
  // The board is a fixed 50 x 50 array and mine placement needs a free cell:
  // a board the settings screen could not have made is not taken in part.
  if (!deskaplati()) {
    vsirkapole = VYCHOZISIRKA;
    vvyskapole = VYCHOZIVYSKA;
    vpocetmin = VYCHOZIMINY;
  }
  for (char* jmeno : {zacn, pokn, expn})
    if (std::memchr(jmeno, 0, DELKAJMENA) == nullptr) jmeno[DELKAJMENA - 1] = 0;
}

void rozbal(const unsigned char* data, std::size_t delka) {
  for (const polozka& p : polozky) {
    if (static_cast<std::size_t>(p.offset + p.delka) > delka) break;
    if (p.delka == 2) {
      const auto cislo = static_cast<std::uint16_t>(data[p.offset] | data[p.offset + 1] << 8);
      std::memcpy(p.promenna, &cislo, 2);
    } else {
      std::memcpy(p.promenna, data + p.offset, p.delka);
    }
  }
  opravhodnoty();
}

void zabal(unsigned char data[DELKACFG]) {
  for (const polozka& p : polozky) {
    if (p.delka == 2) {
      std::uint16_t cislo;
      std::memcpy(&cislo, p.promenna, 2);
      data[p.offset] = static_cast<unsigned char>(cislo & 0xFF);
      data[p.offset + 1] = static_cast<unsigned char>(cislo >> 8);
    } else {
      std::memcpy(data + p.offset, p.promenna, p.delka);
    }
  }
}

namespace ulozeni {
int (*zasah)(const char* volani) = nullptr;
}

namespace {
// Asks the test hook whether the next file call may run; false, with errno
// set, when it is to count as failed.
bool smi(const char* volani) {
  if (ulozeni::zasah == nullptr) return true;
  const int chyba = ulozeni::zasah(volani);
  if (chyba == 0) return true;
  errno = chyba;
  return false;
}

// The folder part of a path with its slash, "" for a bare name.
std::string slozka(const std::string& cesta) {
  const std::size_t lomitko = cesta.rfind('/');
  return lomitko == std::string::npos ? "" : cesta.substr(0, lomitko + 1);
}

// The file the save replaces: last.cfg, or where its symbolic links lead, so
// a link stays a link. existuje tells whether that file is there, stav is
// what lstat says of it.
bool cil(std::string& cesta, bool& existuje, struct stat& stav) {
  cesta = JMENO;
  for (int i = 0; i < MAXODKAZU; ++i) {
    if (!smi("lstat")) return false;
    if (lstat(cesta.c_str(), &stav) != 0) {
      existuje = false;
      return errno == ENOENT;  // also a dangling link: the file it names is created
    }
    existuje = true;
    if (!S_ISLNK(stav.st_mode)) return true;
    char odkaz[PATH_MAX];
    if (!smi("readlink")) return false;
    const ssize_t n = readlink(cesta.c_str(), odkaz, sizeof odkaz);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof odkaz)) {
      if (n >= 0) errno = ENAMETOOLONG;
      return false;
    }
    const std::string kam(odkaz, static_cast<std::size_t>(n));
    cesta = kam[0] == '/' ? kam : slozka(cesta) + kam;
  }
  errno = ELOOP;
  return false;
}

std::string docasnejmeno(const std::string& zaklad, pid_t pid) {
  return zaklad + "." + std::to_string(pid) + ".tmp";
}

// The process a temporary file name of the save belongs to, or 0.
pid_t vlastnik(const char* jmeno, const std::string& zaklad) {
  const std::size_t delka = std::strlen(jmeno);
  const std::size_t pred = zaklad.size() + 1, za = 4;
  if (delka <= pred + za || delka > pred + za + 9) return 0;
  if (std::strncmp(jmeno, zaklad.c_str(), zaklad.size()) != 0 || jmeno[zaklad.size()] != '.') return 0;
  if (std::strcmp(jmeno + delka - za, ".tmp") != 0) return 0;
  pid_t pid = 0;
  for (std::size_t i = pred; i < delka - za; ++i) {
    if (jmeno[i] < '0' || jmeno[i] > '9') return 0;
    pid = pid * 10 + (jmeno[i] - '0');
  }
  return pid;
}

// A save that was killed leaves its temporary file behind; the next save
// removes those of processes that no longer run. Files of a save running at
// the same moment elsewhere are left alone.
void uklid(const std::string& dir, const std::string& zaklad) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return;
  while (const dirent* e = readdir(d)) {
    const pid_t pid = vlastnik(e->d_name, zaklad);
    if (pid > 0 && (pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH)))
      unlink((dir + e->d_name).c_str());
  }
  closedir(d);
}

// Writes the image into the freshly created temporary file and closes it,
// checking every step down to the disk.
bool zapisdocasny(int fd, const unsigned char* data, const struct stat* stary) {
  if (stary != nullptr && (!smi("fchmod") || fchmod(fd, stary->st_mode & 07777) != 0)) {
    close(fd);
    return false;
  }
  std::FILE* f = smi("fdopen") ? fdopen(fd, "wb") : nullptr;
  if (f == nullptr) {
    close(fd);
    return false;
  }
  bool ok = true;
  for (const polozka& p : polozky)
    ok = ok && smi("write") && std::fwrite(data + p.offset, 1, p.delka, f) == static_cast<std::size_t>(p.delka);
  ok = ok && smi("flush") && std::fflush(f) == 0;
  ok = ok && smi("fsync") && fsync(fileno(f)) == 0;
  if (!ok) {
    std::fclose(f);
    return false;
  }
  return smi("close") && std::fclose(f) == 0;
}

// The rename lives in the folder, which must reach the disk too.
bool synchronizujslozku(const std::string& dir) {
  const int fd = smi("open folder") ? open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (fd < 0) return false;
  // EINVAL: a file system that cannot sync a folder has nothing more to do.
  if (!smi("fsync folder") || (fsync(fd) != 0 && errno != EINVAL)) {
    close(fd);
    return false;
  }
  return smi("close folder") && close(fd) == 0;
}
}  // namespace

bool ulozsoubor() {
  std::string cesta;
  bool existuje = false;
  struct stat stary {};
  if (!cil(cesta, existuje, stary)) return false;
  const std::string dir = slozka(cesta);
  const std::string zaklad = cesta.substr(dir.size());
  uklid(dir, zaklad);
  // A file the player made read-only stays as it is, as it did when the
  // save wrote into it in place.
  if (existuje && (!smi("access") || faccessat(AT_FDCWD, cesta.c_str(), W_OK, AT_EACCESS) != 0)) return false;

  unsigned char data[DELKACFG];
  zabal(data);
  const std::string docasny = dir + docasnejmeno(zaklad, getpid());
  const int fd = smi("open") ? open(docasny.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666) : -1;
  if (fd < 0) return false;
  if (!zapisdocasny(fd, data, existuje ? &stary : nullptr) || !smi("rename") ||
      std::rename(docasny.c_str(), cesta.c_str()) != 0) {
    unlink(docasny.c_str());
    return false;
  }
  return synchronizujslozku(dir);
}

void load() {
  print("Loading ...");
  unsigned char data[DELKACFG];
  std::size_t delka = 0;
  if (!nactisoubor(data, delka)) {
    clrscr();
    print("Nelze otevrit soubor last.cfg, nenactou se posledni informace ...");
    getch();
    return;
  }
  rozbal(data, delka);
  clrscr();
}

void save() {
  print("Saving ...");
  if (!ulozsoubor()) {
    print("Nelze zapisovat na disk, informace se neukladaji ...");
    exit(0);
  }
  clrscr();
}

}  // namespace pastolovina
