#!/usr/bin/env bash
# Notes place benchmark: the real program with 10,000 and 100,000 notes, driven through
# WebKitWebDriver under a private X server. Builds what it needs first.
#   bench/notes_place.sh [--notes 10000,100000] [--runs 3] [--results bench/RESULTS-notes-place.md]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KELPA_BUILD_DIR:-$here/build}"
# shellcheck source=lib/x_session.sh
source "$here/bench/lib/x_session.sh"

if [ -z "${KELPA_BENCH_INNER:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target kelpa kelpa_sqlhost
  # Inside web/ so that the seeding script finds the pages' packages.
  (cd "$here/web" && npx vite build --ssr bench/startupSeed.ts --outDir node_modules/.kelpa-bench-startup --emptyOutDir --logLevel warn)

  run_in_x_session 1600x1000 "$0" "$@"
fi

cd "$here"
KELPA_BIN="$build/kelpa" KELPA_SQLHOST="$build/tests/kelpa_sqlhost" exec node "$here/bench/notes_place/run.mjs" \
  --seed "$here/web/node_modules/.kelpa-bench-startup/startupSeed.js" "$@"
