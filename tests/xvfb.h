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

}  // namespace testy
