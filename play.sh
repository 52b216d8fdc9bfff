#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)" --target pastolovina
exec build/pastolovina
