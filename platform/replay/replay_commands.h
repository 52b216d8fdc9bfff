// SPDX-License-Identifier: MIT
// The command-line services on replay files: loading one with a message that names what is
// wrong, --replay-info and --export-rawvf. Called by the window build's command line and the
// headless runner.
#pragma once

#include <string>

#include "platform/process/printable.h"
#include "platform/replay/replay.h"

namespace pastolovina::platform {

// Reads and checks a replay file. False with one line in error: the file's
// name (control bytes as \xNN) and what is wrong with it.
bool load_replay_file(const char* path, replay& r, std::string& error);
// Prints the replay's statistics (info) or its RAWVF text (rawvf) on
// standard output. Returns the exit status: 0, or 2 with the message on
// standard error after program (the command's name) when the file is
// refused, 1 when standard output cannot be written.
int replay_info_command(const char* program, const char* path);
int export_rawvf_command(const char* program, const char* path);

}  // namespace pastolovina::platform
