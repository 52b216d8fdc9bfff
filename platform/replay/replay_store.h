// SPDX-License-Identifier: MIT
// Where the replays are kept: the folder replays/ beside last.cfg, the newest 200 and the
// latest best time of each category. Called by the recorder when a game ends.
#pragma once

#include <string>

#include "platform/replay/replay.h"

namespace pastolovina::platform {

// The folder, relative to the folder of last.cfg (the current folder on every back end).
constexpr const char* REPLAY_FOLDER = "replays";
constexpr int REPLAYS_KEPT = 200;

// Writes the replay as a new file of the folder (made on first use) and
// removes the oldest beyond the ones kept. False, with the reason, when the
// replay could not be written; removals that fail are left for next time.
bool keep_replay(const replay& r, std::string& error);
// The file name a replay is given: its set-up's date and time (the 32-bit
// calendar second read as unsigned, so right until 2106), its result, and
// "-best" with the category when it set a best time.
std::string replay_file_name(const replay& r, int attempt);
// Whether a name is one replay_file_name gives: only those are ever removed
// from the folder (and the page takes only those from the browser's storage).
bool is_replay_file_name(const std::string& name);

}  // namespace pastolovina::platform
