// SPDX-License-Identifier: MIT
// Test helpers: run the headless program on a script in a fresh folder and read its screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testy {

struct beh {
  int status;        // exit status of pastolovina-headless
  std::string out;   // standard output
  std::string err;   // standard error
  std::string dir;   // the folder it ran in (screenshots and last.cfg are there)
};

// A new empty folder under the system's temporary folder.
std::string novyadresar();
// Runs the script in dir (a fresh folder when empty).
beh spust(const std::string& script, std::string dir = "");
// Runs the script in a fresh folder holding an empty last.cfg, which opens
// silently with every built-in value, so the run starts straight at the menu.
beh spustcisty(const std::string& script);

// A screenshot as colour numbers 0..15, row by row (640 x 480); empty when unreadable.
struct snimek {
  std::vector<std::uint8_t> px;
  int at(int x, int y) const { return px.empty() ? -1 : px[y * 640 + x]; }
  bool ok() const { return px.size() == 640 * 480; }
};
snimek nacti(const std::string& png_path);

std::string soubor(const std::string& path);                     // whole file, binary
void zapis(const std::string& path, const std::string& bytes);  // write whole file

}  // namespace testy
