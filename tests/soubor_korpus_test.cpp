// SPDX-License-Identifier: MIT
// The loader's rules over the fuzzer's seed corpus and over every value of each board field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/kontrola.h"
#include "skript.h"

using namespace pastolovina;

namespace {
class SettingsLoad : public ::testing::Test {
 protected:
  void TearDown() override { vychozinastaveni(); }
  static const char* nacti(const std::string& s) {
    return kontrola::ponacteni(reinterpret_cast<const unsigned char*>(s.data()), s.size());
  }
};
}  // namespace

TEST_F(SettingsLoad, EverySeedOfTheFuzzerLoadsWithinTheLimits) {
  int seeds = 0;
  for (const auto& e : std::filesystem::directory_iterator(SOURCE_DIR "/fuzz/corpus")) {
    const std::string data = testy::soubor(e.path());
    const char* chyba = nacti(data);
    EXPECT_EQ(chyba, nullptr) << e.path().filename() << ": " << chyba;
    ++seeds;
  }
  EXPECT_GT(seeds, 0) << "the seed corpus is missing";
}

TEST_F(SettingsLoad, EveryValueOfEachBoardFieldLoadsWithinTheLimits) {
  // Each field swept over all 16-bit values, the other two chosen so that
  // the swept field alone decides: a valid value is kept, any other brings
  // back the built-in 10 x 10 board with 30 mines.
  struct pripad {
    int offset;
    std::int16_t* promenna;
    int w, h, m;
    int od, po, vychozi;  // the valid range of the swept field and its built-in value
  } pripady[] = {{kontrola::SIRKA, &vsirkapole, 0, 25, 1, 1, 40, 10},
                 {kontrola::VYSKA, &vvyskapole, 40, 0, 1, 1, 25, 10},
                 {kontrola::MINY, &vpocetmin, 40, 25, 0, 1, 999, 30}};
  for (const pripad& p : pripady) {
    std::string s = kontrola::vestavene();
    kontrola::nastavcislo(s, kontrola::SIRKA, p.w);
    kontrola::nastavcislo(s, kontrola::VYSKA, p.h);
    kontrola::nastavcislo(s, kontrola::MINY, p.m);
    for (int v = 0; v < 65536; ++v) {
      kontrola::nastavcislo(s, p.offset, v);
      const char* chyba = nacti(s);
      ASSERT_EQ(chyba, nullptr) << "offset " << p.offset << " value " << v << ": " << chyba;
      const int hodnota = kontrola::cislo(s, p.offset);
      ASSERT_EQ(*p.promenna, p.od <= hodnota && hodnota <= p.po ? hodnota : p.vychozi)
          << "offset " << p.offset << " value " << hodnota;
    }
  }
}
