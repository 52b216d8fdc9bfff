// SPDX-License-Identifier: MIT
// Window back end on Windows: the text console, the console the game was started from (the driver's
// text_getch and clear_text_screen).
#include <windows.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/cp852.h"
#include "platform/driver/driver.h"
#include "services.h"

namespace pastolovina {

namespace {

// How often a key wait at the console looks for a close.
constexpr DWORD LOOK_MS = 50;

// The scan code still owed after a 0 from a cursor or function key.
int owed_scan = -1;

bool console_handle(DWORD which, HANDLE& h) {
  h = GetStdHandle(which);
  DWORD mode = 0;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

// The code of one key press: >= 0 a code, -2 "0 then owed_scan", -1 none
// (a key that gives no character, such as Shift).
int decode_key(const KEY_EVENT_RECORD& k) {
  const wchar_t c = k.uChar.UnicodeChar;
  if (c == L'\r' || c == L'\n') return 13;
  if (c != 0) return c < 0x80 ? static_cast<int>(c) : platform::cp852_from_unicode(static_cast<char32_t>(c));
  switch (k.wVirtualKeyCode) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL:
    case VK_LWIN: case VK_RWIN:
      return -1;
    default:
      // The console reports the PC's own scan codes for the cursor and function keys.
      owed_scan = k.wVirtualScanCode;
      return -2;
  }
}

int console_getch() {
  if (owed_scan >= 0) {
    const int scan = owed_scan;
    owed_scan = -1;
    return scan;
  }
  HANDLE in;
  if (!console_handle(STD_INPUT_HANDLE, in)) return 0;
  std::fflush(stdout);  // the prompt must be on the screen before the wait
  for (;;) {
    const DWORD woke = WaitForSingleObject(in, LOOK_MS);
    platform::run_close_if_requested();
    if (platform::close_ends_key_wait()) return 13;
    if (woke == WAIT_TIMEOUT) continue;
    INPUT_RECORD r;
    DWORD n = 0;
    if (woke != WAIT_OBJECT_0 || !ReadConsoleInputW(in, &r, 1, &n)) return 0;
    if (n != 1 || r.EventType != KEY_EVENT || !r.Event.KeyEvent.bKeyDown) continue;
    const int code = decode_key(r.Event.KeyEvent);
    if (code == -2) return 0;
    if (code >= 0) return code;
  }
}

void clear_console() {
  HANDLE out;
  if (!console_handle(STD_OUTPUT_HANDLE, out)) return;
  std::fflush(stdout);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(out, &info)) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(out, L' ', cells, {0, 0}, &done);
  FillConsoleOutputAttribute(out, info.wAttributes, cells, {0, 0}, &done);
  SetConsoleCursorPosition(out, {0, 0});
}

}  // namespace

namespace driver {

int text_getch() { return console_getch(); }

void clear_text_screen() {
  sdl::text_screen_cleared();
  clear_console();
}

}  // namespace driver

}  // namespace pastolovina
