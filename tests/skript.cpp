// SPDX-License-Identifier: MIT
// Test helpers: running pastolovina-headless and decoding its PNG screenshots.
#include "skript.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/graphics.h"
#include "records/soubor.h"

namespace testy {

std::string novyadresar() {
  // mkdtemp writes over the six X's in place, so the path is built in a string whose buffer it may
  // change.
  std::string tmpl = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + std::string("/pastolovina-XXXXXX");
  char* made = mkdtemp(tmpl.data());
  return made ? made : "";
}

// All trailing line ends go, so "abc\r\n\n" gives "abc". A command that could not be started gives
// an empty string, and the exit status is dropped.
std::string vystup(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

int dockej(int pid, int sekundy) {
  // The steady clock keeps the deadline where it is when the system time is changed.
  const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
  int status = 0;
  while (std::chrono::steady_clock::now() < konec) {
    // With WNOHANG the call returns 0 while the child runs, so status is read only once the pid
    // comes back: exit(3) gives 3, a crash -2.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  // The blocking wait reaps the killed child, so no zombie stays behind.
  waitpid(pid, &status, 0);
  return -1;
}

void presmeruj(const std::string& dir, const std::string& out, const std::string& err) {
  // _exit leaves the parent's exit handlers and copied stdio buffers alone, which exit would run
  // and flush in the child.
  if (chdir(dir.c_str()) != 0) _exit(126);
  const int in = open("/dev/null", O_RDONLY);
  // Opened after the chdir, so relative names land in dir.
  const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(in, 0), dup2(o, 1), dup2(e, 2);
}

// A missing file reads as an empty string, the same as an empty one.
std::string soubor(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::set<std::string> soubory(const std::string& dir) {
  std::set<std::string> jmena;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string j = e.path().filename();
    if (j != "script.txt" && j != "stdout.txt" && j != "stderr.txt") jmena.insert(j);
  }
  return jmena;
}

// The temporary stream closes at the end of the statement, so the bytes can be read back at once.
void zapis(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

beh spust(const std::string& script, std::string dir) {
  if (dir.empty()) dir = novyadresar();
  zapis(dir + "/script.txt", script);
  // The single quotes let dir hold spaces, but it must hold no single quote itself.
  std::string cmd = "cd '" + dir + "' && '" HEADLESS_BINARY "' script.txt > stdout.txt 2> stderr.txt";
  int rc = std::system(cmd.c_str());
  beh b{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, soubor(dir + "/stdout.txt"), soubor(dir + "/stderr.txt"), dir};
  return b;
}

beh spustcisty(const std::string& script) {
  std::string dir = novyadresar();
  zapis(dir + "/last.cfg", "");
  return spust(script, dir);
}

snimek nacti(const std::string& png_path) {
  snimek s;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, png_path.c_str())) return s;
  // The format is set before the buffer is sized, as PNG_IMAGE_SIZE depends on it: 640 x 480 at 3
  // bytes makes 921600.
  img.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr) || img.width != 640 || img.height != 480) return s;
  s.px.resize(640 * 480);
  for (size_t i = 0; i < s.px.size(); ++i) {
    // Packed as 0xRRGGBB to compare with the palette: bytes AA, 00, 55 become 0xAA0055.
    std::uint32_t c = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    int found = -1;
    for (int k = 0; k < 16; ++k)
      if (pastolovina::platform::vga_palette[k] == c) found = k;
    // One colour outside the palette rejects the whole picture, so a caller never gets a
    // half-decoded one.
    if (found < 0) return snimek{};
    s.px[i] = static_cast<std::uint8_t>(found);
  }
  return s;
}

std::string mys(int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

std::string klik(int x, int y, const char* tlacitko) {
  return mys(x, y) + "press " + tlacitko + "\nrelease " + tlacitko + "\n";
}

::testing::AssertionResult shoda(const snimek& s, int x1, int y1, int x2, int y2) {
  if (!s.ok()) return ::testing::AssertionFailure() << "no screenshot";
  int n = 0;
  std::ostringstream kde;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (s.at(x, y) != pastolovina::platform::pixel(x, y)) {
        // n counts every difference, while only the first five are described.
        if (n++ < 5)
          kde << " (" << x << "," << y << "): " << s.at(x, y) << " not " << int(pastolovina::platform::pixel(x, y));
      }
  if (n == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << n << " pixels differ:" << kde.str();
}

// Only the two corner pixels are looked at. An unreadable screenshot gives -1 for both, so it
// counts as neither raised nor pressed.
bool zvednute(const snimek& s, int x1, int y1, int x2, int y2) {
  return s.at(x1, y1) == pastolovina::LIGHTGRAY && s.at(x2, y2) == pastolovina::BLACK;
}

bool zamacknute(const snimek& s, int x1, int y1, int x2, int y2) {
  return s.at(x1, y1) == pastolovina::BLACK && s.at(x2, y2) == pastolovina::LIGHTGRAY;
}

std::string obrazcfg() {
  unsigned char data[pastolovina::DELKACFG];
  pastolovina::zabal(data);
  // The length is passed because the bytes can include zeros, where a C string would end.
  return std::string(reinterpret_cast<char*>(data), pastolovina::DELKACFG);
}

std::string najezdy(const std::vector<najeti>& body) {
  std::string s;
  // The index names the file, and svitipouze looks for the same number, so both need the same body
  // in the same order.
  for (size_t i = 0; i < body.size(); ++i) s += mys(body[i].x, body[i].y) + "shot " + std::to_string(i) + ".png\n";
  return s;
}

void svitipouze(const beh& b, const std::vector<najeti>& body, std::vector<int> (*podtrzeni)(const snimek&),
                const std::vector<int>& zadne) {
  for (size_t i = 0; i < body.size(); ++i) {
    auto s = nacti(b.dir + "/" + std::to_string(i) + ".png");
    ASSERT_TRUE(s.ok());
    std::vector<int> ocekavane = zadne;
    // Entries count from 1, so svitici 2 turns element 1 white and 0 changes nothing. The list is
    // copied afresh for each point, so no highlight carries over.
    if (body[i].svitici) ocekavane[body[i].svitici - 1] = pastolovina::WHITE;
    EXPECT_EQ(podtrzeni(s), ocekavane) << body[i].x << "," << body[i].y;
  }
}

}  // namespace testy
