#!/usr/bin/env bash
# Builds the web version of the game (scripts/web-build.sh, into build/web) and runs its browser
# tests in Debian's headless Chromium (tests/web, Node.js's test runner, playwright-core from
# tests/web/package-lock.json). Screenshots the tests take go to build/web-tests/.
#   CURBSIDE_WEB_BUILD=DIR tests another build folder without building.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
[[ -n ${CURBSIDE_WEB_BUILD:-} ]] || ./scripts/web-build.sh
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
node --test --test-concurrency=1 tests/web/browser.test.mjs
