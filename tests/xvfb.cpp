// SPDX-License-Identifier: MIT
// Test helper: a private Xvfb server.
#include "xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "skript.h"

namespace testy {

// Runs Xvfb as a child that picks its own display number and writes it to a pipe; reading "7" and
// a line end gives ":7". A failed pipe, or end of file before any digit, gives -1.
pid_t spustxvfb(std::string& display, int w, int h, const std::vector<std::string>& navic) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1), dup2(null, 2);
    std::vector<const char*> args{"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp"};
    for (const std::string& a : navic) args.push_back(a.c_str());
    args.push_back(nullptr);
    execvp("Xvfb", const_cast<char* const*>(args.data()));
    _exit(127);
  }
  // Were this end left open, a child that died early would leave the read below waiting for ever.
  close(fds[1]);
  std::string n;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') n += c;
  close(fds[0]);
  display = ":" + n;
  return n.empty() ? -1 : pid;
}

void xserver::zabij() {
  // kill() with 0 or -1 would signal many processes, not one.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// Without testy:: the member would hide the free function.
std::string xserver::vystup(const std::string& cmd) const { return testy::vystup("DISPLAY=" + displej + " " + cmd); }

void xserver::xdotool(const std::string& args) const { vystup("xdotool " + args + " >/dev/null 2>&1"); }

}  // namespace testy
