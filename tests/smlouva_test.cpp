// SPDX-License-Identifier: MIT
// The guide's tables of what a back end defines (docs/porting.md) name the functions the headers
// declare: the runner's, the contract of platform/backend.h; the driver's back ends', its
// primitives in platform/driver/driver.h and what of backend.h the driver leaves to them. The
// count each table's opening sentence gives is the table's.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string precti(const std::string& cesta) {
  std::ifstream in(std::string(SOURCE_DIR) + "/" + cesta, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text from the line holding od to the next line holding po (or the end).
std::string usek(const std::string& text, const std::string& od, const std::string& po) {
  const std::size_t a = text.find(od);
  if (a == std::string::npos) return "";
  const std::size_t b = text.find(po, a + od.size());
  return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// The names of the functions declared in a part of a header: every line
// outside a comment with a name followed by "(".
std::set<std::string> deklarace(const std::string& cast) {
  std::set<std::string> jmena;
  std::istringstream in(cast);
  const std::regex vzor(R"((\w+)\()");
  for (std::string radek; std::getline(in, radek);) {
    const std::size_t z = radek.find_first_not_of(' ');
    if (z == std::string::npos || radek.compare(z, 2, "//") == 0) continue;
    std::smatch m;
    if (std::regex_search(radek, m, vzor)) jmena.insert(m[1]);
  }
  return jmena;
}

// The functions a source file defines at the start of a line ("TYPE name(").
std::set<std::string> definice(const std::string& text) {
  std::set<std::string> jmena;
  const std::regex vzor(R"((?:^|\n)[\w:]+[&*]? (\w+)\([^;\n]*\) \{)");
  for (std::sregex_iterator i(text.begin(), text.end(), vzor), e; i != e; ++i) jmena.insert((*i)[1]);
  return jmena;
}

// The functions a table of the guide names in its first column, and the
// count its opening sentence gives ("Thirteen functions: ...").
struct tabulka {
  std::set<std::string> jmena;
  int pocet = -1;
};

tabulka tabulka_v(const std::string& guide, const std::string& nadpis) {
  tabulka t;
  const std::string cast = usek(guide, nadpis, "\n#");
  const char* slova[] = {"Zero",     "One",     "Two",     "Three",     "Four",     "Five",     "Six",
                         "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",   "Thirteen",
                         "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen", "Twenty"};
  std::smatch m;
  if (std::regex_search(cast, m, std::regex(R"(\n\n(\w+) functions)")))
    for (int i = 0; i < 21; ++i)
      if (m[1] == slova[i]) t.pocet = i;
  const std::regex radek(R"(\n\| `[^`(]*?(\w+)\()");
  for (std::sregex_iterator i(cast.begin(), cast.end(), radek), e; i != e; ++i) t.jmena.insert((*i)[1]);
  return t;
}

std::string seznam(const std::set<std::string>& s) {
  std::string out;
  for (const std::string& j : s) out += (out.empty() ? "" : " ") + j;
  return out;
}

TEST(Contract, TheGuidesTablesNameWhatTheHeadersDeclare) {
  const std::string guide = precti("docs/porting.md");
  const std::string backend = precti("platform/backend.h");
  const std::string driver = precti("platform/driver/driver.h");
  ASSERT_FALSE(guide.empty() || backend.empty() || driver.empty()) << "a file is missing under " SOURCE_DIR;

  const std::set<std::string> smlouva =
      deklarace(usek(backend, "// ---- Every back end defines", "// ---- Shared services"));
  const std::set<std::string> primitiva =
      deklarace(usek(driver, "// ---- The primitives", "// ---- What the driver offers"));
  ASSERT_GE(smlouva.size(), 5u) << "platform/backend.h no longer opens its contract as this test reads it";
  ASSERT_GE(primitiva.size(), 5u) << "platform/driver/driver.h no longer opens its primitives as this test reads it";

  // What of the contract the driver defines itself; the rest is its back ends'.
  const std::set<std::string> ovladac = definice(precti("platform/driver/driver.cpp"));
  std::set<std::string> ovladaci = primitiva;
  for (const std::string& j : smlouva)
    if (!ovladac.count(j)) ovladaci.insert(j);

  struct pripad {
    const char* nadpis;
    std::set<std::string> hlavicky;
  };
  const pripad pripady[] = {{"### A back end on the driver", ovladaci}, {"### The runner", smlouva}};
  for (const pripad& p : pripady) {
    const tabulka t = tabulka_v(guide, p.nadpis);
    EXPECT_EQ(seznam(t.jmena), seznam(p.hlavicky)) << p.nadpis << ": the guide's table, then the headers";
    EXPECT_EQ(t.pocet, static_cast<int>(p.hlavicky.size())) << p.nadpis << ": the count in its opening sentence";
  }
}

}  // namespace
