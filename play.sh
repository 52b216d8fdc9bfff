#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a fresh Debian machine with the game's build dependencies alone, builds the
# game (without the tests) into build/ and starts it in a window; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF > /dev/null
cmake --build build -j"$(nproc)" --target pastolovina
exec build/pastolovina "$@"
