#!/usr/bin/env bash
# Builds the game (Release) and starts it; arguments go to the game, e.g. --headless.
# Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target curbside -j "$(nproc)" >/dev/null
exec ./build/release/curbside "$@"
