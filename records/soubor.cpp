// SPDX-License-Identifier: MIT
// Settings file last.cfg: read once at start-up in text mode, written once at the orderly exit.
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

void load() {
  print("Loading ...");
  unsigned char data[DELKACFG];
  std::size_t delka = 0;
  // A file that opens but cannot be read (a folder of that name) counts as missing.
  if (!platform::read_file(JMENO, data, DELKACFG, delka)) {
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
  unsigned char data[DELKACFG];
  zabal(data);
  if (!platform::write_file(JMENO, data, DELKACFG)) {
    print("Nelze zapisovat na disk, informace se neukladaji ...");
    // The settings are lost: the process says so to whoever started it.
    exit(1);
  }
  clrscr();
}

}  // namespace pastolovina
