// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes at all as last.cfg must load into values the program can run with.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "kontrola.h"

// libFuzzer allocates a copy of every input it runs; the address sanitizer's
// default quarantine keeps 256 MB of freed memory, which is all this growth is.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const char* chyba = kontrola::ponacteni(data, size)) {
    std::fprintf(stderr, "last.cfg of %zu bytes: %s\n", size, chyba);
    std::abort();
  }
  return 0;
}
