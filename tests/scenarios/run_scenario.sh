#!/usr/bin/env bash
# Runs one automation script against a fresh data folder; any error reply fails it.
# usage: run_scenario.sh GAME_BINARY SCRIPT
set -euo pipefail
game=$1
script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$game" --headless --strict --data-dir "$data" --seed 1 --clock 2026-12-22T10:00:00 \
  --script "$script" 2>"$data/stderr.log" | tee "$data/replies.log" >/dev/null || {
  echo "scenario $(basename "$script") failed; replies:" >&2
  cat "$data/replies.log" >&2
  echo "log:" >&2
  tail -n 20 "$data/stderr.log" >&2
  exit 1
}
