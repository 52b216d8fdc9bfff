// SPDX-License-Identifier: MIT
// Window back end: the screenshot key writes the picture as pastolovina-YYYYMMDD-HHMMSS.png beside last.cfg.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/picture/png_picture.h"
#include "services.h"

namespace pastolovina::sdl {

namespace {

// Screenshots taken within one second get -2, -3, ... after the time.
constexpr int MAX_SUFFIX = 999;

std::string stamp(std::time_t t) {
  std::tm local{};
  if (!localtime_r(&t, &local)) return "unknown-time";
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// Creates the first free name; an existing file, whatever it is, is never
// opened, so nothing is overwritten and no link is followed.
int create_free(const std::string& base, std::string& name, int& error) {
  for (int n = 1; n <= MAX_SUFFIX; ++n) {
    name = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    error = errno;
    if (error != EEXIST) return -1;
  }
  return -1;
}

// The picture's whole path, for the title: the folder is wherever last.cfg
// is kept, which a player started from the desktop may not know.
std::string where(const std::string& name) {
  std::error_code e;
  const std::filesystem::path folder = std::filesystem::current_path(e);
  if (e) return name;
  std::string path = (folder / name).string();
  for (char& c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return path;
}

}  // namespace

void take_screenshot() {
  std::string name;
  int error = 0;
  // last.cfg lives in the current folder, so the pictures do too.
  const int fd = create_free("pastolovina-" + stamp(std::time(nullptr)), name, error);
  if (fd < 0) {
    std::fprintf(stderr, "pastolovina: cannot write a screenshot %s: %s\n", name.c_str(), std::strerror(error));
    title_note(std::string("no screenshot: ") + std::strerror(error));
    return;
  }
  std::FILE* f = fdopen(fd, "wb");
  bool written = f && platform::write_picture_png(f);
  error = errno;
  if (f) {
    written = std::fclose(f) == 0 && written;
    if (!written) error = errno;
  } else {
    close(fd);
  }
  if (!written) {
    unlink(name.c_str());
    std::fprintf(stderr, "pastolovina: cannot write the screenshot %s: %s\n", name.c_str(), std::strerror(error));
    title_note(std::string("no screenshot: ") + std::strerror(error));
    return;
  }
  std::fprintf(stderr, "pastolovina: screenshot %s\n", name.c_str());
  title_note("screenshot " + where(name));
}

}  // namespace pastolovina::sdl
