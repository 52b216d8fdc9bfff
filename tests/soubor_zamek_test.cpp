// SPDX-License-Identifier: MIT
// A copy stopped at any step of its save holds the lock: the other copy writes nothing meanwhile, keeps its
// changes and saves them the next time; a writer that took no lock is found before the rename and merged with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "fuzz/kontrola.h"
#include "platform/files/file_lock.h"
#include "platform/files.h"
#include "records/rekordy.h"
#include "records/soubor.h"
#include "skript.h"

using namespace pastolovina;

namespace {
constexpr int CASY = 132;

// A record: the holder's 30 bytes and the time.
std::string srekordem(std::string s, int k, const std::string& jmeno, int cas) {
  std::string bajty = jmeno;
  bajty.resize(30, '\0');
  s.replace(kontrola::JMENA[k], 30, bajty);
  s[CASY + 2 * k] = static_cast<char>(cas & 0xFF);
  s[CASY + 2 * k + 1] = static_cast<char>(cas >> 8);
  return s;
}

void rekord(char* jmeno, std::uint16_t& cas, const char* kdo, int t) {
  std::memset(jmeno, 0, DELKAJMENA);
  std::strcpy(jmeno, kdo);
  cas = static_cast<std::uint16_t>(t);
}

const std::string ZAKLAD = srekordem(kontrola::vestavene(), 0, "Stary", 100);

// Where copy A stops itself (SIGSTOP) in its save: at the named file call, or
// at the first one after it.
const char* zastavka = nullptr;
bool zastavpo = false, videl = false, zastaveno = false;
int zastav(const char* volani) {
  const bool tady = std::strcmp(volani, zastavka) == 0;
  if (!zastaveno && (videl || (tady && !zastavpo))) {
    zastaveno = true;
    raise(SIGSTOP);
  }
  if (tady && zastavpo) videl = true;
  return 0;
}

// A copy in a forked child of the test, in dir, its text output gone.
template <typename F>
pid_t kopie(const std::string& dir, F telo) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int nic = open("/dev/null", O_WRONLY);
    dup2(nic, 1);
    if (chdir(dir.c_str()) != 0) _exit(99);
    load();
    _exit(telo());
  }
  return pid;
}

int konec(pid_t pid) {
  int stav = 0;
  waitpid(pid, &stav, 0);
  return WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
}

std::string radek(int fd) {
  std::string s;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') s += c;
  return s;
}
// B's lines up to its "done" (or its end): what its failing save said.
std::string dokonce(int fd) {
  std::string vse;
  for (std::string r; !(r = radek(fd)).empty() && r != "done";) vse += r + "\n";
  return vse;
}

int hlaseni = -1;  // where copy B writes the lines its failing save says
void rekni(const char* line) {
  const std::string s = std::string(line) + "\n";
  if (write(hlaseni, s.data(), s.size()) < 0) _exit(98);
}
}  // namespace

TEST(StalledCopy, AtAnyStepOfItsSaveTheOtherCopyWritesNothingAndSavesLater) {
  const struct {
    const char* krok;
    const char* volani;
    bool po;
  } kroky[] = {
      {"after the lock", "flock", true},
      {"after the read", "access", false},
      {"after the temporary file", "close", true},
      {"before the rename", "rename", false},
  };
  const std::string alice = srekordem(ZAKLAD, 0, "Alice", 6);
  const std::string bob = srekordem(ZAKLAD, 0, "Bob", 1);
  for (const auto& k : kroky) {
    SCOPED_TRACE(k.krok);
    const std::string dir = testy::novyadresar();
    testy::zapis(dir + "/last.cfg", ZAKLAD);
    const pid_t a = kopie(dir, [&] {
      zastavka = k.volani, zastavpo = k.po;
      platform::file_fault = zastav;
      rekord(zacn, zact, "Alice", 6);
      return uloz() ? 0 : 1;
    });
    int stav = 0;
    ASSERT_EQ(waitpid(a, &stav, WUNTRACED), a);
    ASSERT_TRUE(WIFSTOPPED(stav));

    int zpravy[2], pokyn[2];
    ASSERT_EQ(pipe(zpravy), 0);
    ASSERT_EQ(pipe(pokyn), 0);
    const pid_t b = kopie(dir, [&] {
      close(zpravy[0]);
      close(pokyn[1]);
      hlaseni = zpravy[1];
      platform::lock_wait_ms[0] = 200;
      platform::watch_save_failures(rekni);
      rekord(zacn, zact, "Bob", 1);
      ulozzmeny();  // waits, gives up, says so
      rekni("done");
      char c;
      if (read(pokyn[0], &c, 1) != 1) return 97;
      platform::watch_save_failures(nullptr);
      ulozzmeny();  // the next save moment
      unsigned char data[DELKACFG];
      zabal(data);
      return std::memcmp(data, bob.data(), DELKACFG) == 0 ? 0 : 1;
    });
    close(zpravy[1]);
    close(pokyn[0]);
    EXPECT_EQ(dokonce(zpravy[0]),
              "pastolovina: last.cfg not saved now (another copy of the game is saving); the changes are kept for the "
              "next save\n");
    EXPECT_EQ(testy::soubor(dir + "/last.cfg"), ZAKLAD) << "nothing was written by either";

    kill(a, SIGCONT);
    EXPECT_EQ(konec(a), 0);
    EXPECT_EQ(testy::soubor(dir + "/last.cfg"), alice);
    ASSERT_EQ(write(pokyn[1], "j", 1), 1);
    EXPECT_EQ(konec(b), 0) << "B's settings hold its own record";
    EXPECT_EQ(testy::soubor(dir + "/last.cfg"), bob) << "B's better time, saved the next time";
    EXPECT_EQ(radek(zpravy[0]), "") << "the second save said nothing";
    close(zpravy[0]);
    close(pokyn[1]);
    EXPECT_EQ(testy::soubory(dir), std::set<std::string>{"last.cfg"});
    std::filesystem::remove_all(dir);
  }
}

TEST(StalledCopy, AWriterThatTookNoLockIsFoundBeforeTheWriteAndMergedWith) {
  // A stops right before its last look at the file, and something that ignores
  // the lock writes a record of another category meanwhile.
  const std::string carol = srekordem(ZAKLAD, 1, "Carol", 50);
  const std::string oba = srekordem(carol, 0, "Alice", 6);
  for (bool sodkazem : {false, true}) {
    SCOPED_TRACE(sodkazem ? "written in place (a second link)" : "replaced by a rename");
    const std::string dir = testy::novyadresar();
    testy::zapis(dir + "/last.cfg", ZAKLAD);
    if (sodkazem) {
      ASSERT_EQ(link((dir + "/last.cfg").c_str(), (dir + "/druhy.cfg").c_str()), 0);
    }
    const pid_t a = kopie(dir, [&] {
      zastavka = "check", zastavpo = false;
      platform::file_fault = zastav;
      rekord(zacn, zact, "Alice", 6);
      return uloz() ? 0 : 1;
    });
    int stav = 0;
    ASSERT_EQ(waitpid(a, &stav, WUNTRACED), a);
    ASSERT_TRUE(WIFSTOPPED(stav));
    {
      // In place, as a writer that knows nothing of the lock would.
      FILE* f = std::fopen((dir + "/last.cfg").c_str(), "r+b");
      ASSERT_NE(f, nullptr);
      std::fwrite(carol.data(), 1, carol.size(), f);
      std::fclose(f);
    }
    kill(a, SIGCONT);
    EXPECT_EQ(konec(a), 0);
    EXPECT_EQ(testy::soubor(dir + "/last.cfg"), oba) << "both records";
    if (sodkazem) {
      EXPECT_EQ(testy::soubor(dir + "/druhy.cfg"), oba) << "still one file";
    }
    std::filesystem::remove_all(dir);
  }
}
