#!/usr/bin/env bash
# Drawings benchmark: the real program with 1,000 drawings, driven through WebKitWebDriver under a
# private X server: the gallery's first thumbnails and scrolling, opening a drawing with 200
# annotations into edit mode, and a pointer drag on it. Builds what it needs first.
#   bench/drawings.sh [--drawings 1000] [--runs 3] [--warmups 1] [--results bench/RESULTS-drawings.md]
#   bench/drawings.sh --only drag   (the drawing alone: no gallery scrolling, no results file)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KELPA_BUILD_DIR:-$here/build}"
# shellcheck source=lib/x_session.sh
source "$here/bench/lib/x_session.sh"

if [ -z "${KELPA_BENCH_INNER:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target kelpa kelpa_sqlhost
  # Inside web/ so that the seeding script finds the pages' packages.
  (cd "$here/web" && npx vite build --ssr bench/drawingsSeed.ts --outDir node_modules/.kelpa-bench-drawings --emptyOutDir --logLevel warn)

  run_in_x_session 1600x1000 "$0" "$@"
fi

cd "$here"
KELPA_BIN="$build/kelpa" KELPA_SQLHOST="$build/tests/kelpa_sqlhost" exec node "$here/bench/drawings/run.mjs" \
  --seed "$here/web/node_modules/.kelpa-bench-drawings/drawingsSeed.js" "$@"
