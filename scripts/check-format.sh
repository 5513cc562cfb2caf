#!/usr/bin/env bash
# Checks every C++ file of the tree against the committed .clang-format and lists the files
# that differ; fails when there are any. Fix them with `clang-format -i FILE...`.
# Takes git's tracked files, or every .cpp and .h outside build/ when there is no git checkout.
# The layer check's fixture tree is left out: its problems are pinned by line number.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null ||
  { echo "check-format: clang-format is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' file; do
    [[ -f $file ]] && files+=("$file")  # a file deleted but not yet committed is not checked
  done < <(git ls-files -z -- '*.cpp' '*.h' ':!tests/cmake/layering_fixture')
else
  while IFS= read -r -d '' file; do files+=("$file"); done < <(
    find . \( -path ./build -o -path ./.git -o -path ./tests/cmake/layering_fixture \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
      -print0 | sort -z)
fi
[[ ${#files[@]} -gt 0 ]] || { echo "check-format: no C++ files found" >&2; exit 1; }

# One run over every file; each violation is reported as "FILE:LINE:COLUMN: error: ...".
status=0
report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1) || status=$?
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" |
  sed 's|^\./||' | sort -u)
if [[ $status -ne 0 && ${#unformatted[@]} -eq 0 ]]; then
  echo "check-format: clang-format failed:" >&2
  echo "$report" >&2
  exit 1
fi
if [[ ${#unformatted[@]} -gt 0 ]]; then
  echo "check-format: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "fix them with: clang-format -i FILE..." >&2
  exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"
