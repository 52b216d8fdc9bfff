// SPDX-License-Identifier: MIT
// The settings file last.cfg: its bytes, what loading takes from it, and the runs that read and write it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "colours/schema.h"
#include "fuzz/kontrola.h"
#include "game/pole.h"
#include "records/rekordy.h"
#include "records/soubor.h"
#include "skript.h"

using namespace pastolovina;
using kontrola::cislo;
using kontrola::nastavcislo;
using kontrola::vestavene;
using testy::obrazcfg;
using testy::soubor;
using testy::soubory;
using testy::spust;
using testy::zapis;

namespace {
// Tests the 138-byte settings image on two levels. The SettingsImage tests pass bytes straight to
// rozbal and read the global variables or pack them again with obrazcfg. The SettingsFile tests
// run the program with a script in a folder of its own, then look at its exit code, its output and
// the files left behind. Both use jiny, a file unlike the built-in one, so a field that was not
// taken over shows up.
const std::string KONEC = testy::klik(300, 445);
const std::string ZPRAVA = "Nelze otevrit soubor last.cfg, nenactou se posledni informace ...";
const std::string SBOHEM = "A to je vse pratele ...";

// A whole file in which every field differs from the built-in values and
// every name has bytes after its terminator.
std::string jiny() {
  // The order is the file's layout: 18 colours in bytes 0 to 35, width, height and mines at 36, 38
  // and 40, names at 42, 72 and 102, times at 132, 134 and 136.
  std::string s;
  for (int v : {5, 14, 12, 4, 7, 15, 8, 1, 9, 2, 11, 13, 6, 3, 10, 0, 12, 14}) kontrola::pridejcislo(s, v);
  for (int v : {30, 16, 99}) kontrola::pridejcislo(s, v);
  // The explicit length of 30 keeps the zero inside the literal and the 20 bytes after it; without
  // it the string would end after nine characters.
  s += std::string("Jan Novak\0zbytek stareho jmena", 30);
  s += std::string(29, ' ') + '\0';
  // The last byte is a 'q', but the zero at the third byte already ends the name, so loading has
  // to leave this field alone.
  s += std::string("\x82\xA1\0\xFF\x01", 5) + std::string(25, 'q');
  // The largest and smallest unsigned 16-bit values; 65535 would come back as -1 from a signed
  // variable.
  for (int v : {65535, 0, 123}) kontrola::pridejcislo(s, v);
  return s;
}

void nacti(const std::string& s) { rozbal(reinterpret_cast<const unsigned char*>(s.data()), s.size()); }

// Starts with last.cfg holding these bytes and leaves at once with "Konec".
testy::beh behsouborem(const std::string& bytes, const std::string& script = KONEC) {
  std::string dir = testy::novyadresar();
  zapis(dir + "/last.cfg", bytes);
  return spust(script, dir);
}

// The settings are globals shared with the other tests of the program, so they are put back both
// before and after each test.
class SettingsImage : public ::testing::Test {
 protected:
  void SetUp() override { vychozinastaveni(); }
  void TearDown() override { vychozinastaveni(); }
};
}  // namespace

TEST_F(SettingsImage, BuiltInValuesMakeTheKnownFile) {
  const std::string s = obrazcfg();
  EXPECT_EQ(s, vestavene());
  EXPECT_EQ(s.substr(0, 8), std::string("\x00\x00\x08\x00\x0F\x00\x01\x00", 8));
  // 9A 02 is 0x029A, or 666, once for each category. Taking the rest of the string from 132 also
  // fixes the total length at 138.
  EXPECT_EQ(s.substr(132), std::string("\x9A\x02\x9A\x02\x9A\x02", 6));
}

TEST_F(SettingsImage, EveryFieldLandsInItsOwnVariable) {
  nacti(jiny());
  // The array follows the order in the file. Checking each variable by name catches two fields
  // swapped in both reading and writing, which the round trip at the end would not notice.
  const std::int16_t barvy[] = {bpozadi,     bvtext,       bztext,      bnadpis,     bfilltlacdov, btlacok1dov,
                                btlacok2dov, bfilltlacven, btlacok1ven, btlacok2ven, jedna,        dva,
                                tri,         ctyri,        pet,         sest,        sedm,         osm};
  const std::int16_t ocekavane[] = {5, 14, 12, 4, 7, 15, 8, 1, 9, 2, 11, 13, 6, 3, 10, 0, 12, 14};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(barvy[i], ocekavane[i]) << "colour " << i;
  EXPECT_EQ(vsirkapole, 30);
  EXPECT_EQ(vvyskapole, 16);
  EXPECT_EQ(vpocetmin, 99);
  EXPECT_EQ(std::string(zacn, 30), jiny().substr(42, 30));  // bytes after the terminator too
  EXPECT_EQ(std::string(pokn, 30), jiny().substr(72, 30));
  EXPECT_EQ(std::string(expn, 30), jiny().substr(102, 30));
  EXPECT_EQ(zact, 65535);
  EXPECT_EQ(pokt, 0);
  EXPECT_EQ(expt, 123);
  EXPECT_EQ(obrazcfg(), jiny());
}

// Offsets 0, 2, 18 and 34 are colours. They get no range check: -1 is stored as FF FF and must
// come back as those same bytes.
TEST_F(SettingsImage, ValuesOutsideTheColoursAndTimesRoundTripUnchanged) {
  std::string s = vestavene();
  nastavcislo(s, 0, -1);
  nastavcislo(s, 2, 16);
  nastavcislo(s, 34, -32768);
  nastavcislo(s, 18, 0x7FFF);
  nacti(s);
  EXPECT_EQ(bpozadi, -1);
  EXPECT_EQ(osm, -32768);
  EXPECT_EQ(obrazcfg(), s);
}

// A board passes with a width of 1 to 40, a height of 1 to 25 and at least one mine but fewer than
// there are squares: 40x25 has 1000 squares, so 999 passes and 1000 does not. A count of 65535
// reads as -1 in a signed 16-bit field and fails too.
TEST_F(SettingsImage, ABoardTheScreenCouldNotMakeFallsBackToTheBuiltInBoard) {
  struct pripad {
    int w, h, m;
    bool plati;
  } pripady
      [] =
          {
              {40, 25, 999, true}, {40, 25, 1000, false}, {1, 2, 1, true},      {1, 1, 1, false},
              {0, 10, 5, false},   {41, 10, 30, false},   {10, 25, 30, true},   {10, 26, 30, false},
              {10, 0, 5, false},   {8, 8, 63, true},      {8, 8, 64, false},    {8, 8, 0, false},
              {8, 8, 1, true},     {-1, 10, 30, false},   {16, 16, -40, false}, {8, 8, 65535, false},
              {2, 2, 30, false},  // a sensible width and height with an impossible mine count: all three go
          };
  for (const pripad& p : pripady) {
    std::string s = vestavene();
    nastavcislo(s, 36, p.w);
    nastavcislo(s, 38, p.h);
    nastavcislo(s, 40, p.m);
    // Without this reset a board accepted in the previous case could still be in the variables and
    // hide a missing fallback.
    vychozinastaveni();
    nacti(s);
    // One bad value costs all three, so the expected board is either the whole case or the whole
    // 10x10 with 30 mines.
    const int w = p.plati ? p.w : 10, h = p.plati ? p.h : 10, m = p.plati ? p.m : 30;
    EXPECT_EQ(vsirkapole, w) << p.w << " x " << p.h << ", " << p.m;
    EXPECT_EQ(vvyskapole, h) << p.w << " x " << p.h << ", " << p.m;
    EXPECT_EQ(vpocetmin, m) << p.w << " x " << p.h << ", " << p.m;
    EXPECT_EQ(bvtext, 8);  // the rest of the file is taken as it stands
  }
}

TEST_F(SettingsImage, ANameWithoutATerminatorGetsOneAtItsLastByte) {
  std::string s = vestavene();
  // Thirty letters leave no room for a terminator, so the thirtieth is overwritten and 29 remain.
  // The name of 29 letters and a zero fits exactly and must stay unchanged.
  s.replace(42, 30, std::string(30, 'A'));
  s.replace(102, 30, std::string(29, 'C') + '\0');
  nacti(s);
  EXPECT_EQ(std::string(zacn, 30), std::string(29, 'A') + '\0');
  EXPECT_EQ(std::string(pokn), "Zorbel Kvapa");
  EXPECT_EQ(std::string(expn, 30), std::string(29, 'C') + '\0');
}

TEST_F(SettingsImage, ShortFilesTakeOnlyTheFieldsWhollyWithinThem) {
  // Lengths and how much of the file the fields wholly within them cover.
  struct pripad {
    std::size_t delka, prevzato;
  } pripady[] = {{0, 0}, {1, 0}, {41, 40}, {42, 42}, {71, 42}, {137, 136}, {138, 138}};
  // A field cut in half counts as absent. With 41 bytes the mine count at 40 has lost its second
  // byte, so 40 bytes are used; with 71 the first name, which ends at 72, is dropped whole.
  const std::string zdroj = jiny();
  for (const pripad& p : pripady) {
    vychozinastaveni();
    rozbal(reinterpret_cast<const unsigned char*>(zdroj.data()), p.delka);
    EXPECT_EQ(obrazcfg(), zdroj.substr(0, p.prevzato) + vestavene().substr(p.prevzato)) << p.delka << " bytes";
  }
}

// The same through the program: what a run loads is what its "Konec" writes.
TEST(SettingsFile, ARunKeepsWhatItLoadedFromFilesOfAnyLength) {
  struct pripad {
    std::size_t delka, prevzato;
  } pripady[] = {{0, 0}, {1, 0}, {41, 40}, {42, 42}, {71, 42}, {137, 136}, {138, 138}, {200, 138}};
  // 138 bytes and 62 more make the 200 of the last case. The surplus is ignored on loading and
  // gone after the save.
  const std::string zdroj = jiny() + std::string(62, '\xFF');
  for (const pripad& p : pripady) {
    auto b = behsouborem(zdroj.substr(0, p.delka));
    EXPECT_EQ(b.status, 0) << p.delka;
    EXPECT_EQ(b.out, "Loading ...\fSaving ...\f" + SBOHEM) << p.delka << " bytes: no message";
    EXPECT_EQ(soubor(b.dir + "/last.cfg"), jiny().substr(0, p.prevzato) + vestavene().substr(p.prevzato))
        << p.delka << " bytes";
  }
}

TEST(SettingsFile, DamagedValuesAreMendedInTheRunAndTheSavedFile) {
  std::string s = jiny();
  // A width of 41 is one too many, so height and mines fall back along with it, while the colours,
  // the times and the other names stay as loaded.
  nastavcislo(s, 36, 41);
  s.replace(72, 30, std::string(30, 'B'));
  auto b = behsouborem(s);
  std::string mended = jiny();
  nastavcislo(mended, 36, 10);
  nastavcislo(mended, 38, 10);
  nastavcislo(mended, 40, 30);
  mended.replace(72, 30, std::string(29, 'B') + '\0');
  EXPECT_EQ(soubor(b.dir + "/last.cfg"), mended);
}

TEST(SettingsFile, FirstRunShowsTheMessageWaitsForAKeyAndKonecCreatesTheFile) {
  // With no file to open, the message holds the program until a key comes; the space has to
  // precede the click on "Konec" or the click would be lost.
  auto b = spust(std::string("key 32\n") + KONEC);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.out, "Loading ...\f" + ZPRAVA + "Saving ...\f" + SBOHEM);
  const std::string s = soubor(b.dir + "/last.cfg");
  EXPECT_EQ(s.size(), 138u);
  EXPECT_EQ(s, vestavene());
}

TEST(SettingsFile, TheMessageWaitsForItsKey) {
  auto b = spust("move 300 445\npress left\nrelease left\nwait 1000\n");
  EXPECT_EQ(b.status, 3);  // the clicks went by while the message waited
  EXPECT_EQ(b.out, "Loading ...\f" + ZPRAVA);
  EXPECT_TRUE(soubor(b.dir + "/last.cfg").empty());
  // An empty result from soubor does not tell a missing file from an empty one; the folder listing
  // does.
  EXPECT_EQ(soubory(b.dir), std::set<std::string>{});
}

TEST(SettingsFile, TheExitWithoutAMouseLeavesAStoredFileAlone) {
  auto b = behsouborem(jiny(), "nomouse\nkey 32\n");
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(soubor(b.dir + "/last.cfg"), jiny());
  // Saving would write the same bytes that were loaded, so the unchanged file alone proves little.
  // The output has to show that no save was begun.
  EXPECT_EQ(b.out.find("Saving"), std::string::npos);
}

TEST(SettingsFile, ASaveKeepsThePermissionBitsOfTheOldFile) {
  std::string dir = testy::novyadresar();
  // A file of 40 bytes lets the size check below prove that the save really replaced the contents,
  // not just left the old file with its old mode.
  zapis(dir + "/last.cfg", jiny().substr(0, 40));
  ASSERT_EQ(chmod((dir + "/last.cfg").c_str(), 0640), 0);
  spust(KONEC, dir);
  struct stat st {};
  ASSERT_EQ(stat((dir + "/last.cfg").c_str(), &st), 0);
  // The mask drops the file type, which st_mode holds along with the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(soubor(dir + "/last.cfg").size(), 138u);
}

TEST(SettingsFile, ASymbolicLinkStaysALinkAndItsFileIsReplaced) {
  // An existing file at the end of a chain of relative links, and a dangling link.
  for (bool existuje : {true, false}) {
    std::string dir = testy::novyadresar();
    std::filesystem::create_directory(dir + "/ulozene");
    if (existuje) zapis(dir + "/ulozene/moje.cfg", jiny().substr(0, 40));
    // The inner link is relative to its own folder: last.cfg leads to ulozene/odkaz and that to
    // ulozene/moje.cfg. Resolved from the working directory it would point to a moje.cfg beside
    // last.cfg.
    ASSERT_EQ(symlink("moje.cfg", (dir + "/ulozene/odkaz").c_str()), 0);
    ASSERT_EQ(symlink("ulozene/odkaz", (dir + "/last.cfg").c_str()), 0);
    // A dangling link cannot be opened for reading, so that run shows the message and needs a key
    // first. Its save must then create the file the links point to.
    auto b = spust(existuje ? std::string(KONEC) : std::string("key 32\n") + KONEC, dir);
    EXPECT_EQ(b.status, 0) << existuje;
    std::string loaded = existuje ? jiny().substr(0, 40) + vestavene().substr(40) : vestavene();
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/last.cfg")) << existuje;
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/ulozene/odkaz")) << existuje;
    EXPECT_EQ(soubor(dir + "/ulozene/moje.cfg"), loaded) << existuje;
    // The listing also shows that the save leaves no temporary file beside the target.
    EXPECT_EQ(soubory(dir + "/ulozene"), (std::set<std::string>{"moje.cfg", "odkaz"})) << existuje;
  }
}

TEST(SettingsFile, AFolderInItsPlaceCannotBeReplacedAndIsKept) {
  std::string dir = testy::novyadresar();
  std::filesystem::create_directory(dir + "/last.cfg");
  // A file inside makes any removal or replacement of the folder noticeable.
  zapis(dir + "/last.cfg/uvnitr", "abc");
  auto b = spust(std::string("key 32\n") + KONEC, dir);
  EXPECT_EQ(b.status, 1);
  // After the failed save there is neither a form feed nor the farewell, and the exit code is 1.
  EXPECT_EQ(b.out, "Loading ...\f" + ZPRAVA + "Saving ...Nelze zapisovat na disk, informace se neukladaji ...");
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/last.cfg"));
  EXPECT_EQ(soubory(dir + "/last.cfg"), std::set<std::string>{"uvnitr"});
  EXPECT_EQ(soubor(dir + "/last.cfg/uvnitr"), "abc");
  EXPECT_EQ(soubory(dir), std::set<std::string>{"last.cfg"});  // no temporary file left
}
