// SPDX-License-Identifier: MIT
// The player's own folders of the window back end: where the data and the settings of the port go.
#pragma once

#include <string>

namespace pastolovina::sdl {

// Called by the command line for --user-folder: the folder last.cfg is kept
// in then ($XDG_DATA_HOME/pastolovina, by default ~/.local/share/pastolovina;
// on Windows %APPDATA%\Pastolovina); "" when there is no home to go by.
std::string data_folder();
// Called by the kept window state: the folder of window.conf
// ($XDG_CONFIG_HOME/pastolovina, by default ~/.config/pastolovina; on Windows
// %APPDATA%\Pastolovina); "" when there is no home to go by.
std::string config_folder();
// How --help tells of data_folder(): where it is, and that it is made on first use.
extern const char* const DATA_FOLDER_HELP;
// Makes every missing folder of the absolute path dir, each private to the
// player (0700 on POSIX) as the base directory rules ask. True when dir is a
// folder at the end; false, with errno of the step that failed, otherwise.
bool make_folders(const std::string& dir);
// Called by the command line: makes the folder on first use and makes it the
// current folder; false, with errno, when either fails.
bool enter_folder(const std::string& dir);
// Called by the kept window state: puts the file from in the place of the
// file to in one step (rename(2); on Windows a move that replaces it);
// false, with errno, when it cannot.
bool replace_file(const std::string& from, const std::string& to);

}  // namespace pastolovina::sdl
