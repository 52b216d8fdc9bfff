// SPDX-License-Identifier: MIT
// Whole screens of the menus, the colour editors, the restore dialog and the information screens, pixel by
// pixel against pictures drawn here from the layout, in a colour scheme where every colour role differs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/kontrola.h"
#include "pismo.h"
#include "platform/graphics.h"
#include "skript.h"

using namespace pastolovina;
using testy::klik;
using testy::mys;
using testy::shoda;
using testy::snimek;

namespace {
// A scheme in which no two roles that a screen could mix up share a colour; 3 (the
// preview outlines) and 7, 0 (the main menu's hover colours) are left to their fixed uses.
struct schema {
  int pozadi = 2, vtext = 9, ztext = 14, nadpis = 12;
  int filldov = 5, ok1dov = 11, ok2dov = 13;
  int fillven = 6, ok1ven = 10, ok2ven = 4;
  int cisla[8] = {7, 1, 15, 0, 8, 3, 13, 11};
};
const schema S;

std::string soubor(const schema& s) {
  std::string f = kontrola::vestavene();
  const int barvy[18] = {s.pozadi,   s.vtext,    s.ztext,    s.nadpis,   s.filldov,  s.ok1dov,
                         s.ok2dov,   s.fillven,  s.ok1ven,   s.ok2ven,   s.cisla[0], s.cisla[1],
                         s.cisla[2], s.cisla[3], s.cisla[4], s.cisla[5], s.cisla[6], s.cisla[7]};
  for (int i = 0; i < 18; ++i) kontrola::nastavcislo(f, 2 * i, barvy[i]);
  return f;
}

testy::beh spust(const std::string& skript) {
  const std::string dir = testy::novyadresar();
  testy::zapis(dir + "/last.cfg", soubor(S));
  return testy::spust(skript, dir);
}

const std::string dobarev = klik(300, 285);  // "Barvy" in the main menu
const std::string doinfa = klik(300, 205);   // "Informace"

// The reference pictures, drawn with the plain drawing calls.
void smaz() {
  setfillstyle(SOLID_FILL, S.pozadi);
  bar(0, 0, 640, 480);
}
// A bevel as the screen shows it, decided pixel by pixel from where the pixel lies; the table gives its colour
// by whether it is on the right column or bottom row, and whether it is on the left column or top row: the
// two corners shared by both edges take the second edge's colour. The drawing state is left as a button's.
enum roleramecku { VYPLN, OKRAJ1, OKRAJ2 };
constexpr roleramecku pravidloramecku[2][2] = {
    // not on the left or top edge, on it
    {VYPLN, OKRAJ1},   // not on the right or bottom edge
    {OKRAJ2, OKRAJ2},  // on the right or bottom edge
};
void ramecek(int x, int y, int x1, int y1, int vypln, int ok1, int ok2) {
  const int barvy[3] = {vypln, ok1, ok2};
  for (int py = y; py <= y1; ++py)
    for (int px = x; px <= x1; ++px) {
      setfillstyle(SOLID_FILL, barvy[pravidloramecku[px == x1 || py == y1][px == x || py == y]]);
      bar(px, py, px, py);
    }
  setfillstyle(SOLID_FILL, vypln);
  setcolor(ok2);
}
// A button with its caption in the colour of its right and bottom edge: raised, or pressed.
void tlacitko(int x, int y, int x1, int y1, int lx, int ly, const char* text, bool dole = false,
              int font = DEFAULT_FONT, int velikost = 1) {
  if (dole)
    ramecek(x, y, x1, y1, S.filldov, S.ok1dov, S.ok2dov);
  else
    ramecek(x, y, x1, y1, S.fillven, S.ok1ven, S.ok2ven);
  testy::napis(lx, ly, text, dole ? S.ok2dov : S.ok2ven, font, velikost);
}
// A text in the 8 x 8 font; lines drawn after it are in its colour.
void text(int x, int y, int barva, const char* t) {
  setcolor(barva);
  testy::napis(x, y, t, barva);
}
void paleta() {
  for (int i = 0; i < 16; ++i) {
    const int x = 20 + 35 * i;
    setcolor(S.pozadi - 1);
    rectangle(x, 300, x + 20, 320);
    setfillstyle(SOLID_FILL, i);
    bar(x + 1, 301, x + 19, 319);
  }
}

// The main menu, its labels in the stroked font at this size.
constexpr int MENUPISMO = 4;
struct tlacmenu {
  int y1;
  const char* text;
};
const tlacmenu tlacitkamenu[6] = {{20, "Nova hra"}, {100, "Nastaveni"},  {180, "Informace"},
                                  {260, "Barvy"},   {340, "Best times"}, {420, "Konec"}};

void hlavnimenu() {
  smaz();
  for (const tlacmenu& t : tlacitkamenu)
    tlacitko(200, t.y1, 400, t.y1 + 50, 210, t.y1, t.text, false, COMPLEX_FONT, MENUPISMO);
}

// The colours menu; lit is the entry drawn in the selected text colour, 0 for none.
const char* const polozkybarev[7] = {
    "Vymacknute tlacitko", "Zamacknute tlacitko", "Barva pozadi", "Barva cisel udavajicich pocet okolnich min",
    "Barva textu",         "Nastavit puvodni",    "ZPET"};
void menubarev(int lit = 0) {
  smaz();
  text(200, 1, S.nadpis, "Hra  \"Pastolovina\" - Nastaveni barev");
  for (int n = 1; n <= 7; ++n) {
    const int y = 50 * n, l = static_cast<int>(std::string(polozkybarev[n - 1]).size());
    text(50, y, n == lit ? S.ztext : S.vtext, polozkybarev[n - 1]);
    line(45, y + 8, 50 + 8 * l + 5, y + 8);
  }
}

// The three- and four-row editors: heading, labels, the scheme values of rows 1 to 3, and row 4 if any.
void trojradek(const char* nadpis, const std::vector<const char*>& popisky, const int barvy[3], bool ctvrty,
               int zmacknuty = 0) {
  smaz();
  text(200, 1, S.nadpis, nadpis);
  for (size_t r = 0; r < popisky.size(); ++r) text(220, 90 + 50 * static_cast<int>(r), S.vtext, popisky[r]);
  for (int r = 1; r <= 3; ++r) {
    const int y = 85 + 50 * (r - 1);
    setcolor(CYAN);
    rectangle(400, y, 420, y + 10);
    setfillstyle(SOLID_FILL, barvy[r - 1]);
    bar(401, y + 1, 419, y + 9);
    tlacitko(450, y - 5, 510, y + 15, 455, y, "Zmenit", r == zmacknuty);
  }
  if (ctvrty) {
    setcolor(CYAN);
    rectangle(400, 235, 420, 245);
    setfillstyle(SOLID_FILL, barvy[0]);
    bar(401, 236, 419, 244);
  }
  tlacitko(150, 400, 200, 420, 155, 405, "O.K.");
  tlacitko(450, 400, 500, 420, 455, 405, "Zpet");
  paleta();
}
const std::vector<const char*> popiskytlacitek = {
    "Levy a horni okraj: ", "Pravy a dolni okraj: ", "Vypln tlacitka: ", "Barva textu (const): "};

// The information menu; lit as above.
void infomenu(int lit = 0) {
  smaz();
  text(200, 1, S.nadpis, "Hra \"pastolovina\" - informace");
  const struct {
    int y, konx;
    const char* t;
  } polozky[4] = {{70, 200, "Pravidla hry"}, {110, 200, "Ovladani hry"}, {150, 180, "Credits"}, {190, 170, "ZPET"}};
  for (int n = 1; n <= 4; ++n) {
    text(100, polozky[n - 1].y, n == lit ? WHITE : DARKGRAY, polozky[n - 1].t);
    line(90, polozky[n - 1].y + 8, polozky[n - 1].konx, polozky[n - 1].y + 8);
  }
}

// A menu reached by cesta, shot with the pointer away from its entries (pryc) and
// then over entry lit (nad), against kresli's picture of it unlit and lit.
void menuarozsviceni(const std::string& cesta, const std::string& pryc, const std::string& nad, void (*kresli)(int),
                     int lit) {
  auto b = spust(cesta + pryc + "shot m.png\n" + nad + "shot lit.png\n");
  kresli(0);
  EXPECT_TRUE(shoda(testy::nacti(b.dir + "/m.png")));
  kresli(lit);
  EXPECT_TRUE(shoda(testy::nacti(b.dir + "/lit.png")));
}
}  // namespace

TEST(ScreensInAScheme, MainMenuLabelsStartInTheRaisedEdgeColourAndTurnBlackAfterAHover) {
  auto b = spust(mys(10, 10) + "shot m.png\n" + mys(300, 285) + "shot on.png\n" + mys(10, 10) + "shot off.png\n" +
                 mys(300, 445) + "press left\nshot down.png\n");
  hlavnimenu();
  EXPECT_TRUE(shoda(testy::nacti(b.dir + "/m.png")));
  testy::napis(210, 260, "Barvy", LIGHTGRAY, COMPLEX_FONT, MENUPISMO);
  EXPECT_TRUE(shoda(testy::nacti(b.dir + "/on.png")));
  testy::napis(210, 260, "Barvy", BLACK, COMPLEX_FONT, MENUPISMO);
  EXPECT_TRUE(shoda(testy::nacti(b.dir + "/off.png")));
  // "Konec" was hovered before the press, so its label went black before the
  // press drew it again in the pressed edge colour.
  tlacitko(200, 420, 400, 470, 210, 420, "Konec", true, COMPLEX_FONT, MENUPISMO);
  EXPECT_TRUE(shoda(testy::nacti(b.dir + "/down.png")));
}

TEST(ScreensInAScheme, ColoursMenuAndItsLitEntry) {
  menuarozsviceni(dobarev, mys(600, 450), mys(100, 204), menubarev, 4);
}

TEST(ScreensInAScheme, ThreeRowEditors) {
  const int ven[3] = {S.ok1ven, S.ok2ven, S.fillven}, dov[3] = {S.ok1dov, S.ok2dov, S.filldov},
            texty[3] = {S.vtext, S.ztext, S.nadpis};
  struct {
    int polozka;
    const char* nadpis;
    std::vector<const char*> popisky;
    const int* barvy;
    bool ctvrty;
  } pripady[] = {
      {1, "Barvy - \"Vymacknute tlacitko\"", popiskytlacitek, ven, true},
      {2, "Barvy - \"Zamacknute tlacitko\"", popiskytlacitek, dov, true},
      {5, "Barvy - \"barva textu\"", {"Pasivni text: ", "Vybrany text: ", "Nadpis: "}, texty, false},
  };
  for (const auto& c : pripady) {
    // The editor as built, then with row 2's "Zmenit" clicked: it stays pressed.
    auto b = spust(dobarev + klik(60, 50 * c.polozka + 4) + mys(600, 450) + "shot e.png\n" + klik(480, 140) +
                   mys(600, 450) + "shot z.png\n");
    trojradek(c.nadpis, c.popisky, c.barvy, c.ctvrty);
    EXPECT_TRUE(shoda(testy::nacti(b.dir + "/e.png"))) << c.nadpis;
    trojradek(c.nadpis, c.popisky, c.barvy, c.ctvrty, 2);
    EXPECT_TRUE(shoda(testy::nacti(b.dir + "/z.png"))) << c.nadpis;
  }
}

TEST(ScreensInAScheme, BackgroundEditor) {
  auto b =
      spust(dobarev + klik(60, 154) + mys(600, 450) + "shot e.png\n" + mys(125, 410) + "press left\nshot ok.png\n");
  smaz();
  text(200, 1, S.nadpis, "Barvy - \"barva pozadi\"");
  text(150, 100, S.vtext, "Barva pozadi: ");
  setcolor(S.pozadi - 1);
  rectangle(300, 95, 350, 110);
  setfillstyle(SOLID_FILL, S.pozadi);
  bar(301, 96, 349, 109);
  paleta();
  tlacitko(100, 400, 150, 420, 105, 405, "O.K.");
  tlacitko(400, 400, 450, 420, 405, 405, "Zpet");
  EXPECT_TRUE(shoda(testy::nacti(b.dir + "/e.png")));
  tlacitko(100, 400, 150, 420, 105, 405, "O.K.", true);
  EXPECT_TRUE(shoda(testy::nacti(b.dir + "/ok.png")));
}

TEST(ScreensInAScheme, DigitEditor) {
  auto b =
      spust(dobarev + klik(60, 204) + mys(600, 450) + "shot e.png\n" + klik(430, 255) + mys(600, 450) + "shot z.png\n");
  for (int zmacknuty : {0, 8}) {
    smaz();
    text(200, 1, S.nadpis, "Barvy - \"barvy cisel\"");
    for (int k = 1; k <= 8; ++k) {
      const std::string popisek = "Barva cisla " + std::to_string(k) + ": ";
      text(150, 40 + 30 * (k - 1), S.vtext, popisek.c_str());
    }
    for (int k = 1; k <= 8; ++k) {
      const int y = 40 + 30 * (k - 1);
      setcolor(S.pozadi - 1);
      rectangle(330, y, 350, y + 10);
      setfillstyle(SOLID_FILL, S.cisla[k - 1]);
      bar(331, y + 1, 349, y + 9);
    }
    for (int k = 1; k <= 8; ++k) {
      const int y = 40 + 30 * (k - 1);
      tlacitko(400, y - 5, 460, y + 15, 405, y, "Zmenit", k == zmacknuty);
    }
    tlacitko(150, 400, 200, 420, 155, 405, "O.K.");
    tlacitko(450, 400, 500, 420, 455, 405, "Zpet");
    paleta();
    EXPECT_TRUE(shoda(testy::nacti(b.dir + (zmacknuty ? "/z.png" : "/e.png")))) << zmacknuty;
  }
}

TEST(ScreensInAScheme, RestoreDialogOverTheColoursMenu) {
  auto b =
      spust(dobarev + klik(60, 304) + mys(600, 450) + "shot d.png\n" + mys(390, 170) + "press left\nshot zpet.png\n");
  menubarev();
  tlacitko(180, 100, 460, 200, 189, 115, "Opravdu nastavit puvodni barvy?");
  tlacitko(220, 160, 280, 180, 225, 165, " O.K.");
  tlacitko(360, 160, 420, 180, 365, 165, "Zpet");
  EXPECT_TRUE(shoda(testy::nacti(b.dir + "/d.png")));
  tlacitko(360, 160, 420, 180, 365, 165, "Zpet", true);
  EXPECT_TRUE(shoda(testy::nacti(b.dir + "/zpet.png")));
}

TEST(ScreensInAScheme, InformationMenuKeepsItsFixedEntryColours) {
  menuarozsviceni(doinfa, mys(600, 400), mys(150, 154), infomenu, 3);
}

TEST(ScreensInAScheme, TextScreensKeepTheirFixedBodyColour) {
  struct {
    int y;
    const char* nadpis;
    int nadpisx;
    std::vector<std::pair<int, int>> mista;
    std::vector<const char*> radky;
  } pripady[] = {
      {74,
       "Pravidla hry ",
       280,
       {{10, 80}, {60, 100}, {60, 120}, {80, 140}, {80, 160}, {60, 180}},
       {"Pravidla hry jsou nasledujici:", "1) Kliknutim mysi na libovolne policko pole se policko odkryje",
        "2) Cislo, ktere se objevi na miste policka udava pocet min okolo,",
        "pokud v policku neni cislo, znamena to, ze v okoli neni zadna mina.",
        "Do \"min okolo\" se pocitaji i miny, ktere se dotykaji rohem.",
        "3) Vasim ukolem je odkryt vsechny policka mimo policek s minami."}},
      {114,
       "Ovladani hry ",
       280,
       {{10, 80}, {60, 100}, {60, 120}, {80, 140}, {80, 160}, {60, 180}, {80, 200}},
       {"Ovladani hry je nasledujici:", "1) Leve tlacitko slouzi k odkryvani policek",
        "2) Prave tlacitko slouzi k oznaceni miny.", "Pokud kliknete pravym tlacitkem na oznacene pole,",
        "pole se \"odoznaci\".", "3) Pokud kliknete levym tlacitkem na oznacene pole,", "nestane se nic."}},
      {154, "Credits", 320, {}, {}},
  };
  for (const auto& c : pripady) {
    auto b =
        spust(doinfa + klik(150, c.y) + mys(600, 300) + "shot t.png\n" + mys(320, 430) + "press left\nshot p.png\n");
    const snimek t = testy::nacti(b.dir + "/t.png"), p = testy::nacti(b.dir + "/p.png");
    smaz();
    text(c.nadpisx, 1, S.nadpis, c.nadpis);
    for (size_t i = 0; i < c.radky.size(); ++i) text(c.mista[i].first, c.mista[i].second, DARKGRAY, c.radky[i]);
    tlacitko(300, 420, 340, 440, 305, 425, "O.K.");
    if (!c.radky.empty()) {
      EXPECT_TRUE(shoda(t)) << c.nadpis;
    } else {
      // The credits lines are the program's own: only the heading and the button
      // are fixed, and the body is in the fixed colour on the background.
      EXPECT_TRUE(shoda(t, 0, 0, 639, 20)) << c.nadpis;
      EXPECT_TRUE(shoda(t, 280, 410, 360, 450)) << c.nadpis;
      ASSERT_TRUE(t.ok());
      for (int y = 21; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
          if (x < 280 || x > 360 || y < 410 || y > 450) {
            ASSERT_TRUE(t.at(x, y) == S.pozadi || t.at(x, y) == DARKGRAY) << x << "," << y;
          }
    }
    tlacitko(300, 420, 340, 440, 305, 425, "O.K.", true);
    EXPECT_TRUE(shoda(p, 280, 410, 360, 450)) << c.nadpis;
  }
}

TEST(ScreensInAScheme, EditorsMeetTheHeldPressOfTheirEntryInTheirOwnOrder) {
  // The button and text editors clear the screen and then wait for the press
  // that chose them to end; the background and digit editors wait first, so the
  // colours menu stays on the screen while the press lasts.
  struct {
    int polozka;
    bool smaze;
  } pripady[] = {{1, true}, {2, true}, {3, false}, {4, false}, {5, true}};
  for (const auto& c : pripady) {
    auto b = spust(dobarev + mys(60, 50 * c.polozka + 4) + "press left\nwait 50\nshot held.png\nrelease left\n" +
                   mys(600, 450) + "shot up.png\n");
    const snimek held = testy::nacti(b.dir + "/held.png"), up = testy::nacti(b.dir + "/up.png");
    ASSERT_TRUE(held.ok() && up.ok()) << c.polozka;
    if (c.smaze) {
      smaz();
    } else {
      menubarev();  // the chosen entry is back in the passive colour
    }
    EXPECT_TRUE(shoda(held)) << c.polozka;
    EXPECT_EQ(up.at(47, 58), S.pozadi) << c.polozka;  // the menu is gone once the editor is built
    bool nadpis = false;
    for (int x = 200; x < 400; ++x)
      for (int y = 1; y < 9; ++y) nadpis |= up.at(x, y) == S.nadpis;
    EXPECT_TRUE(nadpis) << c.polozka;
  }
}
