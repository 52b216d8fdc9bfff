// SPDX-License-Identifier: MIT
// Settings file last.cfg: read at start-up in text mode, saved each time the settings become final and at the exit.
#include "soubor.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "colours/schema.h"
#include "game/pole.h"
#include "platform/console.h"
#include "platform/files.h"
#include "records/rekordy.h"

namespace pastolovina {

// The layout of last.cfg, walked by both the loading and the saving. The
// pressed button's colours come before the raised button's, and the width
// before the height, as in the files the game has always written.
// One row a group of the file.
// clang-format off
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
// clang-format on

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

// What this copy last loaded or saved: the fields where the settings differ
// from it are this copy's own changes. Until load there is none, and a save
// writes this copy's picture whole.
unsigned char zaklad[DELKACFG];
bool mazaklad = false;

// Merged as one field each: the board (width, height and mines make one
// choice, and parts of two are no board anybody chose) and the three records
// (a name and its time).
constexpr int DESKA = 36, DELKADESKY = 6;
constexpr int CASY = 132;
constexpr int JMENA[3] = {42, 72, 102};

bool stejne(const unsigned char* a, const unsigned char* b, int offset, int delka) {
  return std::memcmp(a + offset, b + offset, delka) == 0;
}
bool stejnyrekord(const unsigned char* a, const unsigned char* b, int k) {
  return stejne(a, b, JMENA[k], DELKAJMENA) && stejne(a, b, CASY + 2 * k, 2);
}
int casrekordu(const unsigned char* data, int k) { return data[CASY + 2 * k] | data[CASY + 2 * k + 1] << 8; }
void vezmirekord(unsigned char* kam, const unsigned char* odkud, int k) {
  std::memcpy(kam + JMENA[k], odkud + JMENA[k], DELKAJMENA);
  std::memcpy(kam + CASY + 2 * k, odkud + CASY + 2 * k, 2);
}
bool barva(const polozka& p) { return p.offset < DESKA; }
bool vynulovanyrekord(const unsigned char* data, int k) {
  return vynulovany(reinterpret_cast<const char*>(data + JMENA[k]), static_cast<std::uint16_t>(casrekordu(data, k)));
}
// Of two records set in one category, the better time; the one already in
// the file on a tie. A reset's record is no time at all: it only clears the
// record its copy saw, so a record set by the other copy, however slow,
// stays, and a record set after the other copy's reset is kept.
bool lepsijeho(const unsigned char* ted, const unsigned char* moje, int k) {
  if (vynulovanyrekord(moje, k)) return true;
  if (vynulovanyrekord(ted, k)) return false;
  return casrekordu(ted, k) <= casrekordu(moje, k);
}

bool deskaplati() {
  return 1 <= vsirkapole && vsirkapole <= MAXSIRKA && 1 <= vvyskapole && vvyskapole <= MAXVYSKA && 1 <= vpocetmin &&
         vpocetmin <= vsirkapole * vvyskapole - 1;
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

// Changed from the original: Damaged values are mended as they are loaded.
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

// Changed from the original: The merge. A save puts this copy's changes onto
// what the file holds, where the original wrote its whole picture over it.
void sluc(const unsigned char* ted, std::size_t delka, unsigned char data[DELKACFG]) {
  if (mazaklad && ted != nullptr && delka >= static_cast<std::size_t>(DELKACFG)) {
    for (const polozka& p : polozky)
      if (barva(p) && stejne(data, zaklad, p.offset, p.delka)) std::memcpy(data + p.offset, ted + p.offset, p.delka);
    if (stejne(data, zaklad, DESKA, DELKADESKY)) std::memcpy(data + DESKA, ted + DESKA, DELKADESKY);
    for (int k = 0; k < 3; ++k) {
      const bool mojezmena = !stejnyrekord(data, zaklad, k), jehozmena = !stejnyrekord(ted, zaklad, k);
      if (!mojezmena || (jehozmena && lepsijeho(ted, data, k))) vezmirekord(data, ted, k);
    }
  }
  // What another copy wrote passes the same mending as a file that is loaded.
  unsigned char moje[DELKACFG];
  zabal(moje);
  rozbal(data, DELKACFG);
  zabal(data);
  rozbal(moje, DELKACFG);
}

bool uloz(platform::lock_wait cekani) {
  unsigned char data[DELKACFG];
  zabal(data);
  if (!platform::update_file(JMENO, data, DELKACFG, sluc, cekani)) return false;
  rozbal(data, DELKACFG);
  std::memcpy(zaklad, data, DELKACFG);
  mazaklad = true;
  return true;
}

void prevezmi(const unsigned char* ted, std::size_t delka) {
  if (!mazaklad || delka < static_cast<std::size_t>(DELKACFG)) return;
  unsigned char data[DELKACFG];
  zabal(data);
  sluc(ted, delka, data);
  rozbal(ted, DELKACFG);
  zabal(zaklad);
  rozbal(data, DELKACFG);
}

// Changed from the original: When the settings are saved. Not only at the
// exit: each change that becomes final is saved at once, when there is one.
// One that fails (another copy saving, say) leaves the changes unsaved, so
// the next call, or the exit, saves them.
void ulozzmeny() {
  unsigned char data[DELKACFG];
  zabal(data);
  if (mazaklad && std::memcmp(data, zaklad, DELKACFG) != 0) uloz();
}

void load() {
  print("Loading ...");
  unsigned char data[DELKACFG];
  std::size_t delka = 0;
  // A file that opens but cannot be read (a folder of that name) counts as missing.
  if (!platform::read_file(JMENO, data, DELKACFG, delka)) {
    clrscr();
    print("Nelze otevrit soubor last.cfg, nenactou se posledni informace ...");
    zabal(zaklad);
    mazaklad = true;
    getch();
    return;
  }
  rozbal(data, delka);
  zabal(zaklad);
  mazaklad = true;
  clrscr();
}

void save() {
  print("Saving ...");
  // The exit waits for another copy's save as long as it must.
  if (!uloz(platform::lock_wait::patient)) {
    print("Nelze zapisovat na disk, informace se neukladaji ...");
    // Changed from the original: A failed save ends with status 1. The
    // settings are lost: the process says so to whoever started it.
    exit(1);
  }
  clrscr();
}

}  // namespace pastolovina
