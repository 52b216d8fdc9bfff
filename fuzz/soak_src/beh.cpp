// SPDX-License-Identifier: MIT
// The runs of the soak: the runner forked in a folder with the sanitizers' options, and its end collected.

#include "beh.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

// Forks the runner on a script, waits for it and gathers its exit status, signal, running time and
// output. Everything known about one run travels in its proces: zacni fills in the pid and start
// time, and pockej fills in the end and the result. One call of pockej can serve several runs, and
// spust joins both steps for a single one. The file helpers beside them write a start file, read
// results back and note what a file looked like before a run.
extern char** environ;

namespace soak {

std::string cti(const fs::path& p, std::uint64_t nejvic) {
  std::ifstream in(p, std::ios::binary);
  std::string s;
  char buf[65536];
  while (s.size() < nejvic) {
    in.read(buf, static_cast<std::streamsize>(std::min<std::uint64_t>(sizeof buf, nejvic - s.size())));
    // A short read at the end of the file also sets the stream's fail state, so the next read gets
    // nothing and the loop ends here, as it does at once for a file that did not open.
    if (in.gcount() <= 0) break;
    s.append(buf, static_cast<size_t>(in.gcount()));
  }
  return s;
}

bool zapis(const fs::path& p, const std::string& data, std::uint64_t velikost) {
  const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
  ok = ok && ftruncate(fd, static_cast<off_t>(velikost)) == 0;
  // The close comes first in the condition, so the descriptor is released even after a failed
  // write.
  return close(fd) == 0 && ok;
}

namespace {

std::vector<std::string> prostredi() {
  std::vector<std::string> e;
  for (char** p = environ; *p != nullptr; ++p)
    if (std::strncmp(*p, "ASAN_OPTIONS=", 13) != 0 && std::strncmp(*p, "UBSAN_OPTIONS=", 14) != 0) e.push_back(*p);
  e.push_back(
      "ASAN_OPTIONS=exitcode=97:abort_on_error=0:detect_leaks=1:strict_string_checks=1:"
      "detect_stack_use_after_return=1:check_initialization_order=1");
  e.push_back("UBSAN_OPTIONS=exitcode=97:print_stacktrace=1:halt_on_error=1");
  return e;
}

}  // namespace

proces zacni(const volby& o, const fs::path& slozka, const fs::path& skriptu, const fs::path& out,
             const fs::path& err) {
  proces p;
  p.out = out, p.err = err;
  // Strings and pointers are built before the fork, because in a child of a threaded process an
  // allocation could wait on a lock nobody will release. The pointers lead into env, which must
  // stay unchanged until the exec.
  const std::vector<std::string> env = prostredi();
  std::vector<char*> envp;
  for (const std::string& s : env) envp.push_back(const_cast<char*>(s.c_str()));
  envp.push_back(nullptr);
  std::string runner = o.runner, cesta = skriptu.string();
  char* argv[] = {runner.data(), cesta.data(), nullptr};
  p.zacatek = std::chrono::steady_clock::now();
  p.pid = fork();
  if (p.pid == 0) {
    // A group of its own keeps a Ctrl-C at the terminal for the soak, which then lets the
    // runs end; the runner dies with the soak's thread that started it.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Opened before the chdir, so relative output paths start from the soak's own folder; the
    // runner and script paths are used after it and would start from slozka.
    const int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fi = open("/dev/null", O_RDONLY);
    if (fo < 0 || fe < 0 || fi < 0 || chdir(slozka.c_str()) != 0) _exit(126);
    dup2(fi, 0), dup2(fo, 1), dup2(fe, 2);
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  if (p.pid < 0) {
    p.b.err = std::string("fork: ") + std::strerror(errno);
    return p;
  }
  p.bezi = true;
  return p;
}

// Waits for the runs, each within the real-time bound from its own start; with `do_kdy` no
// longer than until then.
void pockej(const volby& o, std::vector<proces*> procesy, std::optional<std::chrono::steady_clock::time_point> do_kdy) {
  int spanek = 200;
  for (;;) {
    bool nekdo = false;
    for (proces* p : procesy) {
      if (!p->bezi) continue;
      // Zero comes back while the child still runs. Past the limit it is killed and then reaped by
      // a blocking wait, so no zombie stays.
      if (waitpid(p->pid, &p->st, WNOHANG) == p->pid) {
        p->bezi = false;
      } else if (std::chrono::duration<double>(std::chrono::steady_clock::now() - p->zacatek).count() > o.limit) {
        kill(p->pid, SIGKILL);
        waitpid(p->pid, &p->st, 0);
        p->bezi = false;
        p->b.limit = true;
      }
      if (!p->bezi) {
        p->konec = std::chrono::steady_clock::now();
        p->b.sekundy = std::chrono::duration<double>(p->konec - p->zacatek).count();
        if (!p->b.limit) {
          if (WIFEXITED(p->st)) p->b.status = WEXITSTATUS(p->st);
          if (WIFSIGNALED(p->st)) p->b.signal = WTERMSIG(p->st);
        }
        p->b.out = cti(p->out);
        p->b.err = cti(p->err);
      }
      nekdo = nekdo || p->bezi;
    }
    const auto ted = std::chrono::steady_clock::now();
    if (!nekdo || (do_kdy && ted >= *do_kdy)) return;
    // The sleep in microseconds doubles from 200 up to 5000, but is cut to what is left before
    // do_kdy: with 300 left and 800 due, it sleeps 300. Runs unfinished then keep bezi, and a
    // later call goes on with them.
    const long zbyva = do_kdy ? std::chrono::duration_cast<std::chrono::microseconds>(*do_kdy - ted).count() : spanek;
    usleep(static_cast<useconds_t>(std::min<long>(spanek, zbyva)));
    spanek = std::min(spanek * 2, 5000);
  }
}

beh spust(const volby& o, const fs::path& slozka, const fs::path& skriptu, const fs::path& out, const fs::path& err) {
  proces p = zacni(o, slozka, skriptu, out, err);
  if (p.pid < 0) return p.b;
  pockej(o, {&p});
  return p.b;
}

otisk otiskni(const fs::path& p) {
  otisk o;
  struct stat st {};
  // A symbolic link is described itself, not its target.
  if (lstat(p.c_str(), &st) != 0) return o;
  o.je = true, o.ino = st.st_ino, o.size = st.st_size, o.mtime = st.st_mtim;
  return o;
}

}  // namespace soak
