#!/usr/bin/env bash
# Tasks page benchmark: the real program with 5,000 and 50,000 tasks, driven through
# WebKitWebDriver under a private X server. Builds what it needs first.
#   bench/tasks_page.sh [--tasks 5000,50000] [--runs 3] [--results bench/RESULTS-tasks-page.md]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KELPA_BUILD_DIR:-$here/build}"

if [ -z "${KELPA_BENCH_INNER:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target kelpa kelpa_sqlhost
  # Inside web/ so that the seeding script finds the pages' packages.
  (cd "$here/web" && npx vite build --ssr bench/tasksSeed.ts --outDir node_modules/.kelpa-bench-tasks --emptyOutDir --logLevel warn)

  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
  export DISPLAY=$display
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.3
  export KELPA_BENCH_INNER=1
  dbus-run-session -- "$0" "$@"
  exit $?
fi

cd "$here"
KELPA_BIN="$build/kelpa" KELPA_SQLHOST="$build/tests/kelpa_sqlhost" exec node "$here/bench/tasks_page/run.mjs" \
  --seed "$here/web/node_modules/.kelpa-bench-tasks/tasksSeed.js" "$@"
