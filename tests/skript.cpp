// SPDX-License-Identifier: MIT
// Test helpers: running pastolovina-headless and decoding its PNG screenshots.
#include "skript.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/graphics.h"

namespace testy {

std::string novyadresar() {
  std::string tmpl = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + std::string("/pastolovina-XXXXXX");
  char* made = mkdtemp(tmpl.data());
  return made ? made : "";
}

std::string soubor(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void zapis(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

beh spust(const std::string& script, std::string dir) {
  if (dir.empty()) dir = novyadresar();
  zapis(dir + "/script.txt", script);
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
  img.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr) || img.width != 640 || img.height != 480) return s;
  s.px.resize(640 * 480);
  for (size_t i = 0; i < s.px.size(); ++i) {
    std::uint32_t c = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    int found = -1;
    for (int k = 0; k < 16; ++k)
      if (pastolovina::platform::vga_palette[k] == c) found = k;
    if (found < 0) return snimek{};
    s.px[i] = static_cast<std::uint8_t>(found);
  }
  return s;
}

}  // namespace testy
