// SPDX-License-Identifier: MIT
// The scenarios of a pair: their shared start file, what each copy plays, and the delay between their starts.

#include "dvojice.h"

namespace soak {

namespace {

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

}  // namespace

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

}  // namespace soak
