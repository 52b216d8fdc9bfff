// SPDX-License-Identifier: MIT
// Test helpers: run the headless program on a script in a fresh folder, write its script lines and read its screenshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace testy {

struct beh {
  int status;       // exit status of pastolovina-headless
  std::string out;  // standard output
  std::string err;  // standard error
  std::string dir;  // the folder it ran in (screenshots and last.cfg are there)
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

// Script lines: the pointer moved to (x, y); a click there, the button pressed and released.
std::string mys(int x, int y);
std::string klik(int x, int y, const char* tlacitko = "left");

// Menus whose entries light up under the pointer: a point and the entry
// (from 1) lit while the pointer rests there, 0 for none.
struct najeti {
  int x, y, svitici;
};
// Script lines that move the pointer to each point in turn, with the screenshot n.png at the n-th (from 0).
std::string najezdy(const std::vector<najeti>& body);
// Checks each of those screenshots of the run: the entries' underline
// colours, as podtrzeni reads them, are the passive ones (zadne) but for
// the lit entry's, which is white.
void svitipouze(const beh& b, const std::vector<najeti>& body, std::vector<int> (*podtrzeni)(const snimek&),
                const std::vector<int>& zadne);

// Whether the screenshot's rectangle equals the same rectangle of the picture
// drawn in this process; a failure counts the differing pixels and names the first few.
::testing::AssertionResult shoda(const snimek& s, int x1 = 0, int y1 = 0, int x2 = 639, int y2 = 479);
// A bevelled rectangle in the built-in colours, by its two corner pixels:
// raised, light grey at the top left and black at the bottom right; pressed, the other way round.
bool zvednute(const snimek& s, int x1, int y1, int x2, int y2);
bool zamacknute(const snimek& s, int x1, int y1, int x2, int y2);

// The 138 bytes of last.cfg that the stored variables make now.
std::string obrazcfg();

// In a child just forked to run the game: enters dir (ending the child with
// 126 when it cannot), takes standard input from /dev/null and writes
// standard output and error into the files out and err.
void presmeruj(const std::string& dir, const std::string& out, const std::string& err);

// Standard output of a shell command, without its last newline.
std::string vystup(const std::string& cmd);
// The exit status of a child process, -2 when a signal ended it, or -1 when it
// still runs after the given seconds (it is then killed).
int dockej(int pid, int sekundy);

std::string soubor(const std::string& path);                    // whole file, binary
std::set<std::string> soubory(const std::string& dir);          // names in a folder but the runner's own files
void zapis(const std::string& path, const std::string& bytes);  // write whole file

}  // namespace testy
