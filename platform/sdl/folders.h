// SPDX-License-Identifier: MIT
// The player's own folders of the window back end: where the data and the settings of the port go.
#pragma once

#include <string>

namespace pastolovina::sdl {

// Called by the command line (the data folder of --user-folder) and by the
// kept window state (the configuration folder): $variable when it holds an
// absolute path (a relative one is not valid and is ignored), otherwise the
// home folder followed by /fallback; "" when there is no home to go by.
std::string base_folder(const char* variable, const char* fallback);
// Makes every missing folder of the absolute path dir, each private to the
// player (0700) as the base directory rules ask. True when dir is a folder
// at the end; false, with errno of the step that failed, otherwise.
bool make_folders(const std::string& dir);

}  // namespace pastolovina::sdl
