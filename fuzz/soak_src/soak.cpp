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
//
// The parts, in this folder: los.h the random numbers, skript.h the script being written,
// pocatek the start files, model the screens, vstup the input lines, scenare and rekord the
// scenarios of one copy, dvojice those of a pair, beh the runs, posudek the verdicts, zahraj a
// play and its report, volby the command line, and here the soak itself.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dvojice.h"
#include "posudek.h"
#include "scenare.h"
#include "volby.h"
#include "zahraj.h"

namespace soak {

namespace {

volatile std::sig_atomic_t preruseno = 0;
void preruseni(int) { preruseno = 1; }

// Pairs that once failed where the program held and the soak's judge was wrong, played first in
// every soak of pairs before the seeds counted from --seed, so the judge stays mended.
// 707294: copy B's right button joins its left held over "Vynulovat", which resets the records.
constexpr std::uint64_t PEVNE_DVOJICE[] = {707294};

// --print: the script of a seed, or both scripts of a pair, on standard output, its start file
// on standard error.
int vypis(const volby& o) {
  if (o.pary) {
    const dvojice d = napis_dvojici(*o.vypis, o.v);
    for (int i = 0; i < 2; ++i)
      std::printf("# copy %s (%s)%s\n%s", KOPIE[i], d.s[i].druh, d.prvni == i ? ", started first" : "",
                  d.s[i].s.text().c_str());
    std::fprintf(stderr, "%s\n", popis_souboru(d.soubor).c_str());
    return 0;
  }
  const scenar c = napis(*o.vypis, o.v);
  std::fputs(c.s.text().c_str(), stdout);
  std::fprintf(stderr, "%s\n", popis_souboru(c.soubor).c_str());
  return 0;
}

// A new folder under TMPDIR (or /tmp) for the runs' folders and files; nullopt, said on
// standard error, when none can be made.
std::optional<fs::path> docasna() {
  const char* tmp = std::getenv("TMPDIR");
  std::string sablona = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/pastolovina-soak.XXXXXX";
  if (mkdtemp(sablona.data()) == nullptr) {
    std::fprintf(stderr, "soak: cannot make a temporary folder: %s\n", std::strerror(errno));
    return std::nullopt;
  }
  return fs::path(sablona);
}

// --replay: one seed or one pair played again, its verdict, scripts and output printed.
int prehraj(const volby& o, const fs::path& koren) {
  std::error_code ec;
  if (o.pary) {
    const vysledek_dvojice v = zahraj_dvojici(o, napis_dvojici(*o.prehraj, o.v), koren, true);
    std::fputs(v.zprava.c_str(), stdout);
    fs::remove_all(koren, ec);
    return v.ok ? 0 : 1;
  }
  const scenar c = napis(*o.prehraj, o.v);
  const vysledek v = zahraj(o, c, koren, true);
  std::fputs(v.zprava.c_str(), stdout);
  fs::remove_all(koren, ec);
  return v.ok ? 0 : 1;
}

// The figures of a soak, which every job adds to at once.
struct soucty {
  std::atomic<std::uint64_t> dalsi{0};
  std::atomic<long> udalosti{0}, skripty{0}, selhani{0}, status0{0}, status3{0}, predcasne{0};
  std::atomic<long> pary{0}, rekordy{0}, spolecne{0}, kategorie{0}, soubezne{0};
  std::atomic<bool> stop{false};
  std::mutex nejdelsi_zamek;
  double nejdelsi = 0;
  std::uint64_t nejdelsi_seed = 0;
  std::mutex tisk;
  const std::chrono::steady_clock::time_point zacatek = std::chrono::steady_clock::now();

  double ubehlo() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - zacatek).count(); }

  // One run played: its events (none when it left earlier than its script
  // planned, since how many lines it played is unknown), its status, its time
  // and its verdict.
  void zapocti(int status, bool odchod, long udalosti_behu) {
    if (status == 3 || (status == 0 && odchod))
      udalosti += udalosti_behu;
    else
      ++predcasne;
    ++skripty;
    if (status == 0) ++status0;
    if (status == 3) ++status3;
  }

  void posud(const volby& o, double sekundy, bool ok, const std::string& zprava, std::uint64_t seed) {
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
  }
};

// The seeds, the jobs and the bound the soak begins with, the defaults filled in, on standard output.
void priprav(volby& o) {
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
}

// One job: the next seed played and counted, until the events or the seconds are spent, a
// failure stops the soak, or it is interrupted.
void prace(const volby& o, soucty& f, const fs::path& koren) {
  while (!f.stop) {
    if ((o.udalosti > 0 && f.udalosti >= o.udalosti) || (o.sekundy > 0 && f.ubehlo() >= o.sekundy) || preruseno) {
      f.stop = true;
      break;
    }
    const std::uint64_t kolikaty = f.dalsi++;
    const std::uint64_t pevnych = o.pary ? std::size(PEVNE_DVOJICE) : 0;
    const std::uint64_t seed = kolikaty < pevnych ? PEVNE_DVOJICE[kolikaty] : o.seed + (kolikaty - pevnych);
    if (o.pary) {
      const dvojice d = napis_dvojici(seed, o.v);
      const vysledek_dvojice v = zahraj_dvojici(o, d, koren, false);
      for (int i = 0; i < 2; ++i) f.zapocti(v.status[i], d.s[i].s.odchod, d.s[i].s.udalosti);
      ++f.pary;
      f.rekordy += v.f.rekordy, f.spolecne += v.f.spolecne, f.kategorie += v.f.kategorie, f.soubezne += v.f.soubezne;
      f.posud(o, v.sekundy, v.ok, v.zprava, seed);
      continue;
    }
    const scenar c = napis(seed, o.v);
    const vysledek v = zahraj(o, c, koren, false);
    f.zapocti(v.status, c.s.odchod, c.s.udalosti);
    f.posud(o, v.sekundy, v.ok, v.zprava, seed);
  }
}

// The figures at the end of the soak; its exit status, 1 after a failure.
int ohlas_konec(const volby& o, soucty& f) {
  const std::string selhalo = f.selhani ? ", " + std::to_string(f.selhani.load()) + " FAILED" : "";
  if (o.pary) {
    std::printf(
        "soak: %ld pairs, %ld input events, %.1f s (%ld best times set on purpose, in %ld categories by both "
        "copies; %ld category records checked; %ld pairs overlapped in real time; of the %ld runs %ld ended "
        "through the exit routine, %ld used up their script, %ld left earlier than planned and not counted; "
        "longest pair %.2f s, seed %llu)%s\n",
        f.pary.load(), f.udalosti.load(), f.ubehlo(), f.rekordy.load(), f.spolecne.load(), f.kategorie.load(),
        f.soubezne.load(), f.skripty.load(), f.status0.load(), f.status3.load(), f.predcasne.load(), f.nejdelsi,
        static_cast<unsigned long long>(f.nejdelsi_seed), selhalo.c_str());
    return f.selhani ? 1 : 0;
  }
  std::printf(
      "soak: %ld scripts, %ld input events, %.1f s (%ld ended through the exit routine, %ld used up "
      "their script, %ld left earlier than planned and not counted; longest run %.2f s, seed %llu)%s\n",
      f.skripty.load(), f.udalosti.load(), f.ubehlo(), f.status0.load(), f.status3.load(), f.predcasne.load(),
      f.nejdelsi, static_cast<unsigned long long>(f.nejdelsi_seed), selhalo.c_str());
  return f.selhani ? 1 : 0;
}

// The soak: seeds played on every job until the bound, then the figures.
int namoc(volby& o, const fs::path& koren) {
  priprav(o);
  std::signal(SIGINT, preruseni);
  std::signal(SIGTERM, preruseni);
  soucty f;
  std::vector<std::thread> vlakna;
  for (int i = 0; i < o.jobs; ++i) vlakna.emplace_back([&] { prace(o, f, koren); });
  for (std::thread& v : vlakna) v.join();
  std::error_code ec;
  fs::remove_all(koren, ec);
  return ohlas_konec(o, f);
}

}  // namespace

}  // namespace soak

int main(int argc, char** argv) {
  using namespace soak;
  volby o = precti_volby(argc, argv);
  if (o.vypis) return vypis(o);
  if (o.runner.empty()) pouziti();
  o.runner = fs::absolute(o.runner).string();
  if (access(o.runner.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "soak: cannot run %s\n", o.runner.c_str());
    return 2;
  }
  const std::optional<fs::path> koren = docasna();
  if (!koren) return 2;
  if (o.prehraj) return prehraj(o, *koren);
  return namoc(o, *koren);
}
