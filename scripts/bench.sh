#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints their figures.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
for bench in build/release/bench/bench_*; do
  echo "== $(basename "$bench")"
  "$bench"
done
