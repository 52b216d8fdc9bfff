// SPDX-License-Identifier: MIT
// Random soak of the whole program: seeded scripts for the headless runner that play every
// screen, run in parallel on the sanitizer build, each run checked for what must hold after it.
//
// A script's seed fixes everything about it: the last.cfg it starts from, its header lines and
// its input. Most scripts wander: a model of the screen the program is probably on biases the
// pointer to that screen's buttons, mixed with noise (any button of the three, both at once,
// drags, keys 0-255, typed text, waits). Some play a game to a win on purpose: the mine layout
// follows from the calendar second the game starts in, so the script clicks every free cell and
// types a name for the new best time; the saved record is then known to the byte. With --pairs
// two copies play at once on one folder and one start file, and the file at the end must hold
// the best of the records both set.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rozmisteni.h"
#include "usporadani.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Random numbers: xoshiro256** seeded through splitmix64, so a seed gives the same script on
// every machine and with every standard library.

struct los {
  std::uint64_t s[4];
  explicit los(std::uint64_t seed) {
    for (auto& v : s) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      v = z ^ (z >> 31);
    }
  }
  std::uint64_t operator()() {
    const std::uint64_t r = std::rotl(s[1] * 5, 7) * 9, t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = std::rotl(s[3], 45);
    return r;
  }
  // a to b, both included
  std::int64_t mezi(std::int64_t a, std::int64_t b) {
    return a + static_cast<std::int64_t>((*this)() % (static_cast<std::uint64_t>(b - a) + 1));
  }
  bool sance(int procent) { return mezi(0, 99) < procent; }
  // The index of one of the weights, chosen in proportion to it.
  int podle(std::initializer_list<int> vahy) {
    int soucet = 0;
    for (int v : vahy) soucet += v;
    int r = static_cast<int>(mezi(0, soucet - 1)), i = 0;
    for (int v : vahy) {
      if (r < v) return i;
      r -= v;
      ++i;
    }
    return i - 1;
  }
  // Mostly short waits, now and then up to three seconds.
  int cekani() {
    switch (podle({40, 40, 15, 5})) {
      case 0: return static_cast<int>(mezi(0, 20));
      case 1: return static_cast<int>(mezi(0, 200));
      case 2: return static_cast<int>(mezi(0, 1000));
      default: return static_cast<int>(mezi(0, 3000));
    }
  }
};

// ---------------------------------------------------------------------------------------------
// Kinds of script that once met a fault, one switch each; by default every one is made. The
// faults are all mended: a close at any moment (during a name entry, during the farewell, as
// the last line) runs the exit once and saves whole records, and the clocks and the runner's
// waits count in 64 bits, so calendar times past 2038 and long waits count on. The suite's
// runs make every kind; a switch keeps one out again, to tell a new failure from an old one
// come back. The pairs keep long waits out for a reason of their own (napis_dvojici).

struct vyhnout {
  bool zavreni_jmeno = false;       // close-in-name: a close while a best time's name is typed
  bool zavreni_rozlouceni = false;  // close-in-farewell: a close during the exit's farewell
  bool zavreni_posledni = false;    // close-last: a close as the script's last line
  bool cas2038 = false;             // time-2038: calendar time at or past 2^31 seconds
  bool dlouhe_cekani = false;       // huge-wait: waits longer than three seconds
};

constexpr const char* NAZVY_PORUCH = "close-in-name, close-in-farewell, close-last, time-2038, huge-wait, all";

bool nastav_vyhnuti(vyhnout& v, const std::string& seznam) {
  std::stringstream in(seznam);
  std::string jmeno;
  while (std::getline(in, jmeno, ',')) {
    if (jmeno == "close-in-name")
      v.zavreni_jmeno = true;
    else if (jmeno == "close-in-farewell")
      v.zavreni_rozlouceni = true;
    else if (jmeno == "close-last")
      v.zavreni_posledni = true;
    else if (jmeno == "time-2038")
      v.cas2038 = true;
    else if (jmeno == "huge-wait")
      v.dlouhe_cekani = true;
    else if (jmeno == "all")
      v = {true, true, true, true, true};
    else if (!jmeno.empty())
      return false;
  }
  return true;
}

// The longest wait the runner takes, in milliseconds.
constexpr std::int64_t NEJDELSICEKANI = 1000000000000;
// The latest calendar second that stays clear of 2^31 through any run the soak makes.
constexpr std::int64_t BEZPECNYCAS = (std::int64_t{1} << 31) - (std::int64_t{1} << 25);

// ---------------------------------------------------------------------------------------------
// The script being written, with the virtual time at which its next line takes effect.

constexpr std::int64_t KROK = 20000;  // microseconds of an input line other than wait

struct skript {
  std::string hlavicka, telo;
  std::int64_t t = 0;
  long udalosti = 0;
  bool odchod = false;  // the script leaves the program on purpose: a close, "Konec", the key without a mouse

  void radek(const std::string& s, std::int64_t us) {
    telo += s;
    telo += '\n';
    t += us;
    ++udalosti;
  }
  void move(int x, int y) { radek("move " + std::to_string(x) + " " + std::to_string(y), KROK); }
  void press(const char* b) { radek(std::string("press ") + b, KROK); }
  void release(const char* b) { radek(std::string("release ") + b, KROK); }
  void key(const std::vector<int>& kody) {
    std::string s = "key";
    for (int k : kody) s += " " + std::to_string(k);
    radek(s, KROK);
  }
  void type(const std::string& text) {
    if (text.find_first_of("\n\r") != std::string::npos) std::abort();  // the line would end there
    radek("type " + text, KROK);
  }
  void wait(std::int64_t ms) { radek("wait " + std::to_string(ms), ms * 1000); }
  void close() {
    radek("close", KROK);
    odchod = true;
  }
  void shot() { telo += "shot /dev/null\n"; }
  std::string text() const { return hlavicka + telo; }
};

// ---------------------------------------------------------------------------------------------
// last.cfg at the start: the kinds of file a player may have (its layout: usporadani.h).

using kontrola::DELKA, kontrola::SIRKA, kontrola::VYSKA, kontrola::MINY, kontrola::JMENA, kontrola::CASY;

struct kategorie {
  int sirka, vyska, miny, jmeno, cas;  // board, and the offsets of its record's name and time
};
constexpr kategorie KATEGORIE[3] = {
    {8, 8, 10, JMENA[0], CASY[0]}, {16, 16, 40, JMENA[1], CASY[1]}, {30, 16, 99, JMENA[2], CASY[2]}};

enum class druh { platny, poskozeny, kratky, prazdny, obrovsky, chybi };
constexpr const char* NAZVY_DRUHU[] = {"valid", "damaged", "short", "empty", "huge", "missing"};

struct pocatek {
  druh d = druh::chybi;
  std::string data;            // the bytes written
  std::uint64_t velikost = 0;  // the file's size; past the data it is a hole
};

using kontrola::cislo, kontrola::nastavcislo, kontrola::vestavene;

// A name as players type them: letters, digits, Czech letters of code page 852, now and then
// any byte; bytes after the terminator are left as a careless writer leaves them.
std::string jmeno(los& r, int delka) {
  static const std::string cesky = "\x82\xA1\xA0\xA2\xA3\xD8\x9F\xD4\xE5\xFD\xE7\x9C\xA7\x85\xEC\xAC\x9B\xA6\xB7\xD2";
  std::string s;
  for (int i = 0; i < delka; ++i) {
    switch (r.podle({50, 10, 20, 10})) {
      case 0: s += static_cast<char>(r.mezi(0, 1) ? r.mezi('a', 'z') : r.mezi('A', 'Z')); break;
      case 1: s += ' '; break;
      case 2: s += cesky[r.mezi(0, static_cast<std::int64_t>(cesky.size()) - 1)]; break;
      default: s += static_cast<char>(r.mezi(1, 255)); break;
    }
  }
  return s;
}

int cas_rekordu(los& r) {
  switch (r.podle({40, 20, 20, 20})) {
    case 0: return 666;
    case 1: return 65535;
    case 2: return 0;
    default: return static_cast<int>(r.mezi(100, 65535));
  }
}

std::string platny(los& r) {
  std::string b = vestavene();
  if (r.sance(50))
    for (int i = 0; i < 18; ++i) nastavcislo(b, 2 * i, static_cast<int>(r.mezi(0, 15)));
  switch (r.podle({30, 30, 40})) {
    case 0: break;
    case 1: {
      const kategorie& k = KATEGORIE[r.mezi(0, 2)];
      nastavcislo(b, SIRKA, k.sirka), nastavcislo(b, VYSKA, k.vyska), nastavcislo(b, MINY, k.miny);
      break;
    }
    default: {
      int w = static_cast<int>(r.mezi(1, 40)), h = static_cast<int>(r.mezi(1, 25));
      if (w * h < 2) w = 2;
      nastavcislo(b, SIRKA, w), nastavcislo(b, VYSKA, h);
      nastavcislo(b, MINY, static_cast<int>(r.sance(20) ? w * h - 1 : r.mezi(1, w * h - 1)));
    }
  }
  for (const kategorie& k : KATEGORIE) {
    if (r.sance(50)) {
      std::string j = jmeno(r, static_cast<int>(r.mezi(0, 29)));
      j.resize(30, '\0');
      if (r.sance(20))
        for (size_t i = j.find('\0') + 1; i < 30; ++i) j[i] = static_cast<char>(r.mezi(0, 255));
      std::memcpy(&b[k.jmeno], j.data(), 30);
    }
    if (r.sance(50)) nastavcislo(b, k.cas, cas_rekordu(r));
  }
  return b;
}

std::string poskozeny(los& r) {
  std::string b = platny(r);
  const int hodnoty[] = {0, 1, 2, 15, 16, 25, 26, 40, 41, 255, 999, 1000, 0x7FFF, 0x8000, 0xFFFF};
  for (int n = static_cast<int>(r.mezi(1, 12)); n > 0; --n) {
    switch (r.podle({40, 30, 15, 15})) {
      case 0: b[r.mezi(0, DELKA - 1)] = static_cast<char>(r.mezi(0, 255)); break;
      case 1: nastavcislo(b, 2 * static_cast<int>(r.mezi(0, 20)), hodnoty[r.mezi(0, std::size(hodnoty) - 1)]); break;
      case 2: {  // a name without its terminator
        const kategorie& k = KATEGORIE[r.mezi(0, 2)];
        for (int i = 0; i < 30; ++i) b[k.jmeno + i] = static_cast<char>(r.mezi(1, 255));
        break;
      }
      default: {  // a board one past a limit
        const int w = static_cast<int>(r.mezi(1, 40)), h = static_cast<int>(r.mezi(1, 25));
        nastavcislo(b, SIRKA, r.sance(30) ? 41 : w), nastavcislo(b, VYSKA, r.sance(30) ? 26 : h);
        nastavcislo(b, MINY, static_cast<int>(r.sance(50) ? w * h : r.mezi(0, 1)));
      }
    }
  }
  return b;
}

pocatek soubor(los& r) {
  pocatek p;
  p.d = static_cast<druh>(r.podle({35, 20, 12, 8, 10, 15}));
  switch (p.d) {
    case druh::platny: p.data = platny(r); break;
    case druh::poskozeny: p.data = poskozeny(r); break;
    case druh::kratky: p.data = (r.sance(50) ? platny(r) : poskozeny(r)).substr(0, r.mezi(1, DELKA - 1)); break;
    case druh::prazdny: break;
    case druh::obrovsky:
      p.data = r.sance(50) ? platny(r) : poskozeny(r);
      if (r.sance(60)) {
        for (int n = static_cast<int>(r.mezi(1, 4096)); n > 0; --n) p.data += static_cast<char>(r.mezi(0, 255));
      } else {
        p.velikost = static_cast<std::uint64_t>(r.mezi(1, 64)) << 30;  // gigabytes of hole
      }
      break;
    case druh::chybi: break;
  }
  if (p.velikost < p.data.size()) p.velikost = p.data.size();
  return p;
}

// The 138 bytes the program holds once it has loaded this file: every field that lies wholly
// within the file over the built-in values, a name without its terminator cut at its last
// byte, a board outside its limits put back to 10 x 10 with 30 mines.
std::string nactene(const pocatek& p) {
  std::string b(DELKA, '\0');
  kontrola::ocekavane(reinterpret_cast<const unsigned char*>(p.data.data()), p.data.size(),
                      reinterpret_cast<unsigned char*>(b.data()));
  return b;
}

// ---------------------------------------------------------------------------------------------
// The screens, their buttons and where a click on each leads. The model is a guess: a press
// the program saw differently leaves the script on another screen, where its clicks still play.

enum class obr {
  vyzva,
  menu,
  vioh,
  hra,
  konechry,
  nastaveni,
  infomenu,
  text,
  barvy,
  editor3,
  editorpozadi,
  editorcisel,
  puvodni,
  best,
  pryc
};

struct obdelnik {
  int x1, y1, x2, y2;  // a hit box: the inside, without the frame
};

struct cil {
  obdelnik o;
  obr kam;
  int vaha;
};

struct model {
  obr o = obr::menu;
  int sirka = 10, vyska = 10, miny = 30;  // the board, as far as it is known
};

// Entries of text menus: the text's pixels, as the menus test them.
obdelnik polozka(int x, int y, int znaku) { return {x, y, x + 8 * znaku, y + 8}; }

void paleta(std::vector<cil>& c, obr tu) {
  for (int i = 0; i < 16; ++i) c.push_back({{20 + 35 * i, 300, 40 + 35 * i, 320}, tu, 2});
}

std::vector<cil> cile(const model& m) {
  std::vector<cil> c;
  switch (m.o) {
    case obr::menu:
      c = {{{200, 20, 400, 70}, obr::vioh, 14},      {{200, 100, 400, 150}, obr::nastaveni, 10},
           {{200, 180, 400, 230}, obr::infomenu, 8}, {{200, 260, 400, 310}, obr::barvy, 12},
           {{200, 340, 400, 390}, obr::best, 6},     {{200, 420, 400, 470}, obr::pryc, 1}};
      break;
    case obr::vioh: c = {{{250, 280, 290, 300}, obr::hra, 3}, {{350, 280, 390, 300}, obr::menu, 1}}; break;
    case obr::konechry: c = {{{205, 55, 255, 75}, obr::hra, 2}, {{335, 55, 415, 75}, obr::menu, 1}}; break;
    case obr::nastaveni:
      c = {{{500, 90, 540, 110}, obr::nastaveni, 2},
           {{500, 130, 540, 150}, obr::nastaveni, 2},
           {{500, 170, 540, 190}, obr::nastaveni, 2},
           {{300, 400, 340, 420}, obr::menu, 3}};
      for (int y : {250, 290, 330})
        for (int x : {480, 540}) c.push_back({{x, y, x + 20, y + 20}, obr::nastaveni, 2});
      break;
    case obr::infomenu:
      c = {{{90, 70, 200, 78}, obr::text, 3},
           {{90, 110, 200, 118}, obr::text, 3},
           {{90, 150, 180, 158}, obr::text, 3},
           {{90, 190, 170, 198}, obr::menu, 2}};
      break;
    case obr::text: c = {{{300, 420, 340, 440}, obr::infomenu, 1}}; break;
    case obr::barvy:
      c = {{polozka(50, 50, 19), obr::editor3, 3},       {polozka(50, 100, 19), obr::editor3, 3},
           {polozka(50, 150, 12), obr::editorpozadi, 3}, {polozka(50, 200, 42), obr::editorcisel, 3},
           {polozka(50, 250, 11), obr::editor3, 3},      {polozka(50, 300, 16), obr::puvodni, 2},
           {polozka(50, 350, 4), obr::menu, 2}};
      break;
    case obr::editor3:
      for (int r = 0; r < 3; ++r) c.push_back({{450, 80 + 50 * r, 510, 100 + 50 * r}, obr::editor3, 4});
      paleta(c, obr::editor3);
      c.push_back({{150, 400, 200, 420}, obr::barvy, 3});
      c.push_back({{450, 400, 500, 420}, obr::barvy, 3});
      break;
    case obr::editorpozadi:
      paleta(c, obr::editorpozadi);
      c.push_back({{100, 400, 150, 420}, obr::barvy, 4});
      c.push_back({{400, 400, 450, 420}, obr::barvy, 4});
      break;
    case obr::editorcisel:
      for (int k = 0; k < 8; ++k) c.push_back({{400, 35 + 30 * k, 460, 55 + 30 * k}, obr::editorcisel, 3});
      paleta(c, obr::editorcisel);
      c.push_back({{150, 400, 200, 420}, obr::barvy, 4});
      c.push_back({{450, 400, 500, 420}, obr::barvy, 4});
      break;
    case obr::puvodni: c = {{{220, 160, 280, 180}, obr::barvy, 1}, {{360, 160, 420, 180}, obr::barvy, 1}}; break;
    case obr::best: c = {{{200, 420, 250, 440}, obr::menu, 3}, {{300, 420, 380, 440}, obr::best, 1}}; break;
    case obr::vyzva:
    case obr::hra:
    case obr::pryc: break;
  }
  return c;
}

const char* TLACITKA[3] = {"left", "right", "middle"};

int nahodnex(los& r) { return static_cast<int>(r.sance(95) ? r.mezi(0, 639) : r.mezi(-100, 800)); }
int nahodney(los& r) { return static_cast<int>(r.sance(95) ? r.mezi(0, 479) : r.mezi(-100, 600)); }

void bod(skript& s, los& r, const obdelnik& o) {
  s.move(static_cast<int>(r.mezi(o.x1 + 1, o.x2 - 1)), static_cast<int>(r.mezi(o.y1 + 1, o.y2 - 1)));
}

// A few moves from somewhere towards the pointer's goal.
void cesta(skript& s, los& r) {
  for (int n = static_cast<int>(r.mezi(0, 3)); n > 0; --n) s.move(nahodnex(r), nahodney(r));
}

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

obdelnik bunka(const model& m, int x, int y) {
  const int xok = (640 - 15 * m.sirka) / 2, yok = (480 - 15 * m.vyska) / 2;
  return {xok + 15 * x, yok + 15 * y, xok + 15 * x + 14, yok + 15 * y + 14};
}

void nastav_desku(model& m, int w, int h, int mn) { m.sirka = w, m.vyska = h, m.miny = mn; }

// The board the program will have after loading these bytes, as far as the script cares.
void deska_ze_souboru(model& m, const pocatek& p) {
  std::string b = vestavene();
  for (int i = 0; i + 1 < static_cast<int>(std::min<size_t>(p.data.size(), DELKA)); i += 2)
    if (i < 42) b[i] = p.data[i], b[i + 1] = p.data[i + 1];
  const int w = cislo(b, SIRKA), h = cislo(b, VYSKA), mn = cislo(b, MINY);
  if (kontrola::deskaplati(w, h, mn))
    nastav_desku(m, w, h, mn);
  else
    nastav_desku(m, 10, 10, 30);
}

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
void sum(skript& s, los& r, bool klavesy = true) {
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

// ---------------------------------------------------------------------------------------------
// The scenarios. Each writes its lines into the script and says what the run must show.

struct ocekavani {
  // A game won on purpose: its category, whose board the settings hold from then on, or -1.
  int kategorie = -1;
  // The record of that category once the game is over: the new best time, its name's 30 bytes
  // and its time give or take a second, once the name has been ended; until then, and when the
  // old time was not beaten, the old record. Checked only when the game's time is clearly
  // better or clearly worse than the old one.
  bool rekord = false;
  int jmeno = 0, cas = 0;
  std::string bajty;
  int odhad = 0, odchylka = 0;
  bool novy = false;      // the old time clearly beaten: a name is asked for
  bool ukonceno = false;  // the name ended, by Enter or by a close
  int hra = 0;            // the game's time, give or take a second
  std::string stare;      // the old record as loaded: its name's bytes and its time
  int stary = 0;
};

struct scenar {
  std::uint64_t seed;
  pocatek soubor;
  skript s;
  ocekavani o;
  const char* druh = "";
};

void hlavicka(skript& s, los& r, bool mys, std::int64_t cas) {
  std::vector<std::string> h;
  if (!mys) h.push_back("nomouse");
  if (r.sance(15)) h.push_back("nofont");
  if (cas >= 0) h.push_back("time " + std::to_string(cas));
  for (size_t i = h.size(); i > 1; --i) std::swap(h[i - 1], h[r.mezi(0, static_cast<std::int64_t>(i) - 1)]);
  for (const std::string& l : h) s.hlavicka += l + "\n";
  if (r.sance(10)) s.hlavicka += "# soak\n\n";
}

// The prompt for a key before the menu (last.cfg missing) or before the end (no mouse): the
// mouse may do anything meanwhile, and a long wait costs nothing there.
void vyzva(skript& s, los& r, const vyhnout& v) {
  for (int n = static_cast<int>(r.podle({60, 30, 10})); n > 0; --n) sum(s, r, false);
  if (!v.dlouhe_cekani && r.sance(15)) s.wait(dlouhe(r));
  if (r.sance(80))
    s.key(kody(r, 1));
  else
    s.type(text(r, static_cast<int>(r.mezi(1, 5))));
}

void bez_mysi(scenar& c, los& r, const vyhnout& v) {
  c.druh = "no mouse";
  hlavicka(c.s, r, false, r.sance(50) ? cas_zacatku(r, v) : -1);
  switch (r.podle({60, 25, 15})) {
    case 0:
      vyzva(c.s, r, v);
      c.s.odchod = true;
      if (!v.zavreni_rozlouceni && r.sance(40)) {
        c.s.wait(r.mezi(0, 600));
        c.s.close();
      }
      if (r.sance(30) || v.zavreni_posledni) c.s.wait(100);
      break;
    case 1:
      for (int n = static_cast<int>(r.mezi(0, 2)); n > 0; --n) sum(c.s, r, false);
      if (!v.dlouhe_cekani && r.sance(20)) c.s.wait(dlouhe(r));
      zavri(c.s, v);
      break;
    default:
      for (int n = static_cast<int>(r.mezi(0, 5)); n > 0; --n) sum(c.s, r);
  }
}

void toulka(scenar& c, los& r, const vyhnout& v) {
  c.druh = "wander";
  hlavicka(c.s, r, true, r.sance(60) ? cas_zacatku(r, v) : -1);
  model m;
  deska_ze_souboru(m, c.soubor);
  skript& s = c.s;
  if (r.sance(10)) s.press(r.sance(70) ? "left" : "right");  // a button held as the game starts
  if (c.soubor.d == druh::chybi) {
    if (r.sance(10)) {  // the window closed at the prompt
      for (int n = static_cast<int>(r.mezi(0, 2)); n > 0; --n) sum(s, r, false);
      if (!v.dlouhe_cekani && r.sance(15)) s.wait(dlouhe(r));
      zavri(s, v);
      return;
    }
    m.o = obr::vyzva;
  }
  for (int kroky = static_cast<int>(r.mezi(10, 250)); kroky > 0 && m.o != obr::pryc; --kroky) {
    if (m.o == obr::vyzva) {
      vyzva(s, r, v);
      m.o = obr::menu;
      continue;
    }
    const int co = r.podle({58, 8, 34});
    if (co == 0) {
      zamerne(s, r, m);
    } else if (co == 1) {  // the buttons of some other screen, for where the model went wrong
      model jiny = m;
      jiny.o = static_cast<obr>(r.mezi(static_cast<int>(obr::menu), static_cast<int>(obr::best)));
      zamerne(s, r, jiny);
    } else {
      sum(s, r);
    }
    if (r.sance(15)) s.wait(r.cekani());
  }
  if (m.o == obr::pryc) {
    s.odchod = true;
    if (!v.zavreni_rozlouceni && r.sance(30)) {
      s.wait(r.mezi(0, 700));
      s.close();
      if (v.zavreni_posledni) s.wait(100);
    }
    return;
  }
  switch (r.podle({45, 15, 40})) {
    case 0: zavri(s, v); break;
    case 1:
      if (m.o == obr::menu) konec(s, r, v);
      break;
    default: break;  // the script ends while the program still asks for input
  }
}

using kontrola::miny;

constexpr double TIKY = 18.2;
std::int64_t tiky(std::int64_t us) { return static_cast<std::int64_t>(static_cast<double>(us) * TIKY / 1e6); }

// A game won on purpose and a name typed for its best time, then a way out.
// With `dany` the script starts from that file beside another copy and wins a game of category
// `kat`. The other copy's saves may come before this one's load, so the settings always choose
// the board, and a missing file may be there by then.
void rekord(scenar& c, los& r, const vyhnout& v, const pocatek* dany = nullptr, int kat = -1) {
  c.druh = "best time";
  skript& s = c.s;
  const int ki = dany != nullptr ? kat : static_cast<int>(r.mezi(0, 2));
  const kategorie& k = KATEGORIE[ki];
  int cesta_k_hre = 0;  // board in the file, a preset, no file
  if (dany != nullptr) {
    c.soubor = *dany;
    cesta_k_hre = dany->d == druh::chybi ? 2 : 1;
  } else {
    cesta_k_hre = r.podle({40, 40, 20});
    if (cesta_k_hre == 2) {
      c.soubor = {};
    } else {
      c.soubor.d = druh::platny;
      c.soubor.data = platny(r);
      if (cesta_k_hre == 0)
        nastavcislo(c.soubor.data, SIRKA, k.sirka), nastavcislo(c.soubor.data, VYSKA, k.vyska),
            nastavcislo(c.soubor.data, MINY, k.miny);
      nastavcislo(c.soubor.data, k.cas, cas_rekordu(r));
      c.soubor.velikost = DELKA;
    }
  }
  const std::string puvodni = nactene(c.soubor);
  c.o.kategorie = ki;
  const std::int64_t t0 = r.sance(30) ? 1000000000 : cas_zacatku(r, v);
  hlavicka(s, r, true, t0 == 1000000000 && r.sance(50) ? -1 : t0);

  if (cesta_k_hre == 2) {  // one key, or the rest would wait for the name
    if (!v.dlouhe_cekani && r.sance(15)) s.wait(dlouhe(r));
    // Beside another copy, the file may be there by the time this one loads it: no prompt takes
    // the key then, and it waits for the name, where a backspace on nothing typed does nothing.
    s.key({dany != nullptr ? 8 : static_cast<int>(r.mezi(0, 255))});
  }
  for (int n = static_cast<int>(r.mezi(0, 4)); n > 0; --n) s.move(nahodnex(r), nahodney(r));
  if (cesta_k_hre != 0) {
    klikni(s, r, {200, 100, 400, 150});
    klikni(s, r, {500, 90 + 40 * ki, 540, 110 + 40 * ki});
    klikni(s, r, {300, 400, 340, 420});
  }
  klikni(s, r, {200, 20, 400, 70});
  // The game starts with the release of "O.K."; it falls in mid-second, so the second is sure.
  bod(s, r, {250, 280, 290, 300});
  s.press("left");
  const std::int64_t cil_us = 500000 + r.mezi(-250000, 250000);
  s.wait((cil_us - s.t % 1000000 + 1000000) % 1000000 / 1000 + (r.sance(30) ? 1000 * r.mezi(0, 3) : 0));
  const std::int64_t start = s.t;
  s.release("left");

  model m;
  nastav_desku(m, k.sirka, k.vyska, k.miny);
  // Only the second's low 16 bits seed the mines, so the sum may wrap.
  const auto d =
      miny(static_cast<std::uint64_t>(t0) + static_cast<std::uint64_t>(start / 1000000), k.sirka, k.vyska, k.miny);
  auto okolo = [&](int x, int y) {
    int n = 0;
    for (int i = x - 1; i <= x + 1; ++i)
      for (int j = y - 1; j <= y + 1; ++j)
        if ((i != x || j != y) && i >= 0 && i < k.sirka && j >= 0 && j < k.vyska && d[i][j]) ++n;
    return n;
  };
  std::vector<std::vector<bool>> odkryto(k.sirka, std::vector<bool>(k.vyska, false));
  int zbyva = k.sirka * k.vyska - k.miny;
  auto odkryj = [&](int x, int y) {
    std::vector<std::pair<int, int>> fronta{{x, y}};
    while (!fronta.empty()) {
      auto [a, b] = fronta.back();
      fronta.pop_back();
      if (odkryto[a][b]) continue;
      odkryto[a][b] = true;
      --zbyva;
      if (okolo(a, b) != 0) continue;
      for (int i = a - 1; i <= a + 1; ++i)
        for (int j = b - 1; j <= b + 1; ++j)
          if (i >= 0 && i < k.sirka && j >= 0 && j < k.vyska && !odkryto[i][j]) fronta.push_back({i, j});
    }
  };
  std::vector<std::pair<int, int>> volne, zaminovane;
  for (int x = 0; x < k.sirka; ++x)
    for (int y = 0; y < k.vyska; ++y) (d[x][y] ? zaminovane : volne).push_back({x, y});
  for (size_t i = volne.size(); i > 1; --i) std::swap(volne[i - 1], volne[r.mezi(0, static_cast<std::int64_t>(i) - 1)]);
  std::int64_t vyhra = start;
  for (auto [x, y] : volne) {
    if (odkryto[x][y]) continue;
    if (r.sance(5)) {  // a flag, or its question mark, on a mine
      const auto [mx, my] = zaminovane[r.mezi(0, static_cast<std::int64_t>(zaminovane.size()) - 1)];
      bod(s, r, bunka(m, mx, my));
      s.press("right");
      s.release("right");
    }
    if (r.sance(5)) s.wait(r.mezi(0, 300));
    bod(s, r, bunka(m, x, y));
    s.press("left");
    if (r.sance(10)) bod(s, r, bunka(m, x, y));
    vyhra = s.t;
    s.release("left");
    odkryj(x, y);
    if (zbyva == 0) break;
  }
  const int odhad = static_cast<int>(static_cast<double>(tiky(vyhra) - tiky(start)) / TIKY);
  const int stary = cislo(puvodni, k.cas);
  // Checked only when the old time is clearly beaten or clearly not, two seconds either way.
  const bool novy = stary > odhad + 2;
  c.o.rekord = novy || stary + 2 < odhad;
  c.o.jmeno = k.jmeno, c.o.cas = k.cas;
  c.o.odhad = novy ? odhad : stary;
  c.o.odchylka = novy ? 1 : 0;
  c.o.bajty = puvodni.substr(k.jmeno, 30);
  c.o.novy = novy;
  c.o.hra = odhad;
  c.o.stary = stary;
  c.o.stare = c.o.bajty;

  if (novy) {
    std::string jm;
    bool hotovo = false;
    for (int n = static_cast<int>(r.mezi(0, 8)); n > 0 && !hotovo; --n) {
      std::vector<int> zadano;
      if (r.sance(50)) {
        std::string t =
            r.sance(70) ? jmeno(r, static_cast<int>(r.mezi(0, 12))) : text(r, static_cast<int>(r.mezi(0, 40)));
        std::replace_if(
            t.begin(), t.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
        for (unsigned char ch : t) zadano.push_back(ch);
        s.type(t);
      } else {
        zadano = kody(r, static_cast<int>(r.mezi(1, 6)));
        s.key(zadano);
      }
      for (int z : zadano) {
        if (z == 13) {
          hotovo = true;
          break;
        }
        if (z == 8) {
          if (!jm.empty()) jm.pop_back();
        } else if (jm.size() < 29) {
          jm += static_cast<char>(z);
        }
      }
      // The entry waits for a key without polling; once it has ended a long wait would be polled through.
      if (!hotovo && !v.dlouhe_cekani && r.sance(5)) s.wait(dlouhe(r));
    }
    std::string ulozene = jm;
    ulozene.resize(29, ' ');
    ulozene += '\0';
    c.o.bajty = ulozene;
    if (!hotovo) {
      const int konec_zadani = r.podle({60, v.zavreni_jmeno ? 0 : 30, 10});
      if (konec_zadani == 1) {  // a close completes the entry as Enter does
        c.o.ukonceno = true;
        zavri(s, v);
        return;
      }
      if (konec_zadani == 2) return;  // the script ends in the entry
      s.key({13});
    }
    c.o.ukonceno = true;
  }

  switch (r.podle({35, 20, 20, 15, 10})) {
    case 0:
      klikni(s, r, {335, 55, 415, 75});
      konec(s, r, v);
      break;
    case 1:
      klikni(s, r, {335, 55, 415, 75});
      klikni(s, r, {200, 340, 400, 390});
      if (r.sance(50)) s.wait(r.cekani());
      klikni(s, r, {200, 420, 250, 440});
      konec(s, r, v);
      break;
    case 2: zavri(s, v); break;
    case 3:
      klikni(s, r, {205, 55, 255, 75});
      if (r.sance(50)) {
        klikni(s, r, {580, 450, 630, 470});
        klikni(s, r, {335, 55, 415, 75});
        konec(s, r, v);
      } else {
        zavri(s, v);
      }
      break;
    default: break;
  }
}

scenar napis(std::uint64_t seed, const vyhnout& v) {
  scenar c;
  c.seed = seed;
  los r(seed);
  c.soubor = soubor(r);
  switch (r.podle({4, 14, 82})) {
    case 0: bez_mysi(c, r, v); break;
    case 1: rekord(c, r, v); break;
    default: toulka(c, r, v); break;
  }
  return c;
}

// ---------------------------------------------------------------------------------------------
// Pairs: two copies of the program at once on one folder and one start file. Each script is
// one of the kinds above; most pairs win games on purpose in both copies, in one category or
// in two, so that both set records and their saves meet.

struct dvojice {
  std::uint64_t seed;
  pocatek soubor;
  scenar s[2];
  int prvni = 0;              // the copy started first
  std::int64_t zpozdeni = 0;  // microseconds before the other one starts
  const char* druh = "";
};

// The start file of a pair: missing, valid, or any kind a player may have.
pocatek spolecny(los& r) {
  pocatek p;
  switch (r.podle({25, 50, 25})) {
    case 0: break;
    case 1:
      p.d = druh::platny;
      p.data = platny(r);
      if (r.sance(30)) {
        const kategorie& k = KATEGORIE[r.mezi(0, 2)];
        nastavcislo(p.data, SIRKA, k.sirka), nastavcislo(p.data, VYSKA, k.vyska), nastavcislo(p.data, MINY, k.miny);
      }
      p.velikost = DELKA;
      break;
    default: p = soubor(r); break;
  }
  return p;
}

dvojice napis_dvojici(std::uint64_t seed, const vyhnout& v) {
  dvojice d;
  d.seed = seed;
  los r(seed ^ 0x5041524553ull);
  d.soubor = spolecny(r);
  enum { rekordy, rekord_a_toulka, toulky, bez_mysi_s_nekym };
  int slozeni = r.podle({50, 30, 12, 8});
  int kat[2] = {-1, -1};
  if (slozeni == rekordy) {
    kat[0] = static_cast<int>(r.mezi(0, 2));
    kat[1] = r.sance(50) ? kat[0] : (kat[0] + static_cast<int>(r.mezi(1, 2))) % 3;
    d.druh = kat[0] == kat[1] ? "two best times, one category" : "two best times, two categories";
  } else if (slozeni == rekord_a_toulka || (slozeni == bez_mysi_s_nekym && r.sance(50))) {
    kat[r.mezi(0, 1)] = static_cast<int>(r.mezi(0, 2));
    d.druh = slozeni == rekord_a_toulka ? "a best time and a wander" : "a best time and no mouse";
  } else {
    d.druh = slozeni == toulky ? "two wanders" : "a wander and no mouse";
  }
  // A wait longer than three seconds is meant for a key wait (a prompt, a name entry), where it
  // passes at once; beside another copy the prompt or the entry may not come, and the wait
  // would be polled through in real time.
  vyhnout vp = v;
  vp.dlouhe_cekani = true;
  const int bez_mysi_kdo = slozeni == bez_mysi_s_nekym ? (kat[0] >= 0   ? 1
                                                          : kat[1] >= 0 ? 0
                                                                        : static_cast<int>(r.mezi(0, 1)))
                                                       : -1;
  for (int i = 0; i < 2; ++i) {
    scenar& c = d.s[i];
    c.seed = seed;
    los ri(r());
    c.soubor = d.soubor;
    if (kat[i] >= 0)
      rekord(c, ri, vp, &d.soubor, kat[i]);
    else if (i == bez_mysi_kdo)
      bez_mysi(c, ri, vp);
    else
      toulka(c, ri, vp);
  }
  d.prvni = static_cast<int>(r.mezi(0, 1));
  d.zpozdeni = r.sance(30) ? 0 : r.sance(70) ? r.mezi(0, 20000) : r.mezi(0, 200000);
  return d;
}

// ---------------------------------------------------------------------------------------------
// Running a script and judging the run.

struct volby {
  std::string runner, vystup;
  long udalosti = -1;
  double sekundy = 0;
  std::uint64_t seed = 0;
  bool seed_dan = false;
  int jobs = 0;
  double limit = 60;
  bool dal = false;
  bool pary = false;
  vyhnout v;
  std::string avoid;
};

std::string cti(const fs::path& p, std::uint64_t nejvic = UINT64_MAX) {
  std::ifstream in(p, std::ios::binary);
  std::string s;
  char buf[65536];
  while (s.size() < nejvic) {
    in.read(buf, static_cast<std::streamsize>(std::min<std::uint64_t>(sizeof buf, nejvic - s.size())));
    if (in.gcount() <= 0) break;
    s.append(buf, static_cast<size_t>(in.gcount()));
  }
  return s;
}

bool zapis(const fs::path& p, const std::string& data, std::uint64_t velikost) {
  const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
  ok = ok && ftruncate(fd, static_cast<off_t>(velikost)) == 0;
  return close(fd) == 0 && ok;
}

int pocet(const std::string& kde, const std::string& co) {
  int n = 0;
  for (size_t i = kde.find(co); i != std::string::npos; i = kde.find(co, i + co.size())) ++n;
  return n;
}

struct beh {
  int status = -1;     // exit status, or -1
  int signal = 0;      // the signal that ended it
  bool limit = false;  // killed at the real-time bound
  double sekundy = 0;
  std::string out, err;
};

std::vector<std::string> prostredi() {
  std::vector<std::string> e;
  for (char** p = environ; *p != nullptr; ++p)
    if (std::strncmp(*p, "ASAN_OPTIONS=", 13) != 0 && std::strncmp(*p, "UBSAN_OPTIONS=", 14) != 0) e.push_back(*p);
  e.push_back(
      "ASAN_OPTIONS=exitcode=97:abort_on_error=0:detect_leaks=1:strict_string_checks=1:"
      "detect_stack_use_after_return=1:check_initialization_order=1");
  e.push_back("UBSAN_OPTIONS=exitcode=97:print_stacktrace=1:halt_on_error=1");
  return e;
}

// A run under way: the runner started on a script in a folder of its own or a shared one.
struct proces {
  pid_t pid = -1;
  std::chrono::steady_clock::time_point zacatek, konec;
  fs::path out, err;
  int st = 0;
  bool bezi = false;
  beh b;
};

proces zacni(const volby& o, const fs::path& slozka, const fs::path& skriptu, const fs::path& out,
             const fs::path& err) {
  proces p;
  p.out = out, p.err = err;
  const std::vector<std::string> env = prostredi();
  std::vector<char*> envp;
  for (const std::string& s : env) envp.push_back(const_cast<char*>(s.c_str()));
  envp.push_back(nullptr);
  std::string runner = o.runner, cesta = skriptu.string();
  char* argv[] = {runner.data(), cesta.data(), nullptr};
  p.zacatek = std::chrono::steady_clock::now();
  p.pid = fork();
  if (p.pid == 0) {
    // A group of its own keeps a Ctrl-C at the terminal for the soak, which then lets the
    // runs end; the runner dies with the soak's thread that started it.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fi = open("/dev/null", O_RDONLY);
    if (fo < 0 || fe < 0 || fi < 0 || chdir(slozka.c_str()) != 0) _exit(126);
    dup2(fi, 0), dup2(fo, 1), dup2(fe, 2);
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  if (p.pid < 0) {
    p.b.err = std::string("fork: ") + std::strerror(errno);
    return p;
  }
  p.bezi = true;
  return p;
}

// Waits for the runs, each within the real-time bound from its own start; with `do_kdy` no
// longer than until then.
void pockej(const volby& o, std::vector<proces*> procesy,
            std::optional<std::chrono::steady_clock::time_point> do_kdy = std::nullopt) {
  int spanek = 200;
  for (;;) {
    bool nekdo = false;
    for (proces* p : procesy) {
      if (!p->bezi) continue;
      if (waitpid(p->pid, &p->st, WNOHANG) == p->pid) {
        p->bezi = false;
      } else if (std::chrono::duration<double>(std::chrono::steady_clock::now() - p->zacatek).count() > o.limit) {
        kill(p->pid, SIGKILL);
        waitpid(p->pid, &p->st, 0);
        p->bezi = false;
        p->b.limit = true;
      }
      if (!p->bezi) {
        p->konec = std::chrono::steady_clock::now();
        p->b.sekundy = std::chrono::duration<double>(p->konec - p->zacatek).count();
        if (!p->b.limit) {
          if (WIFEXITED(p->st)) p->b.status = WEXITSTATUS(p->st);
          if (WIFSIGNALED(p->st)) p->b.signal = WTERMSIG(p->st);
        }
        p->b.out = cti(p->out);
        p->b.err = cti(p->err);
      }
      nekdo = nekdo || p->bezi;
    }
    const auto ted = std::chrono::steady_clock::now();
    if (!nekdo || (do_kdy && ted >= *do_kdy)) return;
    const long zbyva = do_kdy ? std::chrono::duration_cast<std::chrono::microseconds>(*do_kdy - ted).count() : spanek;
    usleep(static_cast<useconds_t>(std::min<long>(spanek, zbyva)));
    spanek = std::min(spanek * 2, 5000);
  }
}

beh spust(const volby& o, const fs::path& slozka, const fs::path& skriptu, const fs::path& out, const fs::path& err) {
  proces p = zacni(o, slozka, skriptu, out, err);
  if (p.pid < 0) return p.b;
  pockej(o, {&p});
  return p.b;
}

struct otisk {  // what tells that a file stayed as it was
  bool je = false;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
};

otisk otiskni(const fs::path& p) {
  otisk o;
  struct stat st {};
  if (lstat(p.c_str(), &st) != 0) return o;
  o.je = true, o.ino = st.st_ino, o.size = st.st_size, o.mtime = st.st_mtim;
  return o;
}

std::string hex(const std::string& b) {
  std::string s;
  char buf[8];
  for (size_t i = 0; i < b.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x%s", static_cast<unsigned char>(b[i]), (i % 32 == 31) ? "\n    " : " ");
    s += buf;
  }
  return s;
}

bool sanitizer_hlasil(const beh& b) {
  return b.status == 97 || b.err.find("Sanitizer") != std::string::npos ||
         b.err.find("runtime error:") != std::string::npos;
}

// What a run must show on its own, whatever shares its folder: empty when it holds.
std::string posud_beh(const scenar& c, const beh& b) {
  if (sanitizer_hlasil(b)) return "sanitizer report";
  if (b.limit) return "no end within the real-time bound";
  if (b.signal != 0) return "ended by signal " + std::to_string(b.signal);
  if (b.status != 0 && b.status != 3) return "exit status " + std::to_string(b.status);
  if (b.status == 3) {
    if (b.err.find("script ended") == std::string::npos) return "status 3 without \"script ended\"";
    // Every line was taken, so was the close: it must have run the exit.
    if (c.s.telo.starts_with("close\n") || c.s.telo.find("\nclose\n") != std::string::npos)
      return "the script was used up past its close";
    return "";
  }
  const int rozlouceni = pocet(b.out, "A to je vse pratele ..."), ulozeni = pocet(b.out, "Saving ...");
  if (rozlouceni != 1 || ulozeni > 1)
    return "the exit routine ran " + std::to_string(std::max(rozlouceni, ulozeni)) + " times";
  return "";
}

// The exit ran before the settings were loaded (no mouse, a close at the prompt of a missing
// file): nothing was saved then, nor before.
bool bez_ulozeni(const beh& b) { return b.status == 0 && pocet(b.out, "Saving ...") == 0; }

// Nothing but last.cfg may remain: a temporary file of a save is a file left behind.
std::string posud_slozku(const fs::path& slozka) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(slozka, ec))
    if (e.path().filename() != "last.cfg") return "file left behind: " + e.path().filename().string();
  return "";
}

// Empty when last.cfg is the file the run started with: the same file, size, time and bytes.
std::string beze_zmeny(const fs::path& cfg, const pocatek& soubor, const otisk& pred) {
  const otisk po = otiskni(cfg);
  if (pred.je != po.je) return pred.je ? "last.cfg was removed" : "last.cfg was created";
  if (!po.je) return "";
  if (po.ino != pred.ino || po.size != pred.size || po.mtime.tv_sec != pred.mtime.tv_sec ||
      po.mtime.tv_nsec != pred.mtime.tv_nsec)
    return "last.cfg was replaced or written";
  if (cti(cfg, soubor.data.size()) != soubor.data) return "last.cfg changed";
  return "";
}

// Empty when last.cfg is what every save leaves: a regular file of 138 bytes whose three
// names keep their terminator.
std::string cely(const fs::path& cfg) {
  struct stat st {};
  if (lstat(cfg.c_str(), &st) != 0) return "no last.cfg";
  if (!S_ISREG(st.st_mode) || st.st_size != DELKA) return "last.cfg of " + std::to_string(st.st_size) + " bytes";
  const std::string d = cti(cfg);
  for (const kategorie& k : KATEGORIE)
    if (std::memchr(d.data() + k.jmeno, 0, 30) == nullptr)
      return "name at offset " + std::to_string(k.jmeno) + " saved without its terminator";
  return "";
}

// A record as last.cfg holds it: the name's 30 bytes and the time.
struct zaznam {
  std::string jmeno;
  int cas = 0;
};

// last.cfg at the end as the checks read it: a saved file as it is, the start file as its load
// gives it; nullopt when there is none.
std::optional<std::string> konecne(const fs::path& cfg, const pocatek& soubor, const otisk& pred) {
  if (!otiskni(cfg).je) return std::nullopt;
  if (beze_zmeny(cfg, soubor, pred).empty()) return nactene(soubor);
  return cti(cfg, DELKA);
}

// The settings and the record a game won on purpose leaves in `d`, last.cfg at the end.
std::string posud_hru(const ocekavani& o, const std::string& d) {
  if (o.kategorie < 0) return "";
  const kategorie& k = KATEGORIE[o.kategorie];
  if (cislo(d, SIRKA) != k.sirka || cislo(d, VYSKA) != k.vyska || cislo(d, MINY) != k.miny)
    return "the board saved as " + std::to_string(cislo(d, SIRKA)) + " x " + std::to_string(cislo(d, VYSKA)) +
           " with " + std::to_string(cislo(d, MINY)) + " mines, expected the chosen " + std::to_string(k.sirka) +
           " x " + std::to_string(k.vyska) + " with " + std::to_string(k.miny);
  if (!o.rekord) return "";
  const bool nove = o.novy && o.ukonceno;
  const std::string jm = d.substr(o.jmeno, 30);
  const int cas = cislo(d, o.cas);
  if (nove && (jm != o.bajty || cas < o.odhad - o.odchylka || cas > o.odhad + o.odchylka))
    return "best time saved as " + std::to_string(cas) + " [" + hex(jm) + "], expected " + std::to_string(o.odhad) +
           (o.odchylka ? " (a second either way)" : "") + " [" + hex(o.bajty) + "]";
  if (!nove && (jm != o.stare || cas != o.stary))
    return "best time " + std::to_string(cas) + " [" + hex(jm) + "] in last.cfg, expected the old one, " +
           std::to_string(o.stary) + " [" + hex(o.stare) + "]" +
           (o.novy ? ", as the name of the new one was never ended" : "");
  return "";
}

// The verdict on one run: empty when every rule holds. Saves happen without a word the moment
// a change becomes final (a best time's name ended, "Vynulovat", a settings or colour screen
// left with a change) and at the exit, so any run may have written last.cfg: it is the file
// the run started with or a whole one, and holds what the script made final.
std::string posud(const scenar& c, const beh& b, const fs::path& slozka, const otisk& pred) {
  const fs::path cfg = slozka / "last.cfg";
  if (std::string z = posud_beh(c, b); !z.empty()) return z;
  if (std::string z = posud_slozku(slozka); !z.empty()) return z;
  if (bez_ulozeni(b)) {
    if (const std::string z = beze_zmeny(cfg, c.soubor, pred); !z.empty()) return z + " by an exit that did not save";
    return "";
  }
  if (b.status == 0) {
    if (const std::string z = cely(cfg); !z.empty()) return z + " after the exit's save";
  } else if (!beze_zmeny(cfg, c.soubor, pred).empty()) {
    if (const std::string z = cely(cfg); !z.empty())
      return z + " after a save in a run cut short without the exit routine";
  }
  if (c.o.kategorie >= 0) {
    const std::optional<std::string> d = konecne(cfg, c.soubor, pred);
    if (!d) return "no last.cfg after the settings chose the board";
    return posud_hru(c.o, *d);
  }
  return "";
}

constexpr const char* KOPIE[2] = {"A", "B"};
constexpr const char* NAZVY_KATEGORII[3] = {"beginner", "intermediate", "expert"};

// Whether a script may have pressed "Vynulovat": the left button let go inside the button, a
// few pixels of margin included, the pointer followed through the moves (before the first one
// its place is unknown). A game won on purpose never goes near it.
bool muze_nulovat(const scenar& c) {
  if (c.o.kategorie >= 0) return false;
  std::istringstream in(c.s.telo);
  std::string radek;
  bool znamo = false;
  long long x = 0, y = 0;
  while (std::getline(in, radek)) {
    if (radek.starts_with("move ")) {
      std::istringstream r(radek.substr(5));
      r >> x >> y;
      znamo = true;
    } else if (radek == "release left" && (!znamo || (296 <= x && x <= 384 && 416 <= y && y <= 444))) {
      return true;
    }
  }
  return false;
}

// A record the category's best time may end as: a name's 30 bytes and a time give or take
// `odchylka` seconds; a reset's name is only its 13 bytes up to the terminator, the reset
// leaving what lay after it.
struct kandidat {
  zaznam z;
  int odchylka = 0;
  bool nulovani = false;
  bool rekord = false;  // a best time set on purpose: no other one set may be better
  std::string odkud;
};

struct soucty_dvojice {   // what one pair adds to the figures
  int rekordy = 0;        // best times set on purpose, their names ended
  int spolecne = 0;       // categories in which both copies set one
  int kategorie = 0;      // categories whose record was checked
  bool soubezne = false;  // the two runs overlapped in real time
};

// The verdict on a pair: each run as a run on its own, then last.cfg against what both did.
// The saves of the two copies may come in any order; whatever the order, a record either one
// set is in the file unless a better one is, or a reset by a copy that may have seen it.
std::string posud_dvojici(const dvojice& d, const beh (&b)[2], const fs::path& slozka, const otisk& pred,
                          soucty_dvojice& f) {
  const fs::path cfg = slozka / "last.cfg";
  for (int i = 0; i < 2; ++i)
    if (std::string z = posud_beh(d.s[i], b[i]); !z.empty()) return std::string("copy ") + KOPIE[i] + ": " + z;
  if (std::string z = posud_slozku(slozka); !z.empty()) return z;
  if (bez_ulozeni(b[0]) && bez_ulozeni(b[1])) {
    if (const std::string z = beze_zmeny(cfg, d.soubor, pred); !z.empty()) return z + " by exits that did not save";
    return "";
  }
  const bool vystup_ulozil = (b[0].status == 0 && !bez_ulozeni(b[0])) || (b[1].status == 0 && !bez_ulozeni(b[1]));
  if (vystup_ulozil || !beze_zmeny(cfg, d.soubor, pred).empty())
    if (const std::string z = cely(cfg); !z.empty()) return z + " after the saves";
  const std::optional<std::string> konec = konecne(cfg, d.soubor, pred);
  const bool hry = d.s[0].o.kategorie >= 0 || d.s[1].o.kategorie >= 0;
  if (!konec) return hry ? "no last.cfg after the settings chose the board" : "";
  const std::string& k_ = *konec;
  const std::string start = nactene(d.soubor);
  std::vector<std::string> chyby;

  // The board: a copy that chose one keeps it whole, so the file ends with a board one of them
  // chose. A wander's choices are not known.
  if (d.s[0].druh != std::string("wander") && d.s[1].druh != std::string("wander") && hry) {
    std::vector<int> desky;
    for (const scenar& c : d.s)
      if (c.o.kategorie >= 0) desky.push_back(c.o.kategorie);
    auto deska = [](int w, int h, int m) {
      return std::to_string(w) + " x " + std::to_string(h) + " with " + std::to_string(m) + " mines";
    };
    const std::string je = deska(cislo(k_, SIRKA), cislo(k_, VYSKA), cislo(k_, MINY));
    bool sedi = false;
    std::string zvolene;
    for (int i : desky) {
      const kategorie& k = KATEGORIE[i];
      sedi = sedi || je == deska(k.sirka, k.vyska, k.miny);
      zvolene += (zvolene.empty() ? "" : " or ") + deska(k.sirka, k.vyska, k.miny);
    }
    if (!sedi) chyby.push_back("the board in last.cfg is " + je + ", expected one a copy chose, " + zvolene);
  }

  const bool nulovani = muze_nulovat(d.s[0]) || muze_nulovat(d.s[1]);
  int rekordu[3] = {0, 0, 0};
  for (int ki = 0; ki < 3; ++ki) {
    const kategorie& k = KATEGORIE[ki];
    std::vector<kandidat> kand;
    bool nejiste = false, jisty = false;
    for (int i = 0; i < 2; ++i) {
      const ocekavani& o = d.s[i].o;
      if (o.kategorie != ki) continue;
      const std::string kdo = std::string("copy ") + KOPIE[i] + "'s ";
      if (!o.rekord) {
        nejiste = true;  // the game's time too near the old one to tell
      } else if (o.novy && o.ukonceno) {
        kand.push_back({{o.bajty, o.odhad}, o.odchylka, false, true, kdo + "best time"});
        jisty = true;
        ++rekordu[ki];
      } else if (!o.novy && nulovani) {
        // The old time was not beaten, but a copy whose save took in a reset holds 666: a
        // faster game is a best time then, and a close ends its entry with an empty name.
        if (std::abs(o.hra - 666) <= 2)
          nejiste = true;
        else if (o.hra < 666)
          kand.push_back(
              {{std::string(29, ' ') + '\0', o.hra}, 1, false, false, kdo + "game, a best time after a reset"});
      }
    }
    f.rekordy += rekordu[ki];
    if (rekordu[ki] == 2) ++f.spolecne;
    if (nejiste) continue;
    if (!jisty) kand.push_back({{start.substr(k.jmeno, 30), cislo(start, k.cas)}, 0, false, false, "the start file's"});
    if (nulovani) kand.push_back({{"Zorbel Kvapa", 666}, 0, true, false, "a reset's"});
    const zaznam je{k_.substr(k.jmeno, 30), cislo(k_, k.cas)};
    bool sedi = false;
    for (const kandidat& c : kand) {
      bool tento = c.nulovani ? je.jmeno.compare(0, 13, std::string("Zorbel Kvapa\0", 13)) == 0 && je.cas == 666
                              : je.jmeno == c.z.jmeno && std::abs(je.cas - c.z.cas) <= c.odchylka;
      if (tento && c.rekord)
        for (const kandidat& jiny : kand)
          if (&jiny != &c && jiny.rekord && je.cas > jiny.z.cas + jiny.odchylka) tento = false;
      sedi = sedi || tento;
    }
    ++f.kategorie;
    if (!sedi) {
      std::string z = std::string("the ") + NAZVY_KATEGORII[ki] + " best time in last.cfg is " +
                      std::to_string(je.cas) + " [" + hex(je.jmeno) + "], expected the best of:";
      for (const kandidat& c : kand)
        z += "\n    " + c.odkud + " " + std::to_string(c.z.cas) + (c.odchylka ? " (a second either way)" : "") +
             (c.nulovani ? " [Zorbel Kvapa]" : " [" + hex(c.z.jmeno) + "]");
      chyby.push_back(z);
    }
  }
  std::string z;
  for (const std::string& c : chyby) z += (z.empty() ? "" : "\n  ") + c;
  return z;
}

// The script as text a terminal shows: bytes outside printable ASCII as \xNN.
std::string citelne(const std::string& s) {
  std::string t;
  char buf[8];
  for (unsigned char ch : s) {
    if (ch == '\n' || (ch >= 32 && ch < 127 && ch != '\\')) {
      t += static_cast<char>(ch);
    } else {
      std::snprintf(buf, sizeof buf, "\\x%02x", ch);
      t += buf;
    }
  }
  return t;
}

std::string popis_souboru(const pocatek& p) {
  std::string s = std::string("last.cfg at start: ") + NAZVY_DRUHU[static_cast<int>(p.d)];
  if (p.d == druh::chybi) return s;
  s += ", " + std::to_string(p.velikost) + " bytes";
  if (p.velikost > p.data.size()) s += " (the first " + std::to_string(p.data.size()) + " shown, then a hole)";
  return s + "\n    " + hex(p.data.substr(0, 4096));
}

struct vysledek {
  bool ok = true;
  std::string zprava;
  int status = -1;
  double sekundy = 0;
};

vysledek zahraj(const volby& o, const scenar& c, const fs::path& koren, bool podrobne) {
  const std::string jmeno = std::to_string(c.seed);
  const fs::path slozka = koren / jmeno, skriptu = koren / (jmeno + ".script"), out = koren / (jmeno + ".out"),
                 err = koren / (jmeno + ".err");
  vysledek v;
  std::error_code ec;
  fs::remove_all(slozka, ec);
  fs::create_directory(slozka);
  if (!zapis(skriptu, c.s.text(), c.s.text().size()) ||
      (c.soubor.d != druh::chybi && !zapis(slozka / "last.cfg", c.soubor.data, c.soubor.velikost))) {
    v.ok = false;
    v.zprava = "cannot write the run's files in " + koren.string();
    return v;
  }
  const otisk pred = otiskni(slozka / "last.cfg");
  const beh b = spust(o, slozka, skriptu, out, err);
  v.status = b.status;
  v.sekundy = b.sekundy;
  const std::string chyba = posud(c, b, slozka, pred);
  const std::string prikaz = "fuzz/soak --replay " + jmeno + (o.avoid.empty() ? "" : " --avoid " + o.avoid);
  if (!chyba.empty() || podrobne) {
    std::ostringstream z;
    z << (chyba.empty() ? "soak: passed" : "soak: FAILED") << ", seed " << jmeno << " (" << c.druh
      << "): " << (chyba.empty() ? "every rule holds" : chyba) << "\n";
    z << "  status " << b.status << (b.signal ? ", signal " + std::to_string(b.signal) : "") << ", " << b.sekundy
      << " s real time\n";
    z << "  replay: " << prikaz << "\n";
    z << "  " << popis_souboru(c.soubor) << "\n";
    if (c.o.rekord)
      z << "  expected in last.cfg once the game is over: the best time at offset " << c.o.cas << " "
        << (c.o.novy && c.o.ukonceno ? c.o.odhad : c.o.stary)
        << (c.o.novy && c.o.ukonceno && c.o.odchylka ? " (a second either way)" : "") << ", its name ["
        << hex(c.o.novy && c.o.ukonceno ? c.o.bajty : c.o.stare) << "]\n";
    z << "  script (bytes outside printable ASCII shown as \\xNN):\n" << citelne(c.s.text());
    z << "  --- standard output:\n" << citelne(b.out.substr(0, 4000)) << "\n";
    z << "  --- standard error:\n" << citelne(b.err.substr(0, 20000)) << "\n";
    if (!chyba.empty() && !o.vystup.empty()) {
      // The exact files, for a replay by hand with the runner.
      const fs::path uloz = fs::path(o.vystup) / "soak-failures" / jmeno;
      fs::remove_all(uloz, ec);
      fs::create_directories(uloz / "start", ec);
      zapis(uloz / "script", c.s.text(), c.s.text().size());
      if (c.soubor.d != druh::chybi) zapis(uloz / "start" / "last.cfg", c.soubor.data, c.soubor.velikost);
      fs::copy(out, uloz / "stdout", ec);
      fs::copy(err, uloz / "stderr", ec);
      // What the run left, a file over a megabyte (a hole, mostly) as its size alone.
      fs::create_directories(uloz / "end", ec);
      for (const auto& e : fs::directory_iterator(slozka, ec)) {
        const auto velikost = e.is_regular_file(ec) ? e.file_size(ec) : 0;
        if (velikost <= (1u << 20))
          fs::copy(e.path(), uloz / "end" / e.path().filename(), fs::copy_options::recursive, ec);
        else
          zapis(uloz / "end" / (e.path().filename().string() + ".size"), std::to_string(velikost) + "\n",
                std::to_string(velikost).size() + 1);
      }
      z << "  files: " << uloz.string() << "/ (script, start/last.cfg, stdout, stderr, end/)\n";
    }
    v.ok = chyba.empty();
    v.zprava = z.str();
  }
  fs::remove_all(slozka, ec);
  fs::remove(skriptu, ec);
  fs::remove(out, ec);
  fs::remove(err, ec);
  return v;
}

struct vysledek_dvojice {
  bool ok = true;
  std::string zprava;
  int status[2] = {-1, -1};
  double sekundy = 0;
  soucty_dvojice f;
};

// Both copies on one folder: the first starts, the other after the pair's delay, and each
// runs until its script ends it.
vysledek_dvojice zahraj_dvojici(const volby& o, const dvojice& d, const fs::path& koren, bool podrobne) {
  const std::string jmeno = "pair-" + std::to_string(d.seed);
  const fs::path slozka = koren / jmeno;
  fs::path skriptu[2], out[2], err[2];
  for (int i = 0; i < 2; ++i) {
    const std::string j = jmeno + "." + KOPIE[i];
    skriptu[i] = koren / (j + ".script"), out[i] = koren / (j + ".out"), err[i] = koren / (j + ".err");
  }
  vysledek_dvojice v;
  std::error_code ec;
  fs::remove_all(slozka, ec);
  fs::create_directory(slozka);
  bool zapsano = d.soubor.d == druh::chybi || zapis(slozka / "last.cfg", d.soubor.data, d.soubor.velikost);
  for (int i = 0; i < 2; ++i) zapsano = zapsano && zapis(skriptu[i], d.s[i].s.text(), d.s[i].s.text().size());
  if (!zapsano) {
    v.ok = false;
    v.zprava = "cannot write the pair's files in " + koren.string();
    return v;
  }
  const otisk pred = otiskni(slozka / "last.cfg");
  proces p[2];
  const int a = d.prvni, bb = 1 - d.prvni;
  p[a] = zacni(o, slozka, skriptu[a], out[a], err[a]);
  if (d.zpozdeni > 0) pockej(o, {&p[a]}, p[a].zacatek + std::chrono::microseconds(d.zpozdeni));
  p[bb] = zacni(o, slozka, skriptu[bb], out[bb], err[bb]);
  pockej(o, {&p[0], &p[1]});
  const beh b[2] = {p[0].b, p[1].b};
  for (int i = 0; i < 2; ++i) v.status[i] = b[i].status;
  v.sekundy = std::max(b[0].sekundy, b[1].sekundy);
  v.f.soubezne = p[0].pid > 0 && p[1].pid > 0 && p[0].zacatek < p[1].konec && p[1].zacatek < p[0].konec;
  const std::string chyba = posud_dvojici(d, b, slozka, pred, v.f);
  const std::string prikaz =
      "fuzz/soak --pairs --replay " + std::to_string(d.seed) + (o.avoid.empty() ? "" : " --avoid " + o.avoid);
  if (!chyba.empty() || podrobne) {
    std::ostringstream z;
    z << (chyba.empty() ? "soak: passed" : "soak: FAILED") << ", pair " << d.seed << " (" << d.druh
      << "): " << (chyba.empty() ? "every rule holds" : chyba) << "\n";
    z << "  copy " << KOPIE[a] << " started first, copy " << KOPIE[bb] << " " << d.zpozdeni / 1000.0
      << " ms later; the runs " << (v.f.soubezne ? "overlapped" : "did not overlap") << " in real time\n";
    z << "  replay: " << prikaz << " (the order of the two copies' saves may differ)\n";
    z << "  " << popis_souboru(d.soubor) << "\n";
    for (int i = 0; i < 2; ++i) {
      const scenar& c = d.s[i];
      z << "  === copy " << KOPIE[i] << " (" << c.druh << "): status " << b[i].status
        << (b[i].signal ? ", signal " + std::to_string(b[i].signal) : "") << ", " << b[i].sekundy << " s real time\n";
      if (c.o.kategorie >= 0)
        z << "  won on purpose: " << NAZVY_KATEGORII[c.o.kategorie] << ", " << c.o.hra
          << " s (a second either way), the old time " << c.o.stary
          << (c.o.novy ? (c.o.ukonceno ? ", a new best time, its name [" + hex(c.o.bajty) + "]"
                                       : ", a new best time whose name is never ended")
                       : (c.o.rekord ? ", not beaten" : ", too near to tell"))
          << "\n";
      if (muze_nulovat(c)) z << "  may press \"Vynulovat\"\n";
      z << "  script (bytes outside printable ASCII shown as \\xNN):\n" << citelne(c.s.text());
      z << "  --- standard output:\n" << citelne(b[i].out.substr(0, 4000)) << "\n";
      z << "  --- standard error:\n" << citelne(b[i].err.substr(0, 20000)) << "\n";
    }
    if (const auto konec = otiskni(slozka / "last.cfg"); konec.je)
      z << "  last.cfg at the end:\n    " << hex(cti(slozka / "last.cfg", 4096)) << "\n";
    if (!chyba.empty() && !o.vystup.empty()) {
      const fs::path uloz = fs::path(o.vystup) / "soak-failures" / jmeno;
      fs::remove_all(uloz, ec);
      fs::create_directories(uloz / "start", ec);
      fs::create_directories(uloz / "end", ec);
      if (d.soubor.d != druh::chybi) zapis(uloz / "start" / "last.cfg", d.soubor.data, d.soubor.velikost);
      for (int i = 0; i < 2; ++i) {
        const std::string j = std::string(KOPIE[i]);
        zapis(uloz / (j + ".script"), d.s[i].s.text(), d.s[i].s.text().size());
        fs::copy(out[i], uloz / (j + ".stdout"), ec);
        fs::copy(err[i], uloz / (j + ".stderr"), ec);
      }
      for (const auto& e : fs::directory_iterator(slozka, ec))
        if (e.is_regular_file(ec) && e.file_size(ec) <= (1u << 20))
          fs::copy(e.path(), uloz / "end" / e.path().filename(), ec);
      z << "  files: " << uloz.string() << "/ (A.script, B.script, start/last.cfg, *.stdout, *.stderr, end/)\n";
    }
    v.ok = chyba.empty();
    v.zprava = z.str();
  }
  fs::remove_all(slozka, ec);
  for (int i = 0; i < 2; ++i) fs::remove(skriptu[i], ec), fs::remove(out[i], ec), fs::remove(err[i], ec);
  return v;
}

[[noreturn]] void pouziti(bool chyba = true) {
  std::fprintf(chyba ? stderr : stdout,
               "usage: fuzz/soak [--pairs] [--events N] [--seconds S] [--seed N] [--jobs N] [--timeout S]\n"
               "                 [--avoid LIST] [--keep-going]\n"
               "       fuzz/soak [--pairs] --replay SEED [--avoid LIST]\n"
               "       fuzz/soak [--pairs] --print SEED [--avoid LIST]   the script on stdout, its last.cfg on stderr\n"
               "Plays seeded random scripts on --jobs cores (all by default) until N input events\n"
               "(default 100000) or S seconds, whichever comes first; --seconds alone runs for that\n"
               "long. A run has --timeout seconds of real time (default 60). --keep-going goes on past\n"
               "a failure. --pairs plays two copies at once on one folder and one start file, and\n"
               "counts the input events of both. --avoid keeps the scripts from kinds that once met\n"
               "faults, all mended now, separated by commas:\n"
               "%s.\n"
               "fuzz/soak builds build-san/ and passes --runner and --out to build-san/soak.\n",
               NAZVY_PORUCH);
  std::exit(chyba ? 2 : 0);
}

volatile std::sig_atomic_t preruseno = 0;
void preruseni(int) { preruseno = 1; }

bool cislo_z(const char* s, long double& v) {
  char* konec = nullptr;
  errno = 0;
  v = std::strtold(s, &konec);
  return errno == 0 && konec != s && *konec == '\0' && v >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  volby o;
  std::optional<std::uint64_t> prehraj, vypis;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto hodnota = [&]() -> const char* {
      if (i + 1 >= argc) pouziti();
      return argv[++i];
    };
    long double n = 0;
    if (a == "--help" || a == "-h")
      pouziti(false);
    else if (a == "--runner")
      o.runner = hodnota();
    else if (a == "--out")
      o.vystup = hodnota();
    else if (a == "--events" && cislo_z(hodnota(), n))
      o.udalosti = static_cast<long>(n);
    else if (a == "--seconds" && cislo_z(hodnota(), n))
      o.sekundy = static_cast<double>(n);
    else if (a == "--seed" && cislo_z(hodnota(), n))
      o.seed = std::strtoull(argv[i], nullptr, 10), o.seed_dan = true;
    else if (a == "--jobs" && cislo_z(hodnota(), n) && n >= 1)
      o.jobs = static_cast<int>(n);
    else if (a == "--timeout" && cislo_z(hodnota(), n) && n > 0)
      o.limit = static_cast<double>(n);
    else if (a == "--avoid") {
      o.avoid = hodnota();
      if (!nastav_vyhnuti(o.v, o.avoid)) pouziti();
    } else if (a == "--keep-going")
      o.dal = true;
    else if (a == "--pairs")
      o.pary = true;
    else if (a == "--replay" && cislo_z(hodnota(), n))
      prehraj = std::strtoull(argv[i], nullptr, 10);
    else if (a == "--print" && cislo_z(hodnota(), n))
      vypis = std::strtoull(argv[i], nullptr, 10);
    else
      pouziti();
  }
  if (vypis && o.pary) {
    const dvojice d = napis_dvojici(*vypis, o.v);
    for (int i = 0; i < 2; ++i)
      std::printf("# copy %s (%s)%s\n%s", KOPIE[i], d.s[i].druh, d.prvni == i ? ", started first" : "",
                  d.s[i].s.text().c_str());
    std::fprintf(stderr, "%s\n", popis_souboru(d.soubor).c_str());
    return 0;
  }
  if (vypis) {
    const scenar c = napis(*vypis, o.v);
    std::fputs(c.s.text().c_str(), stdout);
    std::fprintf(stderr, "%s\n", popis_souboru(c.soubor).c_str());
    return 0;
  }
  if (o.runner.empty()) pouziti();
  o.runner = fs::absolute(o.runner).string();
  if (access(o.runner.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "soak: cannot run %s\n", o.runner.c_str());
    return 2;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string sablona = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/pastolovina-soak.XXXXXX";
  if (mkdtemp(sablona.data()) == nullptr) {
    std::fprintf(stderr, "soak: cannot make a temporary folder: %s\n", std::strerror(errno));
    return 2;
  }
  const fs::path koren = sablona;
  std::error_code ec;

  if (prehraj && o.pary) {
    const vysledek_dvojice v = zahraj_dvojici(o, napis_dvojici(*prehraj, o.v), koren, true);
    std::fputs(v.zprava.c_str(), stdout);
    fs::remove_all(koren, ec);
    return v.ok ? 0 : 1;
  }
  if (prehraj) {
    const scenar c = napis(*prehraj, o.v);
    const vysledek v = zahraj(o, c, koren, true);
    std::fputs(v.zprava.c_str(), stdout);
    fs::remove_all(koren, ec);
    return v.ok ? 0 : 1;
  }

  if (o.udalosti < 0) o.udalosti = o.sekundy > 0 ? 0 : 100000;
  if (!o.seed_dan) {
    std::uint64_t z = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    o.seed = (z ^ (z >> 29) ^ static_cast<std::uint64_t>(getpid()) << 20) % 1000000000000ull;
  }
  if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::printf("soak: %sseeds from %llu, %d jobs, until %s%s%s\n", o.pary ? "pairs, " : "",
              static_cast<unsigned long long>(o.seed), o.jobs,
              o.udalosti > 0 ? (std::to_string(o.udalosti) + " input events").c_str() : "",
              o.udalosti > 0 && o.sekundy > 0 ? " or " : "",
              o.sekundy > 0 ? (std::to_string(static_cast<long>(o.sekundy)) + " s").c_str() : "");
  if (!o.avoid.empty()) std::printf("soak: avoiding %s\n", o.avoid.c_str());
  std::fflush(stdout);

  std::atomic<std::uint64_t> dalsi{0};
  std::atomic<long> udalosti{0}, skripty{0}, selhani{0}, status0{0}, status3{0}, predcasne{0};
  std::atomic<long> pary{0}, rekordy{0}, spolecne{0}, kategorie{0}, soubezne{0};
  std::atomic<bool> stop{false};
  std::signal(SIGINT, preruseni);
  std::signal(SIGTERM, preruseni);
  std::mutex nejdelsi_zamek;
  double nejdelsi = 0;
  std::uint64_t nejdelsi_seed = 0;
  std::mutex tisk;
  const auto zacatek = std::chrono::steady_clock::now();
  auto ubehlo = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - zacatek).count(); };
  // One run played: its events (none when it left earlier than its script
  // planned, since how many lines it played is unknown), its status, its time
  // and its verdict.
  auto zapocti = [&](int status, bool odchod, long udalosti_behu) {
    if (status == 3 || (status == 0 && odchod))
      udalosti += udalosti_behu;
    else
      ++predcasne;
    ++skripty;
    if (status == 0) ++status0;
    if (status == 3) ++status3;
  };
  auto posud = [&](double sekundy, bool ok, const std::string& zprava, std::uint64_t seed) {
    {
      std::lock_guard<std::mutex> l(nejdelsi_zamek);
      if (sekundy > nejdelsi) nejdelsi = sekundy, nejdelsi_seed = seed;
    }
    if (ok) return;
    std::lock_guard<std::mutex> l(tisk);
    ++selhani;
    std::fputs(zprava.c_str(), stdout);
    std::fflush(stdout);
    if (!o.dal) stop = true;
  };
  auto prace = [&] {
    while (!stop) {
      if ((o.udalosti > 0 && udalosti >= o.udalosti) || (o.sekundy > 0 && ubehlo() >= o.sekundy) || preruseno) {
        stop = true;
        break;
      }
      const std::uint64_t seed = o.seed + dalsi++;
      if (o.pary) {
        const dvojice d = napis_dvojici(seed, o.v);
        const vysledek_dvojice v = zahraj_dvojici(o, d, koren, false);
        for (int i = 0; i < 2; ++i) zapocti(v.status[i], d.s[i].s.odchod, d.s[i].s.udalosti);
        ++pary;
        rekordy += v.f.rekordy, spolecne += v.f.spolecne, kategorie += v.f.kategorie, soubezne += v.f.soubezne;
        posud(v.sekundy, v.ok, v.zprava, seed);
        continue;
      }
      const scenar c = napis(seed, o.v);
      const vysledek v = zahraj(o, c, koren, false);
      zapocti(v.status, c.s.odchod, c.s.udalosti);
      posud(v.sekundy, v.ok, v.zprava, seed);
    }
  };
  std::vector<std::thread> vlakna;
  for (int i = 0; i < o.jobs; ++i) vlakna.emplace_back(prace);
  for (std::thread& v : vlakna) v.join();
  fs::remove_all(koren, ec);
  if (o.pary) {
    std::printf(
        "soak: %ld pairs, %ld input events, %.1f s (%ld best times set on purpose, in %ld categories by both "
        "copies; %ld category records checked; %ld pairs overlapped in real time; of the %ld runs %ld ended "
        "through the exit routine, %ld used up their script, %ld left earlier than planned and not counted; "
        "longest pair %.2f s, seed %llu)%s\n",
        pary.load(), udalosti.load(), ubehlo(), rekordy.load(), spolecne.load(), kategorie.load(), soubezne.load(),
        skripty.load(), status0.load(), status3.load(), predcasne.load(), nejdelsi,
        static_cast<unsigned long long>(nejdelsi_seed),
        selhani ? (", " + std::to_string(selhani.load()) + " FAILED").c_str() : "");
    return selhani ? 1 : 0;
  }
  std::printf(
      "soak: %ld scripts, %ld input events, %.1f s (%ld ended through the exit routine, %ld used up "
      "their script, %ld left earlier than planned and not counted; longest run %.2f s, seed %llu)%s\n",
      skripty.load(), udalosti.load(), ubehlo(), status0.load(), status3.load(), predcasne.load(), nejdelsi,
      static_cast<unsigned long long>(nejdelsi_seed),
      selhani ? (", " + std::to_string(selhani.load()) + " FAILED").c_str() : "");
  return selhani ? 1 : 0;
}
