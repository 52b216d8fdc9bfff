// SPDX-License-Identifier: MIT
// Window back end on POSIX: a second copy of the program started with arguments of its own, never through a shell.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "services.h"

extern char** environ;

namespace pastolovina::sdl {

namespace {
std::vector<pid_t> started;  // reaped as the next one starts
}

bool start_copy(const std::vector<std::string>& arguments, std::string& error) {
  for (auto it = started.begin(); it != started.end();)
    it = waitpid(*it, nullptr, WNOHANG) != 0 ? started.erase(it) : it + 1;
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string program;
  if (n > 0) {
    program.assign(self, static_cast<std::size_t>(n));
  } else if (char* base = SDL_GetBasePath()) {
    program = std::string(base) + "pastolovina";
    SDL_free(base);
  } else {
    error = "the program's own file is not known";
    return false;
  }
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int e = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (e != 0) {
    error = std::strerror(e);
    return false;
  }
  started.push_back(pid);
  return true;
}

}  // namespace pastolovina::sdl
