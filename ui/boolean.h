// SPDX-License-Identifier: MIT
// The program's own truth type, shared by the board's cells and the screens' end flags.
#pragma once

#include <cstdint>

namespace pastolovina {

// A cell flag or a screen's end flag: false = 0, true = 1, 16 bits.
using boolean = std::int16_t;

}  // namespace pastolovina
