// SPDX-License-Identifier: MIT
// The three end-of-game dialogs over the top of the board, and the won game's new best time with its holder's name.
#include <cstdint>

#include "colours/schema.h"
#include "hra.h"
#include "platform/console.h"
#include "platform/recording.h"
#include "platform/graphics.h"
#include "pole.h"
#include "records/rekordy.h"
#include "records/soubor.h"
#include "ui/gnacti.h"
#include "ui/mys.h"
#include "ui/tlacitka.h"

namespace pastolovina {

namespace {
constexpr int panelx1 = 200, panely1 = 0, panelx2 = 420, panely2 = 80;
constexpr int nadpisx = 265, nadpisy = 5;
constexpr tlacitko tlznovu = {205, 55, 255, 75, 210, 60, "Znovu"};
constexpr tlacitko tldomenu = {335, 55, 415, 75, 350, 60, "Do menu"};

struct radek {
  int x, y;
  const char* text;
};

// The strip that asks for a new holder's name.
constexpr int pruhx1 = 120, pruhy1 = 10, pruhx2 = 470, pruhy2 = 40;
constexpr int jmenox = 210, jmenoy = 25, jmenomax = 30;

struct rekord {
  kategorie* flag;
  std::uint16_t* cas;
  char* jmeno;
};

// Kept as the original: A label drawn right after a button takes its right and
// bottom edge colour: the texts take the colour the raised panel leaves set.
void panel(const char* nadpis, const radek* radky, int pocet) {
  tlacven(panelx1, panely1, panelx2, panely2);
  outtextxy(nadpisx, nadpisy, nadpis);
  for (int i = 0; i < pocet; ++i) outtextxy(radky[i].x, radky[i].y, radky[i].text);
  vykresli(tlznovu);
  vykresli(tldomenu);
  showmouse();
}

// Kept as the original: An end dialog's button released over itself stays drawn pressed: the next screen clears it.
bool vybran(const tlacitko& t, int& x, int& y) {
  if (!uvnitr(t, x, y)) return false;
  podrz(t, x, y);
  if (leftbutton() != 1) return true;
  zvedni(t);
  return false;
}

int volba() {
  platform::game_dialog();
  for (;;) {
    while (leftbutton() != 1) {}
    int x = getmousex();
    int y = getmousey();
    if (vybran(tlznovu, x, y)) return 1;
    if (vybran(tldomenu, x, y)) return 0;
  }
}

void novyrekord() {
  const rekord rekordy[3] = {{&zac, &zact, zacn}, {&pok, &pokt, pokn}, {&exp, &expt, expn}};
  for (const rekord& r : rekordy) {
    if (*r.flag != TRUE || static_cast<std::uint16_t>(cas) >= *r.cas) continue;
    tlacven(pruhx1, pruhy1, pruhx2, pruhy2);
    outtextxy(190, 15, "Dosahl si nejlepsiho casu");
    outtextxy(125, 25, "Tve jmeno: ");
    // The entry writes the name in place; a close meanwhile ends it as Enter
    // would, and the exit follows once the name and the time are both new.
    platform::hold_close();
    gnacti(jmenox, jmenoy, jmenomax, bfilltlacven, r.jmeno);
    platform::game_holder(r.jmeno);
    setfillstyle(SOLID_FILL, bpozadi);
    bar(pruhx1, pruhy1, pruhx2, pruhy2);
    *r.cas = static_cast<std::uint16_t>(cas);
    // Kept the moment it is made: a copy that ends any other way than
    // through "Konec" (the display lost, the process killed) keeps it too.
    ulozzmeny();
    platform::release_close();
  }
}
}  // namespace

int prohrano() {
  static constexpr radek radky[] = {{205, 25, "Jsi LAMER,"}, {205, 40, "nauc se hrat miny"}};
  ukaz();
  panel("PROHRALS", radky, 2);
  return volba();
}

int kkonec() {
  static constexpr radek radky[] = {{205, 25, "Tva prochazka po minovem"}, {205, 35, "byla predcasne ukoncena !!!"}};
  ukaz();
  panel("CO SE DEJE?", radky, 2);
  return volba();
}

// Kept as the original: The rank is the same after every win, whatever the time.
int vyhrano() {
  static constexpr radek radky[] = {{210, 30, "Dosahl si hodnosti NIC"}};
  novyrekord();
  hidemouse();
  panel("VYHRALS", radky, 1);
  return volba();
}

}  // namespace pastolovina
