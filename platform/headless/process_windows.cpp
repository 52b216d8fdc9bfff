// SPDX-License-Identifier: MIT
// The headless runner's process on Windows: the console's Ctrl+C, Ctrl+Break and close taken as a close, and
// standard output binary.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "headless.h"
#include "platform/backend.h"

namespace pastolovina::headless {

namespace {
// How long a closing console's handler keeps the process alive for the orderly exit.
constexpr DWORD CLOSE_GRACE_MS = 10'000;

BOOL WINAPI on_console_event(DWORD type) {
  platform::request_close();
  if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT) Sleep(CLOSE_GRACE_MS);
  return TRUE;
}
}  // namespace

void prepare_process() {
  SetConsoleCtrlHandler(on_console_event, TRUE);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace pastolovina::headless
