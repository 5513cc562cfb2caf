#!/usr/bin/env bash
# Builds the game and its tests (Debug, address and undefined-behaviour sanitizers, warnings as
# errors) and runs every test, on every core of the machine; then runs clang-tidy's checks over
# the same build (scripts/check-tidy.sh); then builds the tests whose code runs threads (the
# engine's and the ad networks') with the thread sanitizer and runs those; last, builds the web
# version and runs its browser tests in headless Chromium (scripts/web-test.sh).
# Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
ctest --preset debug -j "$(nproc)"
./scripts/check-tidy.sh build/debug
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$(nproc)"
ctest --preset tsan -j "$(nproc)"
./scripts/web-test.sh
