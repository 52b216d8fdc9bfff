// SPDX-License-Identifier: MIT
// One game: set-up, the poll loop with its mines and time read-outs, and the hand-over to the end dialog.
#include <cstdio>
#include <cstring>

#include "colours/schema.h"
#include "hra.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/recording.h"
#include "pole.h"
#include "records/rekordy.h"
#include "ui/mys.h"
#include "ui/tlacitka.h"

namespace pastolovina {

namespace {
constexpr tlacitko tlkonec = {580, 450, 630, 470, 585, 455, "Konec"};

// Mines read-out: label, number and unit along the top left.
constexpr int zbyvax = 1, zbyvacislox = 112, ctenoy = 1;
constexpr int zbyvabarx2 = 200, zbyvabary2 = 10;
// Time read-out along the top right.
constexpr int casx = 400, casclox = 470, casbary1 = 1, casbary2 = 20;

// The boards that count for a record, tested in this order.
struct kat {
  int vyska, sirka, miny;
  kategorie* flag;
};
const kat kategorie_hry[3] = {{8, 8, 10, &zac}, {16, 16, 40, &pok}, {16, 30, 99, &exp}};

// Changed from the original: Long games. The elapsed time is kept in 16 bits:
// a game over nine hours long stops its clock at 32767 seconds instead of
// wrapping round to a negative time.
constexpr std::int32_t nejdelsicas = 32767;

struct stav {
  boolean konec = false;     // the game is over
  boolean prohra = false;    // an uncovered mine was found
  boolean kk = false;        // "Konec" was released over itself
  std::int32_t zacatek = 0;  // clock ticks when the game was set up
};

void cti(int& x, int& y, int& kx, int& ky) {
  x = getmousex();
  y = getmousey();
  kx = bunkapodx(x);
  ky = bunkapody(y);
}

// The board as the recorder keeps it: row by row, '*' a mine.
void ohlasdesku() {
  char deska[MAXPOLE * MAXPOLE];
  int i = 0;
  for (int y = 0; y < vvyskapole; ++y)
    for (int x = 0; x < vsirkapole; ++x) deska[i++] = pole[x][y].mina == true ? '*' : '.';
  platform::game_board(vsirkapole, vvyskapole, vpocetmin, deska);
}

void pripravhru(stav& s) {
  platform::game_started(cas);
  zarad();
  vycentruj();
  s.zacatek = clock();
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, 640, 480);
  showmouse();
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  vycisti();
  randomuj();
  ohlasdesku();
  hidemouse();
  kreslipole();
  vykresli(tlkonec);
  vzm();
  showmouse();
}

// Kept as the original: The first second may end one tick early: the clock
// counts whole ticks from the one in progress when the game was set up.
// Kept as the original: A game's time read-out starts from the last game's
// seconds: cas keeps them, and the read-out is drawn when they change.
void hlidejcas(const stav& s) {
  // The timer wraps round every 2^32 ticks; the ticks of the game are the
  // difference modulo 2^32, right for any game shorter than seven years.
  const std::uint32_t tiky = static_cast<std::uint32_t>(clock()) - static_cast<std::uint32_t>(s.zacatek);
  const double sekundy = tiky / CLOCKS_PER_SECOND;
  const std::int32_t t = sekundy > nejdelsicas ? nejdelsicas : static_cast<std::int32_t>(sekundy);
  if (t != cas) {
    cas = static_cast<std::int16_t>(t);
    akttime();
  }
}

// While the left button is held on the board, the cell under the pointer
// looks pressed; it pops up when the pointer moves to another cell or the
// button is let go.
// Kept as the original: The right button joining a held left uncovers at
// once: leftbutton no longer sees the left button held alone.
void podrzbunku(int& x, int& y, int& kx, int& ky) {
  while (leftbutton() == 1 && napoli(kx, ky)) {
    cti(x, y, kx, ky);
    if (!napoli(kx, ky) || pole[kx][ky].odkryto == true || pole[kx][ky].oznaceno == true) continue;
    hidemouse();
    bunkadov(kx, ky);
    showmouse();
    const int mkx = kx, mky = ky;
    while (kx == mkx && ky == mky && leftbutton() == 1) cti(x, y, kx, ky);
    hidemouse();
    bunkaven(mkx, mky);
    showmouse();
  }
}

// Kept as the original: Uncovering a mine leaves the pointer hidden: the lost dialog shows it again.
void odkryj(stav& s, int kx, int ky) {
  hidemouse();
  pole[kx][ky].odkryto = true;
  if (pole[kx][ky].mina == true) s.konec = true;
  const int d = okolo(kx, ky);
  if (s.konec == true) return;
  bunkadov(kx, ky);
  if (d == 0)
    bagruj();
  else
    cislice(kx, ky, d);
  showmouse();
  if (kolikodkryto() == vsirkapole * vvyskapole - vpocetmin) s.konec = true;
}

void stiskkonce(stav& s) {
  int x = getmousex();
  int y = getmousey();
  if (uvnitr(tlkonec, x, y) && klik(tlkonec, x, y)) s.konec = s.kk = true;
}

void levetlacitko(stav& s) {
  if (leftbutton() != 1) return;
  int x, y, kx, ky;
  cti(x, y, kx, ky);
  podrzbunku(x, y, kx, ky);
  if (napoli(kx, ky) && pole[kx][ky].oznaceno == false)
    odkryj(s, kx, ky);
  else
    stiskkonce(s);
}

// Kept as the original: Right clicks go flag, "?", flag: the "?" is an ordinary
// covered cell with a blue mark; one change per press. An uncovered cell keeps
// its flag for good.
void pravetlacitko() {
  if (rightbutton() != 1) return;
  int x, y, kx, ky;
  cti(x, y, kx, ky);
  if (!napoli(kx, ky)) return;
  policko& p = pole[kx][ky];
  hidemouse();
  if (p.odkryto == false && p.oznaceno == false) {
    bunkaven(kx, ky);
    praporek(bunkax(kx), bunkay(ky));
    p.oznaceno = true;
    vzm();
  } else if (p.oznaceno == true && p.odkryto == false) {
    bunkaven(kx, ky);
    setcolor(BLUE);
    outtextxy(bunkax(kx) + sirkatlac / 2 - 3, bunkay(ky) + vyskatlac / 2 - 3, "?");
    p.oznaceno = false;
    vzm();
  }
  showmouse();
  while (rightbutton() == 1) {}
}

void hledejminu(stav& s) {
  for (int y = 0; y < vvyskapole; ++y)
    for (int x = 0; x < vsirkapole; ++x)
      if (pole[x][y].mina == true && pole[x][y].odkryto == true) s.prohra = true;
}
}  // namespace

void zarad() {
  exp = pok = zac = FALSE;
  for (const kat& k : kategorie_hry) {
    if (vvyskapole == k.vyska && vsirkapole == k.sirka && vpocetmin == k.miny) {
      *k.flag = TRUE;
      return;
    }
  }
}

void vzm() {
  setcolor(WHITE);
  const int n = vpocetmin - kolikoznaceno();
  // Kept as the original: More flags than mines leave the mines read-out as it was.
  if (n < 0) return;
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, zbyvabarx2, zbyvabary2);
  char cislo[12];
  std::snprintf(cislo, sizeof cislo, "%d", n);
  const int cifry = static_cast<int>(std::strlen(cislo));
  outtextxy(zbyvax, ctenoy, "Zbyva jeste: ");
  outtextxy(zbyvacislox, ctenoy, cislo);
  outtextxy((cifry + 14) * 8, ctenoy, " min.");
}

// A game of 1000 seconds or more shows its whole number, up to the five
// digits of the longest time kept; the clearing bar already reaches the
// right edge of the screen, so it covers every digit that was there before.
void akttime() {
  setfillstyle(SOLID_FILL, bpozadi);
  hidemouse();
  bar(casx, casbary1, 640, casbary2);
  char cislo[8];
  std::snprintf(cislo, sizeof cislo, "%d", static_cast<int>(cas));
  const int cifry = static_cast<int>(std::strlen(cislo));
  setcolor(WHITE);
  outtextxy(casx, ctenoy, "Vas cas:");
  outtextxy(casclox, ctenoy, cislo);
  outtextxy(casclox + 8 * cifry, ctenoy, "s.");
  showmouse();
}

int hra() {
  stav s;
  pripravhru(s);
  while (s.konec == false) {
    hlidejcas(s);
    levetlacitko(s);
    pravetlacitko();
    hledejminu(s);
  }
  int r;
  if (s.prohra == true) {
    platform::game_over(platform::GAME_LOST, cas);
    r = prohrano();
  } else if (s.kk == true) {
    platform::game_over(platform::GAME_ABANDONED, cas);
    r = kkonec();
  } else {
    platform::game_over(platform::GAME_WON, cas);
    r = vyhrano();
  }
  platform::game_ended(r == 1 ? 1 : 0);
  return r == 1 ? 1 : 0;
}

}  // namespace pastolovina
