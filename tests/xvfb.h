// SPDX-License-Identifier: MIT
// Test helper: a private Xvfb server for the window tests that need an X server of their own.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testy {

// Starts Xvfb with one screen of w x h pixels and the further arguments
// (such as "-extension MIT-SHM"); it tells its display number through
// -displayfd. Returns its process and sets display to ":N", or -1 when it
// did not start.
pid_t spustxvfb(std::string& display, int w, int h, const std::vector<std::string>& navic = {});

// A private Xvfb for as long as this lives: pid is -1 when it did not start.
struct xserver {
  std::string displej;  // ":N"
  pid_t pid = -1;
  xserver(int w, int h, const std::vector<std::string>& navic = {}) { pid = spustxvfb(displej, w, h, navic); }
  ~xserver() { zabij(); }
  xserver(const xserver&) = delete;
  xserver& operator=(const xserver&) = delete;
  // Ends the server now, as a lost display does.
  void zabij();
  // A shell command's output, run with this server as its display.
  std::string vystup(const std::string& cmd) const;
  // xdotool with these words on this server, its output thrown away.
  void xdotool(const std::string& args) const;
};

}  // namespace testy
