// SPDX-License-Identifier: MIT
// pastolovina-headless: the whole program on a scripted screen, mouse and clock in the current
// directory (SCRIPT, --record SCRIPT), or one recorded game played again (--replay FILE).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/aplikace.h"
#include "headless.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/recorder.h"
#include "platform/replay.h"
#include "platform/replay_commands.h"

namespace {

constexpr const char* USAGE =
    "usage: pastolovina-headless [--record] SCRIPT\n"
    "       pastolovina-headless --replay FILE [--shot OUT.png] [--apng OUT.png]\n";

constexpr const char* HELP =
    "Usage: pastolovina-headless [--record] SCRIPT\n"
    "       pastolovina-headless --replay FILE [--shot OUT.png] [--apng OUT.png]\n"
    "       pastolovina-headless --help\n"
    "\n"
    "Pastolovina, the whole program from start-up to exit in the current folder, with\n"
    "the screen, mouse, keys and clocks taken from a script instead of a window.\n"
    "\n"
    "  SCRIPT         one line a step: move X Y, press B, release B (left, right or\n"
    "                 middle), key C..., type TEXT, wait MS, shot FILE.png, close;\n"
    "                 nomouse, nofont and time S before the first of them\n"
    "  --record       keep each game as a replay in the folder replays, as the\n"
    "                 window does\n"
    "  --replay FILE  play a recorded game again, as fast as it goes\n"
    "  --shot OUT.png the picture as the end dialog waits for its choice\n"
    "  --apng OUT.png the whole game as an animated PNG\n"
    "  --help         print this help and end\n"
    "\n"
    "A script that ends before the program does ends the run with status 3; a faulty\n"
    "line, or a replay that is damaged or does not play as recorded, with status 2.\n"
    "docs/headless.md describes the script language.\n";

// Status 2 means the script could not be read or parsed and the program never started; after those
// checks the status is whatever pastolovina::main returns.
int run_script(const char* path, bool record) {
  // Binary mode passes the bytes on untranslated, so on Windows a CR LF pair reaches load_script
  // as two characters.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "pastolovina-headless: cannot read %s\n", path);
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!pastolovina::headless::load_script(text.str(), error)) {
    std::fprintf(stderr, "pastolovina-headless: %s: %s\n", path, error.c_str());
    return 2;
  }
  pastolovina::platform::recorder::record_games(record);
  pastolovina::headless::prepare_process();
  return pastolovina::main();
}

// The choices of --replay, null where an option was not given. They are kept at file scope because
// end_picture takes no arguments and refuse is given only the reason.
struct replay_run {
  const char* file = nullptr;
  const char* shot = nullptr;
  const char* apng = nullptr;
  bool shot_written = false;
};
replay_run run;

// Ends the process on the spot, even from a callback inside the running game, where no status
// could be returned to main. _Exit runs no destructors or atexit handlers and need not flush
// stdio, so stdout is flushed by hand first.
[[noreturn]] void refuse(const std::string& why) {
  std::fprintf(stderr, "pastolovina-headless: %s: %s\n", run.file, why.c_str());
  std::fflush(stdout);
  std::_Exit(2);
}

// Only the first call writes the shot, so a later one cannot replace it; end_picture_reached is
// told every time.
void end_picture() {
  if (run.shot && !run.shot_written) {
    if (!pastolovina::headless::write_png(run.shot)) refuse(std::string("cannot write ") + run.shot);
    run.shot_written = true;
  }
  pastolovina::headless::end_picture_reached();
}

// The callbacks, the replay and the film are set up before prehraj, because the whole game runs
// inside that call.
int run_replay() {
  using namespace pastolovina::platform;
  static replay r;
  std::string error;
  if (!load_replay_file(run.file, r, error)) {
    std::fprintf(stderr, "pastolovina-headless: %s\n", error.c_str());
    return 2;
  }
  keep_files_unchanged();
  recorder::on_replay_mismatch([](const std::string& why) { refuse("does not replay as recorded: " + why); });
  recorder::on_end_picture(end_picture);
  recorder::replay_game(r);
  if (run.apng) pastolovina::headless::film_replay(r);
  pastolovina::prehraj(r.settings, static_cast<std::int16_t>(r.shown_time));
  // A mismatch met during play ends the run in the callback above; this check catches a game that
  // returned with its recording not played to the end.
  if (!recorder::replay_finished()) refuse("does not replay as recorded: it ends before its end dialog's choice");
  // The film is written only once the replay has been accepted, so a refused one leaves no new
  // APNG. The shot is different: it is written during play and can remain after a refusal.
  if (run.apng && !pastolovina::headless::write_film(run.apng)) refuse(std::string("cannot write ") + run.apng);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(HELP, stdout);
    // Flushing before the check makes a failed write, such as to a full disk, show up as status 1
    // instead of being lost at exit.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (argc >= 3 && std::strcmp(argv[1], "--replay") == 0) {
    run.file = argv[2];
    // Options come in pairs from index 3. With argc 5 the one pair is 3 and 4; with argc 4 the
    // option at 3 has no value, so the usage is printed and the comma expression returns 2. A
    // repeated option keeps its last value.
    for (int i = 3; i < argc; i += 2) {
      if (i + 1 >= argc) return std::fputs(USAGE, stderr), 2;
      if (std::strcmp(argv[i], "--shot") == 0)
        run.shot = argv[i + 1];
      else if (std::strcmp(argv[i], "--apng") == 0)
        run.apng = argv[i + 1];
      else
        return std::fputs(USAGE, stderr), 2;
    }
    return run_replay();
  }
  if (argc == 3 && std::strcmp(argv[1], "--record") == 0) return run_script(argv[2], true);
  if (argc != 2) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  return run_script(argv[1], false);
}
