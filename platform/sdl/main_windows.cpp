// SPDX-License-Identifier: MIT
// pastolovina.exe: the game in a window on Windows; started from a console it writes its text screens there,
// and the console's Ctrl+C, Ctrl+Break or close end it the orderly way, as a closed window does.
#include <fcntl.h>
#include <windows.h>

#include <SDL_main.h>
#undef main  // SDL's WinMain calls SDL_main; the program's own main keeps its name

#include <cstdio>
#include <cstdlib>

#include "command_line.h"
#include "platform/backend.h"
#include "platform/driver/driver.h"
#include "platform/sdl/services.h"

namespace {

// How long a closing console's handler keeps the process alive for the
// orderly exit; Windows ends it a few seconds after the close all the same.
constexpr DWORD CLOSE_GRACE_MS = 10'000;

BOOL WINAPI on_console_event(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      pastolovina::platform::request_close();
      pastolovina::sdl::wake_from_signal();
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The process ends when this returns: the exit routine saves meanwhile
      // and ends the process itself.
      pastolovina::platform::request_close();
      pastolovina::sdl::wake_from_signal();
      Sleep(CLOSE_GRACE_MS);
      return TRUE;
    default:
      return FALSE;
  }
}

bool given(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE;
}

// The program is a window program, so Explorer and the Start menu open no
// console for it. Started from a console (cmd.exe, PowerShell), it takes
// that one for its text screens, --help and --version; standard handles the
// parent redirected to a file or a pipe stay where they go.
void take_parent_console() {
  const bool out = given(STD_OUTPUT_HANDLE), err = given(STD_ERROR_HANDLE), in = given(STD_INPUT_HANDLE);
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
  if (!in) std::freopen("CONIN$", "r", stdin);
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

}  // namespace

extern "C" int SDL_main(int argc, char** argv) {
  // Files opened by POSIX names (the screenshot, the kept window state) hold
  // exactly their bytes, as on POSIX.
  _fmode = _O_BINARY;
  take_parent_console();
  if (const int status = pastolovina::sdl::start(argc, argv); status >= 0) return status;
  pastolovina::driver::run();
}
