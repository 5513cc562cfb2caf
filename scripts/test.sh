#!/usr/bin/env bash
# Builds the game and its tests (Debug, address and undefined-behaviour sanitizers, warnings as
# errors) and runs every test, on every core of the machine. Installs missing Debian packages
# first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
ctest --preset debug -j "$(nproc)"
