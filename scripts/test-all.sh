#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the host's C++ layout, and runs
# every test: the host's unit and desktop tests (ctest), the pages' unit tests (Vitest) and the
# browser tests (Playwright with Debian's chromium). The clang-tidy lint (scripts/lint.sh, about
# half an hour of processor time) runs too when KELPA_LINT=1.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
KELPA_WARNINGS_AS_ERRORS=ON "$here/scripts/build.sh"

status=0
echo "== host: C++ layout"
"$here/scripts/check-format.sh" || status=1
if [ "${KELPA_LINT:-0}" = 1 ]; then
  echo "== host: clang-tidy"
  "$here/scripts/lint.sh" || status=1
fi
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
