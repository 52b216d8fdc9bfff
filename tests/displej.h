// SPDX-License-Identifier: MIT
// Test helpers: whether an X display is there for the tests that need one.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testy {

// Empty when $DISPLAY names a display; otherwise the one-line reason why the test cannot run.
std::string bez_displeje();
// PASTOLOVINA_REQUIRE_DISPLAY=1: a missing display fails the test instead of skipping it.
bool displej_povinny();

}  // namespace testy

// In a test or its SetUp: skips it without a display (fails it when one is required).
#define TESTY_POTREBUJE_DISPLEJ()                          \
  do {                                                     \
    const std::string proc_ = testy::bez_displeje();       \
    if (!proc_.empty()) {                                  \
      if (testy::displej_povinny()) GTEST_FAIL() << proc_; \
      GTEST_SKIP() << proc_;                               \
    }                                                      \
  } while (0)
