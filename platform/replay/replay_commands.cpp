// SPDX-License-Identifier: MIT
// Replay files on the command line: loading with a one-line refusal, the statistics and the RAWVF export.
#include "platform/replay/replay_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/replay/rawvf.h"
#include "platform/replay/replay_stats.h"

namespace pastolovina::platform {

namespace {

// Loads a replay file, turns it into text with the function passed in, and prints that text. The
// two commands at the end differ only in that function. A refused file ends with status 2 before
// anything is printed, and a failed write to standard output with 1.
int print_or_refuse(const char* program, const char* path, std::string (*text)(const replay&)) {
  static replay r;
  std::string error;
  if (!load_replay_file(path, r, error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 2;
  }
  const std::string out = text(r);
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace

// Puts the path in front of the reason; r is meaningful only when this returns true.
bool load_replay_file(const char* path, replay& r, std::string& error) {
  std::string data, why;
  // The size limit applies before parsing, so the reader never sees a larger text.
  if (!read_whole_file(path, data, REPLAY_MAX_BYTES, why)) {
    error = printable(path) + ": cannot read it: " + why;
    return false;
  }
  if (!read_replay(data.data(), data.size(), r, why)) {
    error = printable(path) + ": " + why;
    return false;
  }
  return true;
}

int replay_info_command(const char* program, const char* path) { return print_or_refuse(program, path, replay_info); }
int export_rawvf_command(const char* program, const char* path) {
  return print_or_refuse(program, path, export_rawvf);
}

}  // namespace pastolovina::platform
