// SPDX-License-Identifier: MIT
// A save merges this copy's own changes into what last.cfg holds now: another copy's settings and records survive it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "colours/schema.h"
#include "fuzz/kontrola.h"
#include "game/pole.h"
#include "records/rekordy.h"
#include "records/soubor.h"
#include "skript.h"

using namespace pastolovina;

namespace {
// Checks a three-way merge: the settings both copies loaded, what this copy changed, and what the
// other copy has since left in last.cfg. The byte helpers build expected files on strings, while
// dvakopie replays the two copies in a forked child with a folder of its own. The child must load,
// change, find the other file and then save, in that order. It hands its result back through its
// exit code and two files, which the tests compare byte for byte.
constexpr int CASY = 132;

std::string scislem(std::string s, int offset, int v) {
  // Numbers lie low byte first: 300 is 0x012C and becomes 2C 01. The string came in by value, so
  // the caller's base file stays as it was and calls can be nested.
  const char bajty[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  return s.replace(offset, 2, bajty, 2);
}
// A record: the holder's 30 bytes (a typed name is 29 characters and its 0) and the time.
std::string srekordem(std::string s, int k, const std::string& jmeno, int cas) {
  std::string bajty = jmeno;
  // Padding with zeros matters because the tests compare whole files, bytes after the terminator
  // included. The times start at 132, after 42 bytes of numbers and three names of 30, so the time
  // of category 2 lies at 136.
  bajty.resize(30, '\0');
  return scislem(s.replace(kontrola::JMENA[k], 30, bajty), CASY + 2 * k, cas);
}

void rekord(char* jmeno, std::uint16_t& cas, const char* kdo, int t) {
  // Clears the rest of the old holder's name first. strcpy stops at the terminator, and leftover
  // bytes would make the saved file differ from srekordem's zero padding.
  std::memset(jmeno, 0, DELKAJMENA);
  std::strcpy(jmeno, kdo);
  cas = static_cast<std::uint16_t>(t);
}

// The file both copies loaded: a beginner record of 100 s and an intermediate one of 300 s.
const std::string ZAKLAD = srekordem(srekordem(kontrola::vestavene(), 0, "Stary", 100), 1, "Stary", 300);

// A marker compared with the other copy's contents, not contents itself. Pair it with slysel
// false, or prevezmi would be given this text as if it were a file.
const std::string SMAZANY = "(removed)";

// The status is 0 when uloz returned true, 1 when it returned false, 99 when the child could not
// enter its folder and -1 when it did not exit normally.
struct vysledek {
  int status;
  std::string soubor, pamet;  // last.cfg after the save, and the settings the copy then holds
};

// One copy in a forked child: loads `zaklad`, makes its changes, finds
// `jiny` in the file (another copy's save, or SMAZANY: the file was removed), hears
// of it first when asked, and saves.
vysledek dvakopie(const std::string& zaklad, const std::function<void()>& zmeny, const std::string& jiny, bool slysel) {
  const std::string dir = testy::novyadresar();
  testy::zapis(dir + "/last.cfg", zaklad);
  // fork duplicates stdio buffers that are not yet written, so they are emptied while there is one
  // process.
  std::fflush(nullptr);
  const pid_t pid = fork();
  // The settings are globals and the working directory belongs to the process, so running the copy
  // in a child keeps its changes away from the next case.
  if (pid == 0) {
    const int nic = open("/dev/null", O_WRONLY);
    dup2(nic, 1);
    if (chdir(dir.c_str()) != 0) _exit(99);
    load();
    zmeny();
    // The file is swapped after load and the changes, so the copy's starting point is still zaklad
    // when it saves.
    if (jiny == SMAZANY)
      std::filesystem::remove("last.cfg");
    else
      testy::zapis("last.cfg", jiny);
    if (slysel) prevezmi(reinterpret_cast<const unsigned char*>(jiny.data()), jiny.size());
    const bool ok = uloz();
    unsigned char data[DELKACFG];
    // Packed after the save, so it shows what the merge left in the variables. The parent cannot
    // see the child's memory, hence the file "pamet".
    zabal(data);
    testy::zapis("pamet", std::string(reinterpret_cast<char*>(data), DELKACFG));
    // _exit skips the exit handlers inherited from the test program and keeps the child from
    // running on into the remaining tests.
    _exit(ok ? 0 : 1);
  }
  int stav = 0;
  // Waiting comes before reading, since the child writes both files before it exits.
  waitpid(pid, &stav, 0);
  vysledek v{WIFEXITED(stav) ? WEXITSTATUS(stav) : -1, testy::soubor(dir + "/last.cfg"), testy::soubor(dir + "/pamet")};
  std::filesystem::remove_all(dir);
  return v;
}
}  // namespace

// Colours merge one by one: 5 at offset 0 there and 3 at offset 2 here both end up in the file.
// Where both copies set the same colour, this copy wins. Records go by time instead: 50 here loses
// to 40 there, 30 here wins, and 40 against 40 keeps the one already in the file.
TEST(SettingsMerge, ASaveKeepsWhatAnotherCopySavedAndAddsItsOwnChanges) {
  const std::string vychozi = kontrola::vestavene();
  const struct {
    const char* jak;
    std::function<void()> zmeny;  // this copy's own
    std::string jiny;             // what the other copy saved meanwhile
    std::string ocekavany;
  } pripady[] = {
      {"nothing changed here: the other copy's colour stays", [] {}, scislem(ZAKLAD, 0, 5), scislem(ZAKLAD, 0, 5)},
      {"a colour each", [] { bvtext = 3; }, scislem(ZAKLAD, 0, 5), scislem(scislem(ZAKLAD, 0, 5), 2, 3)},
      {"the same colour by both: this copy's", [] { bpozadi = 3; }, scislem(ZAKLAD, 0, 5), scislem(ZAKLAD, 0, 3)},
      {"a board here, a record there", [] { vsirkapole = 16, vvyskapole = 16, vpocetmin = 40; },
       srekordem(ZAKLAD, 2, "Jiny", 90),
       scislem(scislem(scislem(srekordem(ZAKLAD, 2, "Jiny", 90), kontrola::SIRKA, 16), kontrola::VYSKA, 16),
               kontrola::MINY, 40)},
      {"a record in each category", [] { rekord(zacn, zact, "Tady", 50); }, srekordem(ZAKLAD, 2, "Jiny", 90),
       srekordem(srekordem(ZAKLAD, 0, "Tady", 50), 2, "Jiny", 90)},
      {"both in one category, the other better", [] { rekord(zacn, zact, "Tady", 50); },
       srekordem(ZAKLAD, 0, "Jiny", 40), srekordem(ZAKLAD, 0, "Jiny", 40)},
      {"both in one category, this one better", [] { rekord(zacn, zact, "Tady", 30); },
       srekordem(ZAKLAD, 0, "Jiny", 40), srekordem(ZAKLAD, 0, "Tady", 30)},
      {"both with the same time: the one saved first", [] { rekord(zacn, zact, "Tady", 40); },
       srekordem(ZAKLAD, 0, "Jiny", 40), srekordem(ZAKLAD, 0, "Jiny", 40)},
      {"a reset here clears what it saw; a record the other set survives it", [] { nuluj(); },
       srekordem(ZAKLAD, 1, "Jiny", 200), srekordem(vychozi, 1, "Jiny", 200)},
      {"a reset there, nothing here", [] {}, vychozi, vychozi},
      {"a reset there, a record here", [] { rekord(pokn, pokt, "Tady", 250); }, vychozi,
       srekordem(vychozi, 1, "Tady", 250)},
      {"a board the other made damaged is mended", [] {}, scislem(scislem(ZAKLAD, kontrola::SIRKA, 99), 0, 5),
       scislem(ZAKLAD, 0, 5)},
  };
  for (const auto& p : pripady) {
    // Hearing of the other save beforehand must not alter the outcome, so each case has one
    // expected file for both runs.
    for (bool slysel : {false, true}) {
      SCOPED_TRACE(std::string(p.jak) + (slysel ? ", heard of before the save" : ""));
      const vysledek v = dvakopie(ZAKLAD, p.zmeny, p.jiny, slysel);
      EXPECT_EQ(v.status, 0);
      EXPECT_EQ(v.soubor, p.ocekavany);
      EXPECT_EQ(v.pamet, p.ocekavany) << "the settings are what was written";
    }
  }
}

TEST(SettingsMerge, AFileWithNothingWholeToMergeTakesThisCopysSettings) {
  const auto zmena = [] {
    bpozadi = 3;
    rekord(zacn, zact, "Tady", 50);
  };
  // The loaded file plus both changes. The intermediate record of 300 s, untouched here, must also
  // come back from memory when the file has nothing to offer.
  const std::string moje = scislem(srekordem(ZAKLAD, 0, "Tady", 50), 0, 3);
  const struct {
    const char* jak;
    std::string jiny;
  } pripady[] = {
      {"removed", SMAZANY},
      {"cut short", scislem(ZAKLAD, 2, 9).substr(0, 137)},
      {"emptied", ""},
  };
  // The cut file has 137 of 138 bytes and a 9 at offset 2. That 9 is absent from the expected
  // file, so a merge from a partial file would show.
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.jak);
    EXPECT_EQ(dvakopie(ZAKLAD, zmena, p.jiny, false).soubor, moje);
  }
}

// In the first case the loaded board is 16x16 with 40 mines, this copy has 30x16 with 99 and the
// other 8x8 with 10. Merging field by field would see the height unchanged here and take 8, giving
// 30x8, a board nobody chose.
TEST(SettingsMerge, ABoardIsOneChoiceAndAResetGivesWayToAnyRecord) {
  const auto deska = [](std::string s, int w, int h, int m) {
    return scislem(scislem(scislem(s, kontrola::SIRKA, w), kontrola::VYSKA, h), kontrola::MINY, m);
  };
  // The built-in times are 666, so by time alone a reset would beat a record of 701. The expected
  // files keep the 701, whichever side did the reset.
  const std::string vychozi = kontrola::vestavene();
  // Records so slow that 666 would beat them.
  const std::string pomale = srekordem(srekordem(vychozi, 0, "Stary", 65535), 1, "Stary", 65535);
  const struct {
    const char* jak;
    std::string zaklad;
    std::function<void()> zmeny;
    std::string jiny, ocekavany;
  } pripady[] = {
      {"a board each, sharing the height: this copy's whole", deska(vychozi, 16, 16, 40),
       [] { vsirkapole = 30, vvyskapole = 16, vpocetmin = 99; }, deska(vychozi, 8, 8, 10), deska(vychozi, 30, 16, 99)},
      {"a board there sharing the height with the loaded one, nothing here", deska(vychozi, 16, 16, 40), [] {},
       deska(vychozi, 30, 16, 99), deska(vychozi, 30, 16, 99)},
      {"a reset here; a record slower than 666 there survives it", pomale, [] { nuluj(); },
       srekordem(pomale, 0, "Jiny", 701), srekordem(vychozi, 0, "Jiny", 701)},
      {"a reset there; a record slower than 666 here survives it", pomale, [] { rekord(zacn, zact, "Tady", 701); },
       vychozi, srekordem(vychozi, 0, "Tady", 701)},
      {"a name typed as the default holder's is a record like any other", pomale,
       [] { rekord(zacn, zact, "Zorbel Kvapa                 ", 700); }, srekordem(pomale, 0, "Jiny", 701),
       srekordem(pomale, 0, "Zorbel Kvapa                 ", 700)},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.jak);
    const vysledek v = dvakopie(p.zaklad, p.zmeny, p.jiny, false);
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.soubor, p.ocekavany);
  }
}
