// SPDX-License-Identifier: MIT
// Window back end: the text console, the terminal the game was started from (the driver's text_getch and clear_text_screen).
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/cp852.h"
#include "platform/driver/driver.h"
#include "services.h"

namespace pastolovina {

namespace {

// A key's bytes as the terminal sends them; one read takes a whole key.
constexpr int KEY_BYTES = 16;
// How long the rest of an escape sequence or a character may lag its first byte.
constexpr cc_t SEQUENCE_WAIT_DS = 1;

struct sequence {
  const char* bytes;  // after the escape byte
  int scan;
};

// Cursor and function keys as terminals send them, with their PC scan codes.
constexpr sequence sequences[] = {
    {"[A", 72},   {"[B", 80},   {"[C", 77},   {"[D", 75},   {"[H", 71},   {"[F", 79},   {"OH", 71},   {"OF", 79},
    {"[1~", 71},  {"[4~", 79},  {"[7~", 71},  {"[8~", 79},  {"[2~", 82},  {"[3~", 83},  {"[5~", 73},  {"[6~", 81},
    {"OP", 59},   {"OQ", 60},   {"OR", 61},   {"OS", 62},   {"[11~", 59}, {"[12~", 60}, {"[13~", 61}, {"[14~", 62},
    {"[15~", 63}, {"[17~", 64}, {"[18~", 65}, {"[19~", 66}, {"[20~", 67}, {"[21~", 68},
};

// The scan code still owed after a 0 from a cursor or function key.
int owed_scan = -1;

// Reads one key's bytes with the terminal raw and silent; signals stay on,
// so Ctrl+C interrupts the read and the close handler runs. Returns the
// count, 0 at the end of input, -1 when a signal interrupted it.
int read_key(unsigned char* buf) {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return 0;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_iflag &= static_cast<tcflag_t>(~ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  ssize_t n = read(STDIN_FILENO, buf, 1);
  const int error = errno;
  if (n == 1 && (buf[0] == 27 || buf[0] >= 0xC0)) {
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = SEQUENCE_WAIT_DS;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    const ssize_t rest = read(STDIN_FILENO, buf + 1, KEY_BYTES - 1);
    if (rest > 0) n += rest;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  if (n < 0) return error == EINTR ? -1 : 0;
  return static_cast<int>(n);
}

// The code of one key: >= 0 a code, -2 "0 then owed_scan", -1 nothing to give.
int decode_key(const unsigned char* buf, int n) {
  const unsigned char first = buf[0];
  if (first == 27 && n > 1) {
    for (const sequence& s : sequences) {
      if (static_cast<int>(std::strlen(s.bytes)) == n - 1 && std::memcmp(s.bytes, buf + 1, n - 1) == 0) {
        owed_scan = s.scan;
        return -2;
      }
    }
    return 27;  // Alt with a key, or a sequence of no interest: taken as Escape
  }
  if (first == '\r' || first == '\n') return 13;
  if (first == 127 || first == 8) return 8;
  if (first < 0x80) return first;
  const unsigned char* p = buf;
  char32_t c = 0;
  if (!sdl::decode_utf8(p, buf + n, c)) return -1;
  return platform::cp852_from_unicode(c);
}

int terminal_getch() {
  if (owed_scan >= 0) {
    const int scan = owed_scan;
    owed_scan = -1;
    return scan;
  }
  if (!isatty(STDIN_FILENO)) return 0;
  std::fflush(stdout);  // the prompt must be on the screen before the wait
  for (;;) {
    unsigned char buf[KEY_BYTES];
    const int n = read_key(buf);
    platform::run_close_if_requested();
    if (platform::close_ends_key_wait()) return 13;
    if (n < 0) continue;
    if (n == 0) return 0;
    const int code = decode_key(buf, n);
    if (code == -2) return 0;
    if (code >= 0) return code;
  }
}

}  // namespace

namespace driver {

int text_getch() { return terminal_getch(); }

void clear_text_screen() {
  sdl::text_screen_cleared();
  if (isatty(STDOUT_FILENO)) {
    std::fputs("\033[2J\033[H", stdout);
    std::fflush(stdout);
  }
}

}  // namespace driver

}  // namespace pastolovina
