#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a fresh Debian machine, builds everything and runs every test: the unit and
# screen tests, the window tests under a private Xvfb server, the install tests (the
# install rules and the Debian package), a minute of fuzzing, the soak (one copy, then
# two at once), the Windows build under wine, and the web page in Chromium and Firefox ESR.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian-tests
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON > /dev/null
cmake --build build -j"$(nproc)"

# The window tests talk to a real X server of their own; here a missing one is a failure.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$displayfile" 2> /dev/null &
xvfb=$!
trap 'kill $xvfb 2> /dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$displayfile")"
export PASTOLOVINA_REQUIRE_DISPLAY=1

ctest --test-dir build --output-on-failure -j2 -LE browser
if [ -x fuzz/run ]; then fuzz/run 60; fi
# A fixed first seed keeps CI repeatable; `fuzz/soak --seconds S` offline plays new seeds.
fuzz/soak --events 500000 --seed 1
# Two copies at once on one folder: every record either one set must be in last.cfg at the end.
fuzz/soak --pairs --events 500000 --seed 1

# The Windows build, cross-built with mingw-w64 and tested under wine in the same X server.
scripts/build-windows > /dev/null
PASTOLOVINA_REQUIRE_WINDOWS=1 ctest --test-dir build-windows/game --output-on-failure -j2 -L windows

# The web page, built with emscripten and played in Debian's Chromium and Firefox ESR, each
# test file in each browser, four at a time.
scripts/build-web > /dev/null
(cd tests/browser && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
PASTOLOVINA_REQUIRE_BROWSER=1 ctest --test-dir build --output-on-failure -j4 -L browser
