// SPDX-License-Identifier: MIT
// The settings file last.cfg: the 138-byte image of the stored variables, and its layout.
#pragma once

#include <cstddef>

#include "platform/files.h"

namespace pastolovina {

void load();       // read at start-up in text mode
void save();       // saved by the exit routine, with its texts
void ulozzmeny();  // saved the moment a change becomes final, when there is one, without a word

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

// A save puts this copy's own changes onto what the file holds at that
// moment, so that two copies playing at once never undo each other's:
// against what this copy last loaded or saved, a field it did not change
// takes the file's value, a field it changed keeps its own, and a record
// (a name with its time) that both changed keeps the lower time, the file's
// on a tie; a reset's record gives way to any record set. The board's width,
// height and mines are one field. A file that is missing or shorter than the layout has nothing to
// merge. The result is mended as a loaded file is. data holds this copy's
// image on entry and the merged one on return; the settings are unchanged.
void sluc(const unsigned char* ted, std::size_t delka, unsigned char data[DELKACFG]);
// Another copy's save, heard of (the page's other tabs): the settings take
// its changes with this copy's own unsaved ones kept on top, as a save would
// write them, and what it stored becomes what this copy last saw. Nothing is
// written. A file shorter than the layout is not taken.
void prevezmi(const unsigned char* ted, std::size_t delka);
// The merged save: on success the settings become what was written, other
// copies' changes included. False, with the settings unchanged, on failure.
// A silent save waits briefly for another copy's, the exit's patiently.
bool uloz(platform::lock_wait cekani = platform::lock_wait::brief);
}  // namespace pastolovina
