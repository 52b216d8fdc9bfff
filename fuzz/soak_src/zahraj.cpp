// SPDX-License-Identifier: MIT
// The soak's plays: a scenario or a pair run in a folder of its own, judged, reported, and its files kept on a failure.

#include "zahraj.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace soak {

namespace {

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

}  // namespace

std::string popis_souboru(const pocatek& p) {
  std::string s = std::string("last.cfg at start: ") + NAZVY_DRUHU[static_cast<int>(p.d)];
  if (p.d == druh::chybi) return s;
  s += ", " + std::to_string(p.velikost) + " bytes";
  if (p.velikost > p.data.size()) s += " (the first " + std::to_string(p.data.size()) + " shown, then a hole)";
  return s + "\n    " + hex(p.data.substr(0, 4096));
}

namespace {

// The report of a run: its verdict, how it ended, the command that replays it, its start file,
// what it expected of a game won on purpose, its script and its output.
std::string hlaseni(const volby& o, const scenar& c, const beh& b, const std::string& chyba) {
  const std::string jmeno = std::to_string(c.seed);
  const std::string prikaz = "fuzz/soak --replay " + jmeno + (o.avoid.empty() ? "" : " --avoid " + o.avoid);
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
  return z.str();
}

// The exact files of a failed run, for a replay by hand with the runner; the line that names them.
std::string uloz_selhani(const volby& o, const scenar& c, const fs::path& slozka, const fs::path& out,
                         const fs::path& err) {
  std::error_code ec;
  const fs::path uloz = fs::path(o.vystup) / "soak-failures" / std::to_string(c.seed);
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
  return "  files: " + uloz.string() + "/ (script, start/last.cfg, stdout, stderr, end/)\n";
}

}  // namespace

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
  if (!chyba.empty() || podrobne) {
    v.zprava = hlaseni(o, c, b, chyba);
    if (!chyba.empty() && !o.vystup.empty()) v.zprava += uloz_selhani(o, c, slozka, out, err);
    v.ok = chyba.empty();
  }
  fs::remove_all(slozka, ec);
  fs::remove(skriptu, ec);
  fs::remove(out, ec);
  fs::remove(err, ec);
  return v;
}

namespace {

// The files of a pair's copies in the folder of its runs.
struct soubory_dvojice {
  fs::path skriptu[2], out[2], err[2];
};

// One copy's part of a pair's report: how it ended, its game won on purpose, its script and output.
std::string hlaseni_kopie(const scenar& c, const beh& b, int i) {
  std::ostringstream z;
  z << "  === copy " << KOPIE[i] << " (" << c.druh << "): status " << b.status
    << (b.signal ? ", signal " + std::to_string(b.signal) : "") << ", " << b.sekundy << " s real time\n";
  if (c.o.kategorie >= 0)
    z << "  won on purpose: " << NAZVY_KATEGORII[c.o.kategorie] << ", " << c.o.hra
      << " s (a second either way), the old time " << c.o.stary
      << (c.o.novy ? (c.o.ukonceno ? ", a new best time, its name [" + hex(c.o.bajty) + "]"
                                   : ", a new best time whose name is never ended")
                   : (c.o.rekord ? ", not beaten" : ", too near to tell"))
      << "\n";
  if (muze_nulovat(c)) z << "  may press \"Vynulovat\"\n";
  z << "  script (bytes outside printable ASCII shown as \\xNN):\n" << citelne(c.s.text());
  z << "  --- standard output:\n" << citelne(b.out.substr(0, 4000)) << "\n";
  z << "  --- standard error:\n" << citelne(b.err.substr(0, 20000)) << "\n";
  return z.str();
}

// The report of a pair: its verdict, the order and overlap of its copies, the command that
// replays it, its start file, each copy's part, and last.cfg at the end.
std::string hlaseni_dvojice(const volby& o, const dvojice& d, const beh (&b)[2], bool soubezne,
                            const std::string& chyba, const fs::path& slozka) {
  const int a = d.prvni, bb = 1 - d.prvni;
  const std::string prikaz =
      "fuzz/soak --pairs --replay " + std::to_string(d.seed) + (o.avoid.empty() ? "" : " --avoid " + o.avoid);
  std::ostringstream z;
  z << (chyba.empty() ? "soak: passed" : "soak: FAILED") << ", pair " << d.seed << " (" << d.druh
    << "): " << (chyba.empty() ? "every rule holds" : chyba) << "\n";
  z << "  copy " << KOPIE[a] << " started first, copy " << KOPIE[bb] << " " << d.zpozdeni / 1000.0
    << " ms later; the runs " << (soubezne ? "overlapped" : "did not overlap") << " in real time\n";
  z << "  replay: " << prikaz << " (the order of the two copies' saves may differ)\n";
  z << "  " << popis_souboru(d.soubor) << "\n";
  for (int i = 0; i < 2; ++i) z << hlaseni_kopie(d.s[i], b[i], i);
  if (const auto konec = otiskni(slozka / "last.cfg"); konec.je)
    z << "  last.cfg at the end:\n    " << hex(cti(slozka / "last.cfg", 4096)) << "\n";
  return z.str();
}

// The exact files of a failed pair; the line that names them.
std::string uloz_selhani_dvojice(const volby& o, const dvojice& d, const fs::path& slozka, const soubory_dvojice& f) {
  std::error_code ec;
  const fs::path uloz = fs::path(o.vystup) / "soak-failures" / ("pair-" + std::to_string(d.seed));
  fs::remove_all(uloz, ec);
  fs::create_directories(uloz / "start", ec);
  fs::create_directories(uloz / "end", ec);
  if (d.soubor.d != druh::chybi) zapis(uloz / "start" / "last.cfg", d.soubor.data, d.soubor.velikost);
  for (int i = 0; i < 2; ++i) {
    const std::string j = std::string(KOPIE[i]);
    zapis(uloz / (j + ".script"), d.s[i].s.text(), d.s[i].s.text().size());
    fs::copy(f.out[i], uloz / (j + ".stdout"), ec);
    fs::copy(f.err[i], uloz / (j + ".stderr"), ec);
  }
  for (const auto& e : fs::directory_iterator(slozka, ec))
    if (e.is_regular_file(ec) && e.file_size(ec) <= (1u << 20))
      fs::copy(e.path(), uloz / "end" / e.path().filename(), ec);
  return "  files: " + uloz.string() + "/ (A.script, B.script, start/last.cfg, *.stdout, *.stderr, end/)\n";
}

// The first copy started, the other after the pair's delay, both waited for; whether the runs
// overlapped in real time goes to `soubezne`.
void spust_dvojici(const volby& o, const dvojice& d, const fs::path& slozka, const soubory_dvojice& f, beh (&b)[2],
                   bool& soubezne) {
  proces p[2];
  const int a = d.prvni, bb = 1 - d.prvni;
  p[a] = zacni(o, slozka, f.skriptu[a], f.out[a], f.err[a]);
  if (d.zpozdeni > 0) pockej(o, {&p[a]}, p[a].zacatek + std::chrono::microseconds(d.zpozdeni));
  p[bb] = zacni(o, slozka, f.skriptu[bb], f.out[bb], f.err[bb]);
  pockej(o, {&p[0], &p[1]});
  b[0] = p[0].b, b[1] = p[1].b;
  soubezne = p[0].pid > 0 && p[1].pid > 0 && p[0].zacatek < p[1].konec && p[1].zacatek < p[0].konec;
}

}  // namespace

vysledek_dvojice zahraj_dvojici(const volby& o, const dvojice& d, const fs::path& koren, bool podrobne) {
  const std::string jmeno = "pair-" + std::to_string(d.seed);
  const fs::path slozka = koren / jmeno;
  soubory_dvojice f;
  for (int i = 0; i < 2; ++i) {
    const std::string j = jmeno + "." + KOPIE[i];
    f.skriptu[i] = koren / (j + ".script"), f.out[i] = koren / (j + ".out"), f.err[i] = koren / (j + ".err");
  }
  vysledek_dvojice v;
  std::error_code ec;
  fs::remove_all(slozka, ec);
  fs::create_directory(slozka);
  bool zapsano = d.soubor.d == druh::chybi || zapis(slozka / "last.cfg", d.soubor.data, d.soubor.velikost);
  for (int i = 0; i < 2; ++i) zapsano = zapsano && zapis(f.skriptu[i], d.s[i].s.text(), d.s[i].s.text().size());
  if (!zapsano) {
    v.ok = false;
    v.zprava = "cannot write the pair's files in " + koren.string();
    return v;
  }
  const otisk pred = otiskni(slozka / "last.cfg");
  beh b[2];
  spust_dvojici(o, d, slozka, f, b, v.f.soubezne);
  for (int i = 0; i < 2; ++i) v.status[i] = b[i].status;
  v.sekundy = std::max(b[0].sekundy, b[1].sekundy);
  const std::string chyba = posud_dvojici(d, b, slozka, pred, v.f);
  if (!chyba.empty() || podrobne) {
    v.zprava = hlaseni_dvojice(o, d, b, v.f.soubezne, chyba, slozka);
    if (!chyba.empty() && !o.vystup.empty()) v.zprava += uloz_selhani_dvojice(o, d, slozka, f);
    v.ok = chyba.empty();
  }
  fs::remove_all(slozka, ec);
  for (int i = 0; i < 2; ++i) fs::remove(f.skriptu[i], ec), fs::remove(f.out[i], ec), fs::remove(f.err[i], ec);
  return v;
}

}  // namespace soak
