// SPDX-License-Identifier: MIT
// The settings file last.cfg: the 138-byte image of the stored variables, and its layout.
#pragma once

#include <cstddef>

namespace pastolovina {

void load();  // read at start-up in text mode
void save();  // written by the exit routine

constexpr int DELKACFG = 138;  // bytes in last.cfg
constexpr int POCETPOLOZEK = 27;

// One field of the file: where it lies, how many bytes it has, and the
// variable it is the image of. A 2-byte field is a little-endian 16-bit
// number, a 30-byte field a whole name array.
struct polozka {
  int offset;
  int delka;
  void* promenna;
};
extern const polozka polozky[POCETPOLOZEK];

// Every stored variable back to its built-in value, the name bytes after the
// terminator included (they are zero).
void vychozinastaveni();
// Takes the fields that lie wholly within the first delka bytes (a field the
// end cuts keeps its value, bytes after the layout are ignored), then mends
// the values the program cannot run with (opravhodnoty).
void rozbal(const unsigned char* data, std::size_t delka);
// A board outside 1..40 x 1..25 with 1..cells-1 mines goes back to the
// built-in 10 x 10 with 30 mines; a name with no terminator gets one at
// byte 29. Colours and times are left as they are.
void opravhodnoty();
// The file image of the stored variables.
void zabal(unsigned char data[DELKACFG]);
}  // namespace pastolovina
