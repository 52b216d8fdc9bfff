// SPDX-License-Identifier: MIT
// The soak's input lines: pointer moves, clicks, drags, keys, typed text and waits, drawn from a seed.

#include "vstup.h"

#include <algorithm>

namespace soak {

namespace {

// The longest wait the runner takes, in milliseconds.
constexpr std::int64_t NEJDELSICEKANI = 1000000000000;
// The latest calendar second that stays clear of 2^31 through any run the soak makes.
constexpr std::int64_t BEZPECNYCAS = (std::int64_t{1} << 31) - (std::int64_t{1} << 25);

const char* TLACITKA[3] = {"left", "right", "middle"};

}  // namespace

int nahodnex(los& r) { return static_cast<int>(r.sance(95) ? r.mezi(0, 639) : r.mezi(-100, 800)); }
int nahodney(los& r) { return static_cast<int>(r.sance(95) ? r.mezi(0, 479) : r.mezi(-100, 600)); }

void bod(skript& s, los& r, const obdelnik& o) {
  s.move(static_cast<int>(r.mezi(o.x1 + 1, o.x2 - 1)), static_cast<int>(r.mezi(o.y1 + 1, o.y2 - 1)));
}

namespace {

// A few moves from somewhere towards the pointer's goal.
void cesta(skript& s, los& r) {
  for (int n = static_cast<int>(r.mezi(0, 3)); n > 0; --n) s.move(nahodnex(r), nahodney(r));
}

}  // namespace

// A left click inside a box: the pointer arrives, may rest, the press may wiggle inside the
// box or be held (a stepper repeats), and the release comes inside.
void klikni(skript& s, los& r, const obdelnik& o) {
  if (r.sance(30)) cesta(s, r);
  bod(s, r, o);
  if (r.sance(30)) s.wait(r.cekani());
  s.press("left");
  if (r.sance(15))
    for (int n = static_cast<int>(r.mezi(1, 3)); n > 0; --n) bod(s, r, o);
  if (r.sance(20)) s.wait(r.sance(70) ? r.mezi(0, 400) : r.mezi(0, 3000));
  s.release("left");
}

namespace {

// Presses the model cannot follow: begun on the box and let go off it, or dragged onto it.
void tah(skript& s, los& r, const obdelnik& o) {
  if (r.sance(50)) {
    bod(s, r, o);
    s.press("left");
    for (int n = static_cast<int>(r.mezi(1, 4)); n > 0; --n) s.move(nahodnex(r), nahodney(r));
    s.release("left");
  } else {
    s.move(nahodnex(r), nahodney(r));
    s.press("left");
    for (int n = static_cast<int>(r.mezi(0, 3)); n > 0; --n) s.move(nahodnex(r), nahodney(r));
    bod(s, r, o);
    if (r.sance(50)) s.wait(r.cekani());
    s.release("left");
  }
}

}  // namespace

// One click the model expects to act on the current screen.
void zamerne(skript& s, los& r, model& m) {
  if (m.o == obr::hra) {
    const int akce = r.podle({80, 12, 4, 4});
    if (akce == 2) {
      klikni(s, r, {580, 450, 630, 470});
      m.o = obr::konechry;
      return;
    }
    if (akce == 3) {
      tah(s, r, bunka(m, static_cast<int>(r.mezi(0, m.sirka - 1)), static_cast<int>(r.mezi(0, m.vyska - 1))));
      return;
    }
    const obdelnik o = bunka(m, static_cast<int>(r.mezi(0, m.sirka - 1)), static_cast<int>(r.mezi(0, m.vyska - 1)));
    if (akce == 1) {
      bod(s, r, o);
      s.press("right");
      if (r.sance(20)) s.wait(r.cekani());
      s.release("right");
      return;
    }
    klikni(s, r, o);
    // A covered cell holds a mine as often as the board's share of mines says.
    if (r.mezi(1, m.sirka * m.vyska) <= std::max(m.miny, m.sirka * m.vyska / 12)) m.o = obr::konechry;
    return;
  }
  const std::vector<cil> c = cile(m);
  if (c.empty()) return;
  int soucet = 0;
  for (const cil& x : c) soucet += x.vaha;
  int v = static_cast<int>(r.mezi(0, soucet - 1));
  size_t i = 0;
  while (v >= c[i].vaha) v -= c[i++].vaha;
  if (r.sance(10)) {
    tah(s, r, c[i].o);
    return;
  }
  klikni(s, r, c[i].o);
  if (m.o == obr::nastaveni && i < 3) nastav_desku(m, KATEGORIE[i].sirka, KATEGORIE[i].vyska, KATEGORIE[i].miny);
  m.o = c[i].kam;
}

std::vector<int> kody(los& r, int kolik) {
  std::vector<int> k;
  for (int i = 0; i < kolik; ++i) {
    switch (r.podle({30, 10, 10, 10, 40})) {
      case 0: k.push_back(static_cast<int>(r.mezi(32, 126))); break;
      case 1: k.push_back(13); break;
      case 2: k.push_back(8); break;
      case 3: k.push_back(r.sance(50) ? 0 : (r.sance(50) ? 27 : 224)); break;
      default: k.push_back(static_cast<int>(r.mezi(0, 255))); break;
    }
  }
  return k;
}

// The rest of a type line: any bytes but the line's end; a carriage return at its end would
// be taken for part of the line break.
std::string text(los& r, int kolik) {
  std::string t;
  for (int i = 0; i < kolik; ++i) {
    int c = r.sance(60) ? static_cast<int>(r.mezi(32, 126)) : static_cast<int>(r.mezi(1, 255));
    if (c == '\n' || c == '\r') c = ' ';
    t += static_cast<char>(c);
  }
  return t;
}

// Input the model makes no guess about; with klavesy false only the mouse and waits.
void sum(skript& s, los& r, bool klavesy) {
  switch (r.podle({22, 8, 10, 7, 5, klavesy ? 8 : 0, klavesy ? 6 : 0, 5, 12, 1})) {
    case 0: s.move(nahodnex(r), nahodney(r)); break;
    case 1:
      if (r.sance(50))
        s.move(r.sance(50) ? -2147483647 - 1 : 2147483647, r.sance(50) ? -2147483647 - 1 : 2147483647);
      else
        s.move(static_cast<int>(r.mezi(-100000, 100000)), static_cast<int>(r.mezi(-100000, 100000)));
      break;
    case 2: {  // one of the three buttons, pressed and let go somewhere
      const char* b = TLACITKA[r.mezi(0, 2)];
      s.move(nahodnex(r), nahodney(r));
      s.press(b);
      if (r.sance(50)) s.wait(r.cekani());
      if (r.sance(90)) s.release(b);
      break;
    }
    case 3: {  // both buttons together, let go in either order
      const bool levenejdriv = r.sance(50);
      s.move(nahodnex(r), nahodney(r));
      s.press(levenejdriv ? "left" : "right");
      if (r.sance(50)) s.wait(r.mezi(0, 100));
      s.press(levenejdriv ? "right" : "left");
      if (r.sance(50)) s.move(nahodnex(r), nahodney(r));
      if (r.sance(30)) s.press("middle");
      if (r.sance(50)) s.wait(r.cekani());
      s.release(r.sance(50) ? "left" : "right");
      if (r.sance(50)) s.wait(r.mezi(0, 100));
      s.release("left");
      s.release("right");
      s.release("middle");
      break;
    }
    case 4: {  // a drag with any button
      const char* b = TLACITKA[r.mezi(0, 2)];
      s.move(nahodnex(r), nahodney(r));
      s.press(b);
      for (int n = static_cast<int>(r.mezi(2, 10)); n > 0; --n) s.move(nahodnex(r), nahodney(r));
      s.release(b);
      break;
    }
    case 5: s.key(kody(r, static_cast<int>(r.mezi(1, 6)))); break;
    case 6: s.type(text(r, static_cast<int>(r.mezi(0, 40)))); break;
    case 7: s.release(TLACITKA[r.mezi(0, 2)]); break;
    case 8: s.wait(r.cekani()); break;
    default: s.shot(); break;
  }
}

// A close, kept clear of the kinds of script the run is to avoid: after any farewell has ended,
// and never as the script's last line.
void zavri(skript& s, const vyhnout& v) {
  if (v.zavreni_rozlouceni) s.wait(600);
  s.close();
  if (v.zavreni_posledni) s.wait(100);
}

// The exit through the menu's "Konec", now and then with a close inside the farewell.
void konec(skript& s, los& r, const vyhnout& v) {
  klikni(s, r, {200, 420, 400, 470});
  s.odchod = true;
  if (!v.zavreni_rozlouceni && r.sance(30)) {
    s.wait(r.mezi(0, 700));
    s.close();
    if (r.sance(30) || v.zavreni_posledni) s.wait(100);
  }
}

std::int64_t cas_zacatku(los& r, const vyhnout& v) {
  if (v.cas2038 || r.sance(60)) return r.sance(20) ? r.mezi(0, 100000) : r.mezi(0, BEZPECNYCAS);
  constexpr std::int64_t d31 = std::int64_t{1} << 31, d32 = std::int64_t{1} << 32;
  switch (r.podle({20, 10, 20, 15, 10, 15, 10})) {
    case 0: return d31 - 1 - r.mezi(0, 100);
    case 1: return d31 - 1;
    case 2: return r.mezi(d31, d32 - 1);
    case 3: return d32 - 1 - r.mezi(0, 100);
    case 4: return d32 + r.mezi(0, 100);
    case 5: return r.mezi(0, INT64_MAX);
    default: return INT64_MAX - r.mezi(0, 1000);
  }
}

std::int64_t dlouhe(los& r) {
  switch (r.podle({40, 30, 20, 10})) {
    case 0: return r.mezi(3001, 100000);
    case 1: return r.mezi(100000, 100000000);
    case 2: return r.mezi(100000000, NEJDELSICEKANI);
    default: return NEJDELSICEKANI;
  }
}

}  // namespace soak
