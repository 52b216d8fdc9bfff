// SPDX-License-Identifier: MIT
// The scenarios of a single copy: the header lines, no mouse, the wander, and the choice among them by seed.

#include "scenare.h"

#include <utility>
#include <vector>

#include "model.h"
#include "vstup.h"

namespace soak {

void hlavicka(skript& s, los& r, bool mys, std::int64_t cas) {
  std::vector<std::string> h;
  if (!mys) h.push_back("nomouse");
  if (r.sance(15)) h.push_back("nofont");
  if (cas >= 0) h.push_back("time " + std::to_string(cas));
  for (size_t i = h.size(); i > 1; --i) std::swap(h[i - 1], h[r.mezi(0, static_cast<std::int64_t>(i) - 1)]);
  for (const std::string& l : h) s.hlavicka += l + "\n";
  if (r.sance(10)) s.hlavicka += "# soak\n\n";
}

namespace {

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

}  // namespace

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

}  // namespace soak
