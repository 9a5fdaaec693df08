#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the host's C++ layout, and runs
# every test: the host's unit and desktop tests (ctest), the pages' unit tests (Vitest) and the
# browser tests (Playwright with Debian's chromium). The clang-tidy lint (scripts/lint.sh, about
# half an hour of processor time) runs too when KELPA_LINT=1.
#
# The suites are independent of one another, so they run side by side. ctest runs KELPA_TEST_JOBS
# tests at a time (default: the number of cores); a desktop file counts as two (it runs the program
# and its web engine), each with its own X server, session bus and home. Each suite writes its log
# to build/test-logs/<suite>.log; the log of a failed suite is printed at the end, and the exit
# status is 1 when any suite failed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
KELPA_WARNINGS_AS_ERRORS=ON "$here/scripts/build.sh"

cores=$(nproc)
jobs=${KELPA_TEST_JOBS:-$cores}
logs=$here/build/test-logs
rm -rf "$logs"
mkdir -p "$logs"

suite_layout() { "$here/scripts/check-format.sh"; }
suite_lint() { "$here/scripts/lint.sh"; }
# One ctest run for the unit tests and the desktop files: two at once would share its records.
suite_host() { cd "$here/build" && ctest -j "$jobs" --output-on-failure --timeout 1200; }
suite_pages() {
  cd "$here/web"
  local step status=0
  for step in typecheck lint format:check test; do
    echo "== npm run $step"
    npm run --silent "$step" || status=1
  done
  return $status
}
suite_browser() { cd "$here/web" && node e2e/run.mjs --dist "$here/build/web-dist"; }

suites=(layout host pages browser)
if [ "${KELPA_LINT:-0}" = 1 ]; then suites+=(lint); fi

declare -A pids
for suite in "${suites[@]}"; do
  (
    started=$(date +%s)
    status=0
    ("suite_$suite") >"$logs/$suite.log" 2>&1 </dev/null || status=$?
    echo "$status $(($(date +%s) - started))" >"$logs/$suite.status"
  ) &
  pids[$suite]=$!
  echo "== $suite: started (log: build/test-logs/$suite.log)"
done

failed=()
for suite in "${suites[@]}"; do
  wait "${pids[$suite]}" || true
  read -r status seconds <"$logs/$suite.status" || { status=1; seconds=?; }
  if [ "$status" = 0 ]; then
    echo "== $suite: passed in ${seconds} s"
  else
    echo "== $suite: FAILED (exit $status) in ${seconds} s"
    failed+=("$suite")
  fi
done

for suite in "${failed[@]}"; do
  echo
  echo "================ $suite: log ================"
  cat "$logs/$suite.log"
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "== some tests failed: ${failed[*]}"
  exit 1
fi
echo "== all tests passed"
