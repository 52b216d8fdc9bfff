// SPDX-License-Identifier: MIT
// The script the soak writes for the headless runner, line by line, with the virtual time of its next line.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace soak {

// The script being written, with the virtual time at which its next line takes effect.

constexpr std::int64_t KROK = 20000;  // microseconds of an input line other than wait

struct skript {
  std::string hlavicka, telo;
  std::int64_t t = 0;
  long udalosti = 0;
  bool odchod = false;  // the script leaves the program on purpose: a close, "Konec", the key without a mouse

  void radek(const std::string& s, std::int64_t us) {
    telo += s;
    telo += '\n';
    t += us;
    ++udalosti;
  }
  void move(int x, int y) { radek("move " + std::to_string(x) + " " + std::to_string(y), KROK); }
  void press(const char* b) { radek(std::string("press ") + b, KROK); }
  void release(const char* b) { radek(std::string("release ") + b, KROK); }
  void key(const std::vector<int>& kody) {
    std::string s = "key";
    for (int k : kody) s += " " + std::to_string(k);
    radek(s, KROK);
  }
  void type(const std::string& text) {
    if (text.find_first_of("\n\r") != std::string::npos) std::abort();  // the line would end there
    radek("type " + text, KROK);
  }
  void wait(std::int64_t ms) { radek("wait " + std::to_string(ms), ms * 1000); }
  void close() {
    radek("close", KROK);
    odchod = true;
  }
  void shot() { telo += "shot /dev/null\n"; }
  std::string text() const { return hlavicka + telo; }
};

}  // namespace soak
