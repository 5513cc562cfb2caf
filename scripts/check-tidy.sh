#!/usr/bin/env bash
# Runs clang-tidy (the checks the committed .clang-tidy lists) over every source file of a build's
# compile commands, in parallel, and fails on any finding: `./scripts/check-tidy.sh [BUILD_DIR]`
# (build/debug by default; configure it first). TIDY_JOBS sets how many run at once (default:
# one a core); a whole run takes a few minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
jobs=${TIDY_JOBS:-$(nproc)}
tidy=clang-tidy-14  # Debian 12's, as clang-format is: another version finds other things
command -v "$tidy" >/dev/null && command -v run-clang-tidy-14 >/dev/null ||
  { echo "check-tidy: $tidy is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
[[ -f $build/compile_commands.json ]] ||
  { echo "check-tidy: no $build/compile_commands.json; configure the build first" >&2; exit 1; }

# The game's own files and the headers they include. The tests are left out: they would add
# two thirds to the run's time, and what they do on purpose (set the environment, fork) is most
# of what the checks would find there.
root=$(pwd)
if ! report=$(run-clang-tidy-14 -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -j "$jobs" \
                -quiet "^$root/(app|engine|game|kits|platform|scenes)/" 2>&1); then
  report=$(sed -e 's/\x1b\[[0-9;]*m//g' -e "s|$root/||g" <<<"$report")
  grep -E '(warning|error): ' <<<"$report" | sort -u >&2 || echo "$report" >&2
  echo "check-tidy: clang-tidy found problems (fix them, or NOLINT(check) with the reason)" >&2
  exit 1
fi
echo "check-tidy: the game's files in $build pass .clang-tidy"
