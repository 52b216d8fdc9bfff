// SPDX-License-Identifier: MIT
// The rules, controls and credits screens: a heading, fixed lines of text and one "O.K." button.
#include "informace.h"

#include "colours/schema.h"
#include "platform/graphics.h"
#include "ui/boolean.h"
#include "ui/mys.h"
#include "ui/tlacitka.h"

#include <iterator>

namespace pastolovina {

namespace {
// Kept as the original: Some colours are fixed: the body keeps this one whatever the colour scheme says.
constexpr int btext = DARKGRAY;
constexpr tlacitko ok = {300, 420, 340, 440, 305, 425, "O.K."};

struct radek {
  int x, y;
  const char* text;
};

struct textovka {
  const char* nadpis;
  int nadpisx;  // the heading's y is 1 on every screen
  const radek* radky;
  int pocet;
  bool posunem;  // each line placed with moveto and drawn with outtext
};

constexpr radek pravidla[] = {
    {10, 80, "Pravidla hry jsou nasledujici:"},
    {60, 100, "1) Kliknutim mysi na libovolne policko pole se policko odkryje"},
    {60, 120, "2) Cislo, ktere se objevi na miste policka udava pocet min okolo,"},
    {80, 140, "pokud v policku neni cislo, znamena to, ze v okoli neni zadna mina."},
    {80, 160, "Do \"min okolo\" se pocitaji i miny, ktere se dotykaji rohem."},
    {60, 180, "3) Vasim ukolem je odkryt vsechny policka mimo policek s minami."},
};

constexpr radek ovladani[] = {
    {10, 80, "Ovladani hry je nasledujici:"},
    {60, 100, "1) Leve tlacitko slouzi k odkryvani policek"},
    {60, 120, "2) Prave tlacitko slouzi k oznaceni miny."},
    {80, 140, "Pokud kliknete pravym tlacitkem na oznacene pole,"},
    {80, 160, "pole se \"odoznaci\"."},
    {60, 180, "3) Pokud kliknete levym tlacitkem na oznacene pole,"},
    {80, 200, "nestane se nic."},
};

// Changed from the original: Credits. The lines name the tools this port is
// built with and its team.
// The role labels are padded to 17 characters so that both names start at x 186;
// the rights notice keeps within 30 characters so that it ends on the screen.
constexpr radek podekovani[] = {
    {10, 80, "Toto bylo zplozeno mezi zacatkem a koncem unora roku 1999"},
    {50, 120, "Napsano v jazyce C++20 (GNU g++), grafika SDL2"},
    {50, 160, "Grafika:         tym Pastoloviny"},
    {50, 180, "Programovani:    tym Pastoloviny"},
    {50, 220, "Pod kridly projektu Pastolovina"},
    {50, 260, "Kontakt: pastolovina@example.org"},
    {400, 460, "(c) tym Pastoloviny"},
};

void telo(const textovka& t) {
  for (int i = 0; i < t.pocet; ++i) {
    const radek& r = t.radky[i];
    if (t.posunem) {
      moveto(r.x, r.y);
      outtext(r.text);
    } else {
      outtextxy(r.x, r.y, r.text);
    }
  }
}

// Kept as the original: The text screens do not wait for the press that chose
// them to end: that press lies on the menu entry, away from "O.K.".
void ukaz(const textovka& t) {
  boolean stisk = false;
  hidemouse();
  setfillstyle(SOLID_FILL, bpozadi);
  bar(0, 0, 640, 480);
  setcolor(bnadpis);
  outtextxy(t.nadpisx, 1, t.nadpis);
  setcolor(btext);
  telo(t);
  vykresli(ok);
  showmouse();
  while (!stisk) {
    if (leftbutton() != 1) continue;
    int x = getmousex();
    int y = getmousey();
    if (uvnitr(ok, x, y) && klik(ok, x, y)) stisk = true;
  }
}
}  // namespace

// Kept as the original: Texts are kept as they always were: two of the headings end with a space.
void ph() { ukaz({"Pravidla hry ", 280, pravidla, static_cast<int>(std::size(pravidla)), true}); }
void oh() { ukaz({"Ovladani hry ", 280, ovladani, static_cast<int>(std::size(ovladani)), false}); }
void credits() { ukaz({"Credits", 320, podekovani, static_cast<int>(std::size(podekovani)), false}); }

}  // namespace pastolovina
