// SPDX-License-Identifier: MIT
// The window build's command line: --help, --version, --user-folder, --stats, the replays' commands, and the checks made before the program runs.
#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "folders.h"
#include "identity.h"
#include "platform/files.h"
#include "platform/replay/games_log.h"
#include "platform/replay/replay_commands.h"
#include "platform/replay/replay_link.h"
#include "replay_window.h"

namespace pastolovina::sdl {

namespace {

// Turns the argument list into one of two outcomes: an exit status to end with, or -1 to let the
// game run. One pass over the arguments runs the replay file commands on the spot and only notes
// the other options. After the pass the notes are acted on in a fixed order: help, version,
// statistics, then the display check, the replay and the user folder. The helpers keep the same
// convention, 0 or more for a status and -1 for going on, so their results can be passed straight
// up.
constexpr int BAD_ARGUMENT = 2;
// Also the status for output that cannot be written and for a user folder that is missing or
// cannot be entered.
constexpr int CANNOT_START = 1;

// A printf format, not plain text: its single %s takes DATA_FOLDER_HELP, and a literal percent
// sign added here would have to be doubled.
constexpr const char* HELP =
    "Usage: pastolovina [--user-folder]\n"
    "       pastolovina [--user-folder] --replay FILE\n"
    "       pastolovina --replay-info FILE | --export-rawvf FILE\n"
    "       pastolovina --replay-link FILE [BASE-URL]\n"
    "       pastolovina [--user-folder] --stats\n"
    "       pastolovina --help | --version\n"
    "\n"
    "Pastolovina, a mine-finding puzzle played with the mouse: a port of a Czech DOS\n"
    "game from 1999, in a window.\n"
    "\n"
    "  --user-folder  keep last.cfg in %s\n"
    "  --replay FILE  play a recorded game again in the window: Space pauses,\n"
    "                 + and - change the speed, Right steps to the next click,\n"
    "                 Esc ends it; nothing is saved\n"
    "  --replay-info FILE\n"
    "                 print the game's board, result, time, 3BV, 3BV/s and clicks\n"
    "  --export-rawvf FILE\n"
    "                 print the game in the RAWVF text of minesweeper video tools\n"
    "  --replay-link FILE [BASE-URL]\n"
    "                 print a link to the page at BASE-URL (http://localhost:8000/\n"
    "                 without one) that plays the game in a browser\n"
    "  --stats        print the games, wins, best times, 3BV/s and win streaks of\n"
    "                 each board, of the last 30 days and of all time, from the\n"
    "                 games.log kept beside last.cfg\n"
    "  --help         print this help and end\n"
    "  --version      print the version and end\n"
    "\n"
    "Without --user-folder the settings and best times are kept in last.cfg in the\n"
    "current folder, as the original did. Every game is kept as a replay in the\n"
    "folder replays beside it: the newest 200, and each category's latest best time.\n"
    "\n"
    "In a game the left button uncovers a cell (on a flag it does nothing) and the\n"
    "right button flags a covered cell. A right click on a flag takes it away and\n"
    "leaves a blue \"?\", an ordinary covered cell that the next right click flags\n"
    "again.\n"
    "\n"
    "Without a mouse (outside the name entry): the arrow keys move the pointer to the\n"
    "next cell or button, Shift+arrow by 8 pixels; Space is the left button, Ctrl the\n"
    "right one. A gamepad: the d-pad as the arrows, the left stick moves the pointer,\n"
    "A is the left button, B or X the right one.\n"
    "\n"
    "In the window: Alt+Enter, Alt+keypad Enter or F11 toggles full screen; F12 or\n"
    "PrintScreen saves the picture as a PNG beside last.cfg, and the title says\n"
    "where; a replay file dropped on the window plays in a window of its own;\n"
    "closing the window ends the game as the menu's \"Konec\" does, keeping the\n"
    "settings.\n";

using platform::printable;

// Prints to standard output; a text that could not be written is a failure.
int say(const char* text) {
  // The result is not looked at here, because a failed write sets the stream's error flag, which
  // ferror reads below.
  std::fputs(text, stdout);
  // Output may sit in the buffer until flushed, so without the flush a full disk would go
  // unnoticed and 0 be returned.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "pastolovina: cannot write to standard output: %s\n", std::strerror(errno));
    return CANNOT_START;
  }
  return 0;
}

// Returns -1 once the folder is entered, otherwise the exit status, with the message already
// written.
int enter_user_folder() {
  const std::string folder = data_folder();
  if (folder.empty()) {
    std::fprintf(stderr, "pastolovina: no home folder to keep last.cfg in (HOME is not set)\n");
    return CANNOT_START;
  }
  if (!enter_folder(folder)) {
    // Copied at once, since the calls that build and print the message may change errno.
    const int error = errno;
    std::fprintf(stderr, "pastolovina: cannot use the folder %s: %s\n", printable(folder.c_str()).c_str(),
                 std::strerror(error));
    return CANNOT_START;
  }
  return -1;
}

}  // namespace

// Arguments are read left to right, and a replay file command returns from inside the loop: with
// "--help --replay-info F" the information is printed and the help is not.
int start(int argc, char** argv) {
  bool help = false, version = false, user_folder = false, stats = false;
  const char* replay = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool takes_file = a == "--replay" || a == "--replay-info" || a == "--export-rawvf" || a == "--replay-link";
    // Makes argv[i + 1] valid for all four options below. Only its presence is checked, so
    // "--replay --stats" takes "--stats" as the file name.
    if (takes_file && i + 1 >= argc) {
      std::fprintf(stderr, "pastolovina: %s needs a file; try --help\n", a.c_str());
      return BAD_ARGUMENT;
    }
    if (a == "--replay-info") return platform::replay_info_command("pastolovina", argv[i + 1]);
    if (a == "--export-rawvf") return platform::export_rawvf_command("pastolovina", argv[i + 1]);
    if (a == "--replay-link") {
      // With the option at i = 1, a file and an address make argc 4, and 4 < 4 lets them pass; one
      // more word makes argc 5 and is refused.
      if (i + 3 < argc) {
        std::fprintf(stderr, "pastolovina: --replay-link takes a file and an address; try --help\n");
        return BAD_ARGUMENT;
      }
      return platform::replay_link_command("pastolovina", argv[i + 1], i + 2 < argc ? argv[i + 2] : nullptr);
    }
    // The increment steps over the file name, which would otherwise be read as an option next time
    // round. If the option is repeated, the last file wins.
    if (a == "--replay")
      replay = argv[++i];
    else if (a == "--help")
      help = true;
    else if (a == "--version")
      version = true;
    else if (a == "--user-folder")
      user_folder = true;
    else if (a == "--stats")
      stats = true;
    else {
      std::fprintf(stderr, "pastolovina: unknown argument '%s'; try --help\n", printable(argv[i]).c_str());
      return BAD_ARGUMENT;
    }
  }
  // Tested only after the whole loop, so an unknown argument is refused even when it follows
  // --help.
  if (help) {
    char text[4096];
    // Cuts the text at the size of the buffer, so a longer HELP needs a larger one.
    std::snprintf(text, sizeof text, HELP, DATA_FOLDER_HELP);
    return say(text);
  }
  // The temporary string lives until say has returned, which keeps the pointer from c_str valid.
  if (version) return say((std::string("pastolovina ") + VERSION + "\n").c_str());
  // Answered ahead of the display check, so the statistics can be printed without a display.
  if (stats) {
    // The log beside last.cfg, wherever --user-folder keeps it.
    if (user_folder)
      if (const int status = enter_user_folder(); status >= 0) return status;
    return platform::stats_command("pastolovina", static_cast<std::int64_t>(std::time(nullptr)));
  }

  // Before the program runs, which may wait for a key at the terminal when
  // last.cfg is missing: without a display it must end at once.
  std::string reason;
  // Comes before the user folder is entered, so a start without a display ends with that folder
  // untouched.
  if (!display_available(reason)) {
    std::fprintf(stderr, "pastolovina: cannot start graphics: %s\n", reason.c_str());
    return CANNOT_START;
  }
  // A silent save that fails is said at once: nothing in the window says it.
  platform::watch_save_failures([](const char* line) { std::fprintf(stderr, "%s\n", line); });
  // Has to stay ahead of enter_user_folder below, or a relative file name would be looked up from
  // the user folder.
  if (replay) {
    // A replay is a file of the current folder, or of wherever it was named from.
    if (const int status = prepare_replay(replay); status >= 0) return status;
  }
  // Either way -1 means run the game; a folder that fails gives its exit status instead.
  return user_folder ? enter_user_folder() : -1;
}

}  // namespace pastolovina::sdl
