// SPDX-License-Identifier: MIT
// How long a copy waits for the save lock another copy holds, the same in every build, and who hears of a save that failed.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "file_lock.h"
#include "platform/files.h"

namespace pastolovina::platform {

int lock_wait_ms[2] = {5000, 60000};

namespace {
constexpr std::chrono::milliseconds TRY_EVERY{10};
volatile std::sig_atomic_t stops = 0;
void (*save_failure_watcher)(const char*) = nullptr;

// The patient wait's limit: a test of the exit sets it from the environment.
int patient_limit_ms() {
  static const int from_environment = [] {
    const char* text = std::getenv("PASTOLOVINA_LOCK_WAIT_SECONDS");
    if (text == nullptr || *text == 0) return -1;
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    return *end == 0 && seconds >= 0 && seconds <= 3600 ? static_cast<int>(seconds * 1000) : -1;
  }();
  return from_environment >= 0 ? from_environment : lock_wait_ms[1];
}
}  // namespace

void lock_wait_stop() { stops = stops + 1; }

attempt wait_for_lock(lock_wait wait, const std::function<attempt()>& try_once) {
  const bool patient = wait == lock_wait::patient;
  const int limit = patient ? patient_limit_ms() : lock_wait_ms[0];
  const auto start = std::chrono::steady_clock::now();
  const std::sig_atomic_t stops_before = stops;
  bool said = false;
  for (;;) {
    const attempt a = try_once();
    if (a != attempt::busy) return a;
    const auto waited = std::chrono::steady_clock::now() - start;
    if (patient && stops != stops_before) {
      std::fputs("pastolovina: asked to stop while another copy of the game was saving; nothing was written\n", stderr);
      return attempt::busy;
    }
    if (waited >= std::chrono::milliseconds(limit)) {
      if (patient)
        std::fprintf(stderr,
                     "pastolovina: another copy of the game kept its save under way for %d s; nothing was written\n",
                     limit / 1000);
      return attempt::busy;
    }
    // The exit's text screen says "Saving ..."; what it waits for is said once, here.
    if (patient && !said) {
      std::fputs("pastolovina: another copy of the game is saving; waiting for it to finish ...\n", stderr);
      said = true;
    }
    std::this_thread::sleep_for(TRY_EVERY);
  }
}

void watch_save_failures(void (*told)(const char* line)) { save_failure_watcher = told; }

void tell_save_failure(lock_wait wait, const std::string& why) {
  if (wait != lock_wait::brief || save_failure_watcher == nullptr) return;
  const std::string line = "pastolovina: last.cfg not saved now (" + why + "); the changes are kept for the next save";
  save_failure_watcher(line.c_str());
}

}  // namespace pastolovina::platform
