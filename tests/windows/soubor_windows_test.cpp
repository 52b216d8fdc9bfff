// SPDX-License-Identifier: MIT
// The file service on Windows, run under wine: a save that fails or is killed at any of its file calls
// leaves the old last.cfg or the new one, whole; a hard link is written in place; a read-only file is
// left alone; another copy's records are kept; the lock waits for another copy and, held too long, nothing is written;
// a copy stopped at any step of its save keeps the other from writing until its next save;
// old leftovers go; folders with non-ASCII names work. The replays' calls: a new file never replaces one,
// a whole read refuses what is no file on a disk without waiting, and a replay leaves last.cfg alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/kontrola.h"
#include "platform/files/file_lock.h"
#include "platform/files.h"
#include "platform/replay/replay.h"
#include "platform/replay/replay_commands.h"
#include "records/rekordy.h"
#include "records/soubor.h"

// After the program's headers, whose names some of its macros would take.
#include <windows.h>

using namespace pastolovina;
namespace fs = std::filesystem;

namespace {

std::string precti(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void zapis(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

std::string obraz() {
  unsigned char data[DELKACFG];
  zabal(data);
  return std::string(reinterpret_cast<char*>(data), DELKACFG);
}

// Names in the folder but the save lock's file.
std::set<std::string> soubory(const fs::path& dir) {
  std::set<std::string> s;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "last.cfg.lock") s.insert(e.path().filename().string());
  return s;
}

// The n-th file call of the save (from 1) fails with chyba, or ends the process when zabit.
int citac = 0, cislo = 0, chyba = 0;
bool zabit = false;
std::vector<std::string> volani;
int zasah(const char* v) {
  volani.push_back(v);
  if (++citac != cislo) return 0;
  if (zabit) TerminateProcess(GetCurrentProcess(), 9);
  return chyba;
}

// The file's hard links as the system counts them (the C run-time's stat always says 1).
DWORD odkazy(const fs::path& p) {
  const HANDLE h = CreateFileW(p.wstring().c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return ok ? info.nNumberOfLinks : 0;
}

void novehodnoty() {
  vychozinastaveni();
  std::strcpy(pokn, "Nova Jmena");
  pokt = 42;
}

enum class druh { sam, sodkazem };

class WindowsSave : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    dir = fs::temp_directory_path() /
          ("pastolovina-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++n));
    fs::create_directories(dir);
    fs::current_path(dir);
    stare = kontrola::vestavene();
    stare.replace(42, 30, std::string("Stary Drzitel\0stare bajty za nulou", 30));
    novehodnoty();
    nove = obraz();
    platform::file_fault = nullptr;
  }
  void TearDown() override {
    platform::file_fault = nullptr;
    fs::current_path(fs::temp_directory_path());
    std::error_code ignored;
    fs::permissions(dir / "last.cfg", fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
  }
  // The old file alone, or with a second hard link; this copy loaded it and has its new values.
  void znovu(druh d) {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    zapis(dir / "last.cfg", stare);
    if (d == druh::sodkazem) fs::create_hard_link(dir / "last.cfg", dir / "druhy.cfg");
    vychozinastaveni();
    load();
    novehodnoty();
  }
  std::set<std::string> jen(druh d) const {
    return d == druh::sam ? std::set<std::string>{"last.cfg"} : std::set<std::string>{"druhy.cfg", "last.cfg"};
  }
  bool uloz_s(int n, int error, bool kill = false) {
    citac = 0, cislo = n, chyba = error, zabit = kill;
    volani.clear();
    platform::file_fault = zasah;
    const bool ok = uloz();
    platform::file_fault = nullptr;
    return ok;
  }
  fs::path dir;
  std::string stare, nove;
};

TEST_F(WindowsSave, ReplacesALoneFileAndWritesAHardLinkInPlace) {
  for (druh d : {druh::sam, druh::sodkazem}) {
    znovu(d);
    ASSERT_TRUE(uloz_s(0, 0));
    EXPECT_EQ(precti(dir / "last.cfg"), nove);
    EXPECT_EQ(soubory(dir), jen(d));
    if (d == druh::sodkazem) {
      EXPECT_EQ(precti(dir / "druhy.cfg"), nove);
      EXPECT_EQ(odkazy(dir / "last.cfg"), 2u);
    }
  }
  // The lock's file stays beside last.cfg, hidden.
  const DWORD a = GetFileAttributesW((dir / "last.cfg.lock").wstring().c_str());
  ASSERT_NE(a, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(a & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(WindowsSave, AFaultAtAnyFileCallLeavesTheOldFileOrTheNewOneWhole) {
  for (druh d : {druh::sam, druh::sodkazem}) {
    znovu(d);
    ASSERT_TRUE(uloz_s(0, 0));
    const std::vector<std::string> vsechna = volani;
    ASSERT_GE(vsechna.size(), 5u);
    for (int chyba_ : {EIO, ENOSPC, EACCES}) {
      for (std::size_t n = 1; n <= vsechna.size(); ++n) {
        SCOPED_TRACE("call " + std::to_string(n) + " (" + vsechna[n - 1] + ") failing with " + std::to_string(chyba_) +
                     (d == druh::sam ? "" : ", a second link"));
        znovu(d);
        const bool ok = uloz_s(static_cast<int>(n), chyba_);
        const std::string ted = precti(dir / "last.cfg");
        EXPECT_TRUE(ted == stare || ted == nove);
        if (ok) {
          EXPECT_EQ(ted, nove);
        }
        EXPECT_EQ(soubory(dir), jen(d));  // no temporary file left behind
        if (d == druh::sodkazem) {
          EXPECT_EQ(precti(dir / "druhy.cfg"), ted);
        }
      }
    }
  }
}

TEST_F(WindowsSave, KilledAtAnyFileCallItLeavesTheOldFileOrTheNewOneWhole) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  znovu(druh::sam);
  ASSERT_TRUE(uloz_s(0, 0));
  const std::size_t pocet = volani.size();
  for (std::size_t n = 1; n <= pocet; ++n) {
    SCOPED_TRACE("killed at call " + std::to_string(n));
    znovu(druh::sam);
    EXPECT_EXIT(uloz_s(static_cast<int>(n), 0, true), ::testing::ExitedWithCode(9), "");
    const std::string ted = precti(dir / "last.cfg");
    EXPECT_TRUE(ted == stare || ted == nove);
  }
}

TEST_F(WindowsSave, ASymbolicLinkStaysALinkAndTheFileItLeadsToIsWritten) {
  for (bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "a dangling link" : "a link to a file");
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    if (!dangling) zapis(dir / "cil.cfg", stare);
    // Wine answers success and makes no link to a file; Windows needs the right to make one.
    if (!CreateSymbolicLinkW((dir / "last.cfg").wstring().c_str(), L"cil.cfg", 0) ||
        GetFileAttributesW((dir / "last.cfg").wstring().c_str()) == INVALID_FILE_ATTRIBUTES)
      GTEST_SKIP() << "no symbolic links to files here";
    vychozinastaveni();
    if (!dangling) load();
    novehodnoty();
    ASSERT_TRUE(uloz_s(0, 0));
    EXPECT_TRUE(fs::is_symlink(dir / "last.cfg"));
    EXPECT_EQ(precti(dir / "cil.cfg").size(), static_cast<std::size_t>(DELKACFG));
    if (!dangling) {
      EXPECT_EQ(precti(dir / "cil.cfg"), nove);
    }
  }
}

TEST_F(WindowsSave, AReadOnlyFileIsLeftAlone) {
  znovu(druh::sam);
  fs::permissions(dir / "last.cfg", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(uloz_s(0, 0));
  EXPECT_EQ(precti(dir / "last.cfg"), stare);
  EXPECT_EQ(soubory(dir), jen(druh::sam));
}

TEST_F(WindowsSave, AnotherCopysRecordSavedMeanwhileIsKept) {
  znovu(druh::sam);
  // Another copy set a beginner record after this one loaded.
  std::string jina = stare;
  jina.replace(42, 30, std::string("Jina Kopie\0", 11) + std::string(19, '\0'));
  kontrola::nastavcislo(jina, 132, 7);
  zapis(dir / "last.cfg", jina);
  ASSERT_TRUE(uloz_s(0, 0));
  const std::string ted = precti(dir / "last.cfg");
  EXPECT_EQ(ted.substr(42, 10), "Jina Kopie");
  EXPECT_EQ(ted.substr(72, 10), "Nova Jmena");
}

TEST_F(WindowsSave, TheLockWaitsForAnotherCopysSaveAndGivesUpWritingNothing) {
  znovu(druh::sam);
  ASSERT_TRUE(uloz_s(0, 0));  // makes the lock's file
  const HANDLE h =
      CreateFileW((dir / "last.cfg.lock").wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  OVERLAPPED at{};
  ASSERT_TRUE(LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at));
  // Let go after half a second: the save waits for that, then goes on.
  std::thread other([h] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    OVERLAPPED o{};
    UnlockFileEx(h, 0, 1, 0, &o);
  });
  znovu(druh::sam);
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(uloz_s(0, 0));
  other.join();
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(400));
  EXPECT_EQ(precti(dir / "last.cfg"), nove);
  // Held for good: after its wait the save fails and writes nothing.
  at = OVERLAPPED{};
  ASSERT_TRUE(LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at));
  znovu(druh::sam);
  platform::lock_wait_ms[0] = 500;
  t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(uloz_s(0, 0));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30));
  EXPECT_EQ(precti(dir / "last.cfg"), stare);
  EXPECT_EQ(soubory(dir), std::set<std::string>{"last.cfg"});
  platform::lock_wait_ms[0] = 5000;
  CloseHandle(h);
}

// Copy A of the stalled-copy test, in a process of its own (this program run
// again with PASTOLOVINA_TEST_STALL set to the call it stops at and the folder):
// it saves a record and stops at that call of its save, holding the lock,
// until the test lets it go on.
HANDLE zastaveno = nullptr, pokracuj = nullptr;
std::string zastavka;
bool zastavpo = false, videl = false, stal = false;
int zastav(const char* v) {
  const bool tady = zastavka == v;
  if (!stal && (videl || (tady && !zastavpo))) {
    stal = true;
    SetEvent(zastaveno);
    WaitForSingleObject(pokracuj, INFINITE);
  }
  if (tady && zastavpo) videl = true;
  return 0;
}

std::string srekordem(std::string s, int k, const std::string& jmeno, int cas) {
  std::string bajty = jmeno;
  bajty.resize(30, '\0');
  s.replace(kontrola::JMENA[k], 30, bajty);
  s[132 + 2 * k] = static_cast<char>(cas & 0xFF);
  s[132 + 2 * k + 1] = static_cast<char>(cas >> 8);
  return s;
}
void rekord(char* jmeno, std::uint16_t& cas, const char* kdo, int t) {
  std::memset(jmeno, 0, DELKAJMENA);
  std::strcpy(jmeno, kdo);
  cas = static_cast<std::uint16_t>(t);
}
std::vector<std::string> receno;
void rekni(const char* line) { receno.push_back(line); }

TEST(StalledCopy, CopyA) {
  const char* zadani = std::getenv("PASTOLOVINA_TEST_STALL");
  if (zadani == nullptr) GTEST_SKIP() << "run by StalledCopy.AtAnyStepOfItsSaveTheOtherCopyWritesNothingAndSavesLater";
  const std::string z = zadani;
  const std::size_t mezera = z.find(' ');
  zastavka = z.substr(0, mezera);
  zastavpo = zastavka.back() == '+';
  if (zastavpo) zastavka.pop_back();
  fs::current_path(fs::path(z.substr(mezera + 1)));
  zastaveno = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"pastolovina-test-stalled");
  pokracuj = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"pastolovina-test-go-on");
  ASSERT_TRUE(zastaveno && pokracuj);
  load();
  rekord(zacn, zact, "Alice", 6);
  platform::file_fault = zastav;
  EXPECT_TRUE(uloz());
  platform::file_fault = nullptr;
}

TEST(StalledCopy, AtAnyStepOfItsSaveTheOtherCopyWritesNothingAndSavesLater) {
  const struct {
    const char* krok;
    const char* volani;  // a + after it: the call after that one
  } kroky[] = {
      {"after the lock", "flock+"},
      {"after the read", "access"},
      {"after the temporary file", "close+"},
      {"before the rename", "rename"},
  };
  const std::string zaklad = srekordem(kontrola::vestavene(), 0, "Stary", 100);
  const std::string alice = srekordem(zaklad, 0, "Alice", 6), bob = srekordem(zaklad, 0, "Bob", 1);
  wchar_t program[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  for (const auto& k : kroky) {
    SCOPED_TRACE(k.krok);
    const fs::path dir = fs::temp_directory_path() / ("pastolovina-stalled-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    zapis(dir / "last.cfg", zaklad);
    const HANDLE zastaveno_a = CreateEventW(nullptr, TRUE, FALSE, L"pastolovina-test-stalled");
    const HANDLE pokracuj_a = CreateEventW(nullptr, TRUE, FALSE, L"pastolovina-test-go-on");
    SetEnvironmentVariableA("PASTOLOVINA_TEST_STALL", (std::string(k.volani) + " " + dir.string()).c_str());
    std::wstring prikaz = L"\"" + std::wstring(program) + L"\" --gtest_filter=StalledCopy.CopyA";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, prikaz.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    SetEnvironmentVariableA("PASTOLOVINA_TEST_STALL", nullptr);
    ASSERT_EQ(WaitForSingleObject(zastaveno_a, 60000), WAIT_OBJECT_0);

    // B, this process, loaded the file before A saved.
    fs::current_path(dir);
    vychozinastaveni();
    load();
    rekord(zacn, zact, "Bob", 1);
    platform::lock_wait_ms[0] = 300;
    receno.clear();
    platform::watch_save_failures(rekni);
    ulozzmeny();
    EXPECT_EQ(receno, std::vector<std::string>{"pastolovina: last.cfg not saved now (another copy of the game is "
                                               "saving); the changes are kept for the next save"});
    EXPECT_EQ(precti(dir / "last.cfg"), zaklad) << "nothing was written by either";

    SetEvent(pokracuj_a);
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    DWORD status = 99;
    GetExitCodeProcess(pi.hProcess, &status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(precti(dir / "last.cfg"), alice);
    receno.clear();
    ulozzmeny();  // the next save moment
    EXPECT_TRUE(receno.empty());
    EXPECT_EQ(precti(dir / "last.cfg"), bob) << "B's better time";
    EXPECT_EQ(soubory(dir), std::set<std::string>{"last.cfg"});
    platform::watch_save_failures(nullptr);
    platform::lock_wait_ms[0] = 5000;
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(zastaveno_a);
    CloseHandle(pokracuj_a);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
  }
}

TEST_F(WindowsSave, LeftoversAreRemovedOnlyWhenADayOld) {
  znovu(druh::sam);
  zapis(dir / "last.cfg.0123456789abcdef.tmp", "old");
  zapis(dir / "last.cfg.fedcba9876543210.tmp", "young");
  fs::last_write_time(dir / "last.cfg.0123456789abcdef.tmp", fs::file_time_type::clock::now() - std::chrono::hours(49));
  ASSERT_TRUE(uloz_s(0, 0));
  EXPECT_EQ(soubory(dir), (std::set<std::string>{"last.cfg", "last.cfg.fedcba9876543210.tmp"}));
}

TEST_F(WindowsSave, AFolderWithANonAsciiNameWorksByRelativeAndByFullPath) {
  const fs::path cesta = dir / fs::path(L"P\u0159ehled \u017elu\u0165ou\u010dk\u00fd");
  fs::create_directories(cesta);
  zapis(cesta / "last.cfg", stare);
  fs::current_path(cesta);
  vychozinastaveni();
  load();
  novehodnoty();
  ASSERT_TRUE(uloz_s(0, 0));
  EXPECT_EQ(precti(cesta / "last.cfg"), nove);
  // The full path, as UTF-8, to the file service itself.
  const std::u8string plna = (cesta / "druhy.cfg").u8string();
  unsigned char data[DELKACFG];
  zabal(data);
  EXPECT_TRUE(platform::update_file(reinterpret_cast<const char*>(plna.c_str()), data, DELKACFG,
                                    [](const unsigned char*, std::size_t, unsigned char*) {}));
  EXPECT_EQ(precti(cesta / "druhy.cfg"), nove);
  unsigned char zpet[DELKACFG];
  std::size_t delka = 0;
  ASSERT_TRUE(platform::read_file(reinterpret_cast<const char*>(plna.c_str()), zpet, DELKACFG, delka));
  EXPECT_EQ(delka, static_cast<std::size_t>(DELKACFG));
  // A folder of that name is no file to read.
  EXPECT_FALSE(platform::read_file(reinterpret_cast<const char*>(cesta.u8string().c_str()), zpet, DELKACFG, delka));
}

// A replay's file: exactly its bytes (no line ends turned), never over a file
// that is there, listed, read back whole and removed.
TEST_F(WindowsSave, ANewFileIsWrittenExactlyAndNeverReplacesOne) {
  std::string error;
  ASSERT_TRUE(platform::make_folder("replays", error)) << error;
  ASSERT_TRUE(platform::make_folder("replays", error)) << "a folder that is there is no failure: " << error;
  zapis(dir / "soubor", "x");
  EXPECT_FALSE(platform::make_folder("soubor", error)) << "a file where the folder would be";

  const std::string bajty = std::string("PRV1\0\r\n\n\r\x1a\xff", 12) + std::string(70000, '\x7f');
  bool exists = true;
  ASSERT_TRUE(platform::write_new_file("replays/a.replay", bajty, exists, error)) << error;
  EXPECT_FALSE(exists);
  EXPECT_EQ(precti(dir / "replays" / "a.replay"), bajty);
  EXPECT_FALSE(platform::write_new_file("replays/a.replay", "jine", exists, error));
  EXPECT_TRUE(exists);
  EXPECT_EQ(precti(dir / "replays" / "a.replay"), bajty) << "the file that was there is left as it was";
  EXPECT_FALSE(platform::write_new_file("nikde/b.replay", "x", exists, error));
  EXPECT_FALSE(exists);
  EXPECT_FALSE(error.empty());
  // A link of that name, even to nothing, is never followed.
  if (CreateSymbolicLinkW((dir / "replays" / "odkaz.replay").wstring().c_str(), L"cil.replay", 0) &&
      GetFileAttributesW((dir / "replays" / "odkaz.replay").wstring().c_str()) != INVALID_FILE_ATTRIBUTES) {
    EXPECT_FALSE(platform::write_new_file("replays/odkaz.replay", "x", exists, error));
    EXPECT_TRUE(exists);
    EXPECT_FALSE(fs::exists(dir / "replays" / "cil.replay"));
    fs::remove(dir / "replays" / "odkaz.replay");
  }

  const std::u8string cesky = u8"replays/\u017elu\u0165ou\u010dk\u00fd.replay";
  const char* cesky_nazev = reinterpret_cast<const char*>(cesky.c_str());
  ASSERT_TRUE(platform::write_new_file(cesky_nazev, "", exists, error)) << error;
  std::vector<std::string> nazvy;
  ASSERT_TRUE(platform::list_folder("replays", nazvy));
  EXPECT_EQ(std::set<std::string>(nazvy.begin(), nazvy.end()),
            (std::set<std::string>{"a.replay", reinterpret_cast<const char*>(cesky.c_str() + 8)}));
  EXPECT_EQ(nazvy.size(), 2u);
  EXPECT_FALSE(platform::list_folder("nikde", nazvy));

  std::string zpet = "stare";
  ASSERT_TRUE(platform::read_whole_file("replays/a.replay", zpet, bajty.size(), error)) << error;
  EXPECT_EQ(zpet, bajty);
  ASSERT_TRUE(platform::read_whole_file(cesky_nazev, zpet, 10, error)) << error;
  EXPECT_EQ(zpet, "");

  EXPECT_TRUE(platform::remove_file("replays/a.replay"));
  EXPECT_FALSE(fs::exists(dir / "replays" / "a.replay"));
  EXPECT_FALSE(platform::remove_file("replays/a.replay"));
  EXPECT_FALSE(platform::remove_file("replays")) << "a folder is not removed";
  EXPECT_TRUE(fs::is_directory(dir / "replays"));
}

// A doctored replay, read as the Windows game and runner read one: a version that would
// write to the console, an events count no game makes, and a name of control bytes all come
// back as one printable line. (Windows allows no control byte in a file's name.)
TEST_F(WindowsSave, ADoctoredReplayIsRefusedInOnePrintableLine) {
  platform::replay r;
  r.version = "1.0.0";
  r.width = r.height = 8, r.mines = 10;
  r.layout = std::string(10, '*') + std::string(54, '.');
  r.observations = 3, r.duration_ms = 900;
  r.events = {{platform::observed::clock, 0, 1, 0}, {platform::observed::mouse, 10, 2, 1, 3, 4}};
  const std::string good = platform::write_replay(r);
  struct pripad {
    std::string from, to, says;
  };
  const pripad pripady[] = {
      {"version 1.0.0\n", "version 1.0.0\x1b]0;PWNED\x07\x1b[2J\n", "line 2: bad version"},
      {"events 2\n", "events 2000001\n", "more events than a game of 900 ms can make"},
      {"\nm ", "\n\x1b ", "unknown event '\\x1B'"},
  };
  const std::string name = "doctored.replay";
  for (const pripad& p : pripady) {
    std::string text = good;
    text.replace(text.find(p.from), p.from.size(), p.to);
    zapis(dir / name, text);
    platform::replay back;
    std::string error;
    EXPECT_FALSE(platform::load_replay_file(name.c_str(), back, error)) << p.to;
    EXPECT_EQ(error.rfind(name + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(p.says), std::string::npos) << error;
    for (unsigned char ch : error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << error;
  }
  platform::replay back;
  std::string error;
  zapis(dir / name, good);
  EXPECT_TRUE(platform::load_replay_file(name.c_str(), back, error)) << error;
}

// A link named like the replays' folder is refused even when it leads to a folder: nothing
// is written through it, and nothing where it leads is listed for removal.
TEST_F(WindowsSave, ALinkToAFolderIsNoFolderOfItsOwn) {
  fs::create_directory(dir / "jinde");
  zapis(dir / "jinde" / "20010909-014640-lost.replay", "someone else's");
  if (!CreateSymbolicLinkW((dir / "odkaz").wstring().c_str(), (dir / "jinde").wstring().c_str(),
                           SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
    GTEST_SKIP() << "no symbolic link to a folder can be made here: " << GetLastError();
  const DWORD a = GetFileAttributesW((dir / "odkaz").wstring().c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT))
    GTEST_SKIP() << "the link made here is not seen as a link to a folder (wine's links to folders are not)";
  std::string error;
  EXPECT_FALSE(platform::make_folder("odkaz", error));
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  std::vector<std::string> nazvy;
  EXPECT_FALSE(platform::list_folder("odkaz", nazvy));
  EXPECT_TRUE(nazvy.empty());
  EXPECT_TRUE(fs::exists(dir / "jinde" / "20010909-014640-lost.replay"));
}

// What is no file on a disk, or too large, is refused at once.
TEST_F(WindowsSave, AWholeReadRefusesAFolderADeviceAPipeAndTooMuch) {
  fs::create_directories(dir / "slozka");
  zapis(dir / "velky", std::string(101, 'v'));
  const HANDLE roura = CreateNamedPipeW(L"\\\\.\\pipe\\pastolovina-test-roura", PIPE_ACCESS_OUTBOUND,
                                        PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(roura, INVALID_HANDLE_VALUE);
  struct pripad {
    const char* nazev;
    const char* co;
  };
  for (const pripad& p : {pripad{"slozka", "a folder"}, pripad{"NUL", "a device"},
                          pripad{"\\\\.\\pipe\\pastolovina-test-roura", "a pipe with no writer"},
                          pripad{"velky", "a file larger than allowed"}, pripad{"nikde", "no file"}}) {
    SCOPED_TRACE(p.co);
    std::string data, error;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::read_whole_file(p.nazev, data, 100, error));
    EXPECT_FALSE(error.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
  }
  CloseHandle(roura);
  std::string data, error;
  EXPECT_TRUE(platform::read_whole_file("velky", data, 101, error)) << error;
  EXPECT_EQ(data, std::string(101, 'v'));
}

// A replay runs on the settings in memory: no save reaches last.cfg. In a
// process of its own, since nothing turns it back; the child re-runs the
// set-up in a folder of its own, so it looks at its last.cfg itself.
bool slouceno = false;
int bez_zmen(const fs::path& dir, const std::string& stare) {
  platform::keep_files_unchanged();
  unsigned char data[DELKACFG];
  zabal(data);
  const bool ok = platform::update_file("last.cfg", data, DELKACFG,
                                        [](const unsigned char*, std::size_t, unsigned char*) { slouceno = true; });
  const bool ulozeno = uloz();
  const bool stejny = precti(dir / "last.cfg") == stare && soubory(dir) == std::set<std::string>{"last.cfg"};
  return (ok ? 1 : 0) | (ulozeno ? 2 : 0) | (slouceno ? 4 : 0) | (stejny ? 0 : 8);
}

TEST_F(WindowsSave, KeptUnchangedNoSaveReachesLastCfg) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  znovu(druh::sam);
  EXPECT_EXIT(std::exit(bez_zmen(dir, stare)), ::testing::ExitedWithCode(0), "");
  // This process's own saves go on.
  EXPECT_TRUE(uloz_s(0, 0));
  EXPECT_EQ(precti(dir / "last.cfg"), nove);
}

}  // namespace
