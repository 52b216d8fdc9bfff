// SPDX-License-Identifier: MIT
// Every kept quirk of docs/quirks.md and every change of docs/decisions.md is marked at its
// place: the files an entry names after "Where:" hold a comment that begins with the entry's
// marker and its title, and every such comment in the program names an entry of those files.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct druh {
  const char* dokument;  // under docs/
  const char* znacka;    // what the comment at the place begins with
  bool vsechny;          // every entry must say where it lives
};
constexpr druh DRUHY[] = {{"quirks.md", "Kept as the original: ", true},
                          {"decisions.md", "Changed from the original: ", false}};

struct polozka {
  std::string titul;             // the bold lead, without its closing punctuation
  std::vector<std::string> kde;  // the files after "Where:"
  bool rekl = false;             // the entry has a "Where:"
};

std::string precti(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One space for every run of white space.
std::string jednoradkove(const std::string& s) { return std::regex_replace(s, std::regex(R"(\s+)"), " "); }

// The entries of a document: list items that begin with a bold lead.
std::vector<polozka> polozky(const std::string& text) {
  std::vector<std::string> kusy;
  std::istringstream in(text);
  std::string radek;
  bool uvnitr = false;
  while (std::getline(in, radek)) {
    if (radek.rfind("- **", 0) == 0) {
      kusy.push_back(radek);
      uvnitr = true;
    } else if (uvnitr && radek.rfind("  ", 0) == 0) {
      kusy.back() += "\n" + radek;
    } else {
      uvnitr = false;
    }
  }
  std::vector<polozka> v;
  for (const std::string& k : kusy) {
    const std::string s = jednoradkove(k);
    const auto konec = s.find("**", 4);
    if (konec == std::string::npos) continue;
    polozka p;
    p.titul = s.substr(4, konec - 4);
    while (!p.titul.empty() && std::string(".:,;").find(p.titul.back()) != std::string::npos) p.titul.pop_back();
    const auto kde = s.rfind("Where: ");
    if (kde != std::string::npos) {
      p.rekl = true;
      const std::string zbytek = s.substr(kde);
      const std::regex cesta(R"(`([A-Za-z0-9_]+/[A-Za-z0-9_./-]+)`)");
      for (std::sregex_iterator i(zbytek.begin(), zbytek.end(), cesta), e; i != e; ++i) p.kde.push_back((*i)[1]);
    }
    v.push_back(p);
  }
  return v;
}

// What the comments after each marker in a file's text say, joined across comment lines.
std::vector<std::string> znacky(const std::string& text, const std::string& znacka) {
  std::vector<std::string> v;
  for (auto i = text.find(znacka); i != std::string::npos; i = text.find(znacka, i + 1)) {
    std::string s = text.substr(i + znacka.size(), 600);
    s = std::regex_replace(s, std::regex(R"(\s*\n\s*(//+|\*|#)?\s*)"), " ");
    v.push_back(jednoradkove(s));
  }
  return v;
}

// Whether the comment's text begins with the title as a whole: a longer word does not count.
bool zacina(const std::string& s, const std::string& titul) {
  return s.rfind(titul, 0) == 0 &&
         (s.size() == titul.size() || !std::isalnum(static_cast<unsigned char>(s[titul.size()])));
}

// The program's files, wherever a marker may stand: all but the documents, the tests and builds.
std::vector<fs::path> soubory() {
  std::vector<fs::path> v;
  const fs::path koren = SOURCE_DIR;
  for (auto i = fs::recursive_directory_iterator(koren); i != fs::recursive_directory_iterator(); ++i) {
    const std::string jmeno = i->path().filename().string();
    if (i->is_directory() && i.depth() == 0 &&
        (jmeno == "docs" || jmeno == "tests" || jmeno.rfind("build", 0) == 0 || jmeno[0] == '.'))
      i.disable_recursion_pending();
    else if (i->is_directory() && jmeno == "node_modules")
      i.disable_recursion_pending();
    else if (i->is_regular_file() && std::regex_match(jmeno, std::regex(R"(.*\.(cpp|h|js|cmake))")))
      v.push_back(i->path());
  }
  return v;
}

TEST(Znacky, EveryEntryIsMarkedInTheFilesItNames) {
  for (const druh& d : DRUHY) {
    const auto v = polozky(precti(fs::path(SOURCE_DIR) / "docs" / d.dokument));
    ASSERT_FALSE(v.empty()) << d.dokument;
    int oznacene = 0;
    for (const polozka& p : v) {
      if (d.vsechny) {
        EXPECT_TRUE(p.rekl && !p.kde.empty()) << d.dokument << ": \"" << p.titul << "\" says no Where:";
      }
      if (p.rekl) {
        EXPECT_FALSE(p.kde.empty()) << d.dokument << ": \"" << p.titul << "\" names no file after Where:";
        ++oznacene;
      }
      for (const std::string& soubor : p.kde) {
        const fs::path cesta = fs::path(SOURCE_DIR) / soubor;
        ASSERT_TRUE(fs::is_regular_file(cesta)) << d.dokument << ": \"" << p.titul << "\" names " << soubor;
        bool nalezeno = false;
        for (const std::string& z : znacky(precti(cesta), d.znacka)) nalezeno = nalezeno || zacina(z, p.titul);
        EXPECT_TRUE(nalezeno) << soubor << " has no comment \"" << d.znacka << p.titul << "\" (" << d.dokument << ")";
      }
    }
    EXPECT_GT(oznacene, 0) << d.dokument;
  }
}

TEST(Znacky, EveryMarkerNamesAnEntryOfItsFile) {
  const fs::path koren = SOURCE_DIR;
  for (const druh& d : DRUHY) {
    const auto v = polozky(precti(koren / "docs" / d.dokument));
    for (const fs::path& cesta : soubory()) {
      const std::string soubor = fs::relative(cesta, koren).generic_string();
      for (const std::string& z : znacky(precti(cesta), d.znacka)) {
        bool nalezeno = false;
        for (const polozka& p : v)
          if (zacina(z, p.titul))
            for (const std::string& k : p.kde) nalezeno = nalezeno || k == soubor;
        EXPECT_TRUE(nalezeno) << soubor << ": \"" << d.znacka << z.substr(0, 70) << "...\" names no entry of "
                              << d.dokument << " that lives in this file";
      }
    }
  }
}

// The reading itself, on a made-up document and file: a title wrapped over lines, its
// closing punctuation, a marker wrapped over comment lines, files beside functions.
TEST(Znacky, ReadsWrappedTitlesAndComments) {
  const auto v = polozky(
      "# Kept\n\n## Part\n- **A long title that\n  wraps.** Text. Where: `game/hra.cpp`, `hra`; `ui/mys.cpp`.\n"
      "- **Short:** no place given.\n\nA paragraph.\n");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].titul, "A long title that wraps");
  EXPECT_EQ(v[0].kde, (std::vector<std::string>{"game/hra.cpp", "ui/mys.cpp"}));
  EXPECT_EQ(v[1].titul, "Short");
  EXPECT_FALSE(v[1].rekl);
  const auto z = znacky("int a;\n  // Kept as the original: A long title\n  // that wraps: because.\nint b;\n",
                        "Kept as the original: ");
  ASSERT_EQ(z.size(), 1u);
  EXPECT_TRUE(zacina(z[0], v[0].titul)) << z[0];
}

}  // namespace
