// SPDX-License-Identifier: MIT
// Running the headless runner on a script: a run started, waited for within its real-time bound, and its files.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "volby.h"

namespace soak {

namespace fs = std::filesystem;

// A file's bytes, no more than `nejvic` of them; empty when it cannot be read.
std::string cti(const fs::path& p, std::uint64_t nejvic = UINT64_MAX);
// Writes `data` as the file at `p`, then makes it `velikost` bytes long, a hole past the data.
bool zapis(const fs::path& p, const std::string& data, std::uint64_t velikost);

struct beh {
  int status = -1;     // exit status, or -1
  int signal = 0;      // the signal that ended it
  bool limit = false;  // killed at the real-time bound
  double sekundy = 0;
  std::string out, err;
};

// A run under way: the runner started on a script in a folder of its own or a shared one.
struct proces {
  pid_t pid = -1;
  std::chrono::steady_clock::time_point zacatek, konec;
  fs::path out, err;
  int st = 0;
  bool bezi = false;
  beh b;
};

// Starts the runner on a script in `slozka`, its output and error into files; a pid of -1
// and the reason in its error when it cannot.
proces zacni(const volby& o, const fs::path& slozka, const fs::path& skriptu, const fs::path& out, const fs::path& err);

// Waits for the runs, each within the real-time bound from its own start; with `do_kdy` no
// longer than until then.
void pockej(const volby& o, std::vector<proces*> procesy,
            std::optional<std::chrono::steady_clock::time_point> do_kdy = std::nullopt);

// One run from its start to its end, or to the real-time bound.
beh spust(const volby& o, const fs::path& slozka, const fs::path& skriptu, const fs::path& out, const fs::path& err);

struct otisk {  // what tells that a file stayed as it was
  bool je = false;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
};

// The file's print as it stands now; `je` false when there is none.
otisk otiskni(const fs::path& p);

}  // namespace soak
