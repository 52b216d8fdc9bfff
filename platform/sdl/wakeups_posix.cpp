// SPDX-License-Identifier: MIT
// Window back end on POSIX: the signals' wake-ups of a wait for events, through pipes.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "services.h"

namespace pastolovina::sdl {

namespace {

// A signal's wake-up: the handler may only write to a pipe, so a thread of
// its own reads the pipe and puts an event into SDL's queue, which ends a
// wait for events at once, with or without a timeout. The wait on X11 is the
// back end's own and watches a second pipe instead (see wait_for_display).
std::atomic<int> wake_pipe_in{-1};
std::atomic<int> poke_in{-1};
int poke_out = -1;
std::mutex queue_guard;
bool queue_up = false;  // SDL's event queue exists; guarded by queue_guard

void carry_wakeups(int out) {
  for (;;) {
    char byte = 0;
    const ssize_t n = read(out, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    std::lock_guard<std::mutex> lock(queue_guard);
    if (!queue_up) continue;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
}

// Once: the pipe and its thread, which takes none of the signals itself, so
// that they still interrupt what the program's own thread is doing.
void start_wakeups() {
  if (wake_pipe_in.load() >= 0) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  fcntl(fds[0], F_SETFL, 0);  // the reading end blocks
  sigset_t blocked, saved;
  sigemptyset(&blocked);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&blocked, sig);
  pthread_sigmask(SIG_BLOCK, &blocked, &saved);
  std::thread(carry_wakeups, fds[0]).detach();
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  wake_pipe_in.store(fds[1]);
  int poke[2];
  if (pipe2(poke, O_CLOEXEC | O_NONBLOCK) != 0) return;
  poke_out = poke[0];
  poke_in.store(poke[1]);
}

}  // namespace

void wake_from_signal() {
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a wake-up.
  for (const int in : {wake_pipe_in.load(), poke_in.load()}) {
    if (in < 0) continue;
    [[maybe_unused]] const ssize_t n = write(in, &byte, 1);
  }
  errno = saved;
}

void signal_wakeups(bool on) {
  if (on) start_wakeups();
  std::lock_guard<std::mutex> lock(queue_guard);
  queue_up = on;
}

int wait_for_display(int fd, int ms) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {poke_out, POLLIN, 0}};
  const int n = poll(fds, poke_out >= 0 ? 2 : 1, ms);
  if (n < 0) return errno == EINTR ? 1 : -1;
  if (n == 0) return 0;
  if (fds[1].revents != 0) {
    char bytes[64];
    while (read(poke_out, bytes, sizeof bytes) > 0) {}
    return -1;
  }
  return 1;
}

}  // namespace pastolovina::sdl
