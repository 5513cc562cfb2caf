#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints their figures.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
for bench in build/release/bench/bench_*; do
  echo "== $(basename "$bench")"
  if [[ $bench == *windowed* ]]; then
    # A real window on a virtual display, as players' desktops without a GPU have it.
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$bench"
  else
    "$bench"
  fi
done
