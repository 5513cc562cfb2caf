#!/usr/bin/env bash
# Builds the web version of the game (scripts/web-build.sh, into build/web) and serves it on
# 127.0.0.1 with the headers it needs, printing the address to open in a browser.
#   ./scripts/web.sh [--port N]      (default 8080; 0 picks a free one)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/web-build.sh
exec node scripts/web-serve.mjs build/web "$@"
