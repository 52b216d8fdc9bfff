// SPDX-License-Identifier: MIT
// The soak's rules for a run and for a pair, each verdict empty when every rule holds.

#include "posudek.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

namespace soak {

namespace {

int pocet(const std::string& kde, const std::string& co) {
  int n = 0;
  for (size_t i = kde.find(co); i != std::string::npos; i = kde.find(co, i + co.size())) ++n;
  return n;
}

}  // namespace

std::string hex(const std::string& b) {
  std::string s;
  char buf[8];
  for (size_t i = 0; i < b.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x%s", static_cast<unsigned char>(b[i]), (i % 32 == 31) ? "\n    " : " ");
    s += buf;
  }
  return s;
}

namespace {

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

}  // namespace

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

// Whether a script may have pressed "Vynulovat": the left button ceased to be held alone with
// the pointer inside the button, a few pixels of margin included, followed through the moves
// (before the first one its place is unknown). The button fires when the left is let go, and
// also when the right or the middle joins it, since a button held together with another counts
// as not held. A game won on purpose never goes near it.
bool muze_nulovat(const scenar& c) {
  if (c.o.kategorie >= 0) return false;
  std::istringstream in(c.s.telo);
  std::string radek;
  bool znamo = false;
  long long x = 0, y = 0;
  bool drzeno[3] = {false, false, false};  // left, right, middle
  const auto sam_levy = [&] { return drzeno[0] && !drzeno[1] && !drzeno[2]; };
  while (std::getline(in, radek)) {
    if (radek.starts_with("move ")) {
      std::istringstream r(radek.substr(5));
      r >> x >> y;
      znamo = true;
      continue;
    }
    const bool stisk = radek.starts_with("press "), pusteni = radek.starts_with("release ");
    if (!stisk && !pusteni) continue;
    const std::string b = radek.substr(stisk ? 6 : 8);
    const int i = b == "left" ? 0 : b == "right" ? 1 : b == "middle" ? 2 : -1;
    if (i < 0) continue;
    const bool pred = sam_levy();
    drzeno[i] = stisk;
    if (pred && !sam_levy() && (!znamo || (296 <= x && x <= 384 && 416 <= y && y <= 444))) return true;
  }
  return false;
}

namespace {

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

// The board at the end of a pair whose copies both chose one, unless a wander's choices are
// unknown: a copy that chose one keeps it whole, so the file ends with a board one of them
// chose. Empty when it holds.
std::string posud_desku_dvojice(const dvojice& d, const std::string& k_) {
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
  if (!sedi) return "the board in last.cfg is " + je + ", expected one a copy chose, " + zvolene;
  return "";
}

// The records the copies' games of category `ki` may leave, with `rekordu` the best times
// set on purpose among them; `nejiste` when a game's time is too near to tell.
std::vector<kandidat> kandidati_her(const dvojice& d, int ki, bool nulovani, bool& nejiste, int& rekordu) {
  std::vector<kandidat> kand;
  for (int i = 0; i < 2; ++i) {
    const ocekavani& o = d.s[i].o;
    if (o.kategorie != ki) continue;
    const std::string kdo = std::string("copy ") + KOPIE[i] + "'s ";
    if (!o.rekord) {
      nejiste = true;  // the game's time too near the old one to tell
    } else if (o.novy && o.ukonceno) {
      kand.push_back({{o.bajty, o.odhad}, o.odchylka, false, true, kdo + "best time"});
      ++rekordu;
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
  return kand;
}

// Whether the record in the file is one of the candidates, and no other best time set on
// purpose is better than it.
bool je_mezi(const std::vector<kandidat>& kand, const zaznam& je) {
  bool sedi = false;
  for (const kandidat& c : kand) {
    bool tento = c.nulovani ? je.jmeno.compare(0, 13, std::string("Zorbel Kvapa\0", 13)) == 0 && je.cas == 666
                            : je.jmeno == c.z.jmeno && std::abs(je.cas - c.z.cas) <= c.odchylka;
    if (tento && c.rekord)
      for (const kandidat& jiny : kand)
        if (&jiny != &c && jiny.rekord && je.cas > jiny.z.cas + jiny.odchylka) tento = false;
    sedi = sedi || tento;
  }
  return sedi;
}

// The record of category `ki` in `k_`, last.cfg at the end, against what the copies did and
// `start`, the start file as loaded; its figures added to `f`. Empty when it holds.
std::string posud_kategorii(const dvojice& d, int ki, const std::string& k_, const std::string& start, bool nulovani,
                            soucty_dvojice& f) {
  const kategorie& k = KATEGORIE[ki];
  bool nejiste = false;
  int rekordu = 0;
  std::vector<kandidat> kand = kandidati_her(d, ki, nulovani, nejiste, rekordu);
  f.rekordy += rekordu;
  if (rekordu == 2) ++f.spolecne;
  if (nejiste) return "";
  if (rekordu == 0)
    kand.push_back({{start.substr(k.jmeno, 30), cislo(start, k.cas)}, 0, false, false, "the start file's"});
  if (nulovani) kand.push_back({{"Zorbel Kvapa", 666}, 0, true, false, "a reset's"});
  const zaznam je{k_.substr(k.jmeno, 30), cislo(k_, k.cas)};
  ++f.kategorie;
  if (je_mezi(kand, je)) return "";
  std::string z = std::string("the ") + NAZVY_KATEGORII[ki] + " best time in last.cfg is " + std::to_string(je.cas) +
                  " [" + hex(je.jmeno) + "], expected the best of:";
  for (const kandidat& c : kand)
    z += "\n    " + c.odkud + " " + std::to_string(c.z.cas) + (c.odchylka ? " (a second either way)" : "") +
         (c.nulovani ? " [Zorbel Kvapa]" : " [" + hex(c.z.jmeno) + "]");
  return z;
}

}  // namespace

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
  const std::string start = nactene(d.soubor);
  std::vector<std::string> chyby;
  if (d.s[0].druh != std::string("wander") && d.s[1].druh != std::string("wander") && hry)
    if (std::string z = posud_desku_dvojice(d, *konec); !z.empty()) chyby.push_back(z);
  const bool nulovani = muze_nulovat(d.s[0]) || muze_nulovat(d.s[1]);
  for (int ki = 0; ki < 3; ++ki)
    if (std::string z = posud_kategorii(d, ki, *konec, start, nulovani, f); !z.empty()) chyby.push_back(z);
  std::string z;
  for (const std::string& c : chyby) z += (z.empty() ? "" : "\n  ") + c;
  return z;
}

}  // namespace soak
