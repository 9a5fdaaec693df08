#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the host's unit and desktop tests (ctest),
# the pages' unit tests (Vitest) and the browser tests (Playwright with Debian's chromium).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"

status=0
echo "== host: unit and desktop tests"
(cd "$here/build" && ctest --output-on-failure --timeout 1200) || status=1
echo "== pages: type check, lint, format check and unit tests"
for step in typecheck lint format:check test; do
  (cd "$here/web" && npm run --silent "$step") || status=1
done
echo "== pages: browser tests"
(cd "$here/web" && node e2e/run.mjs --dist "$here/build/web-dist") || status=1

if [ $status -ne 0 ]; then
  echo "== some tests failed"
fi
exit $status
