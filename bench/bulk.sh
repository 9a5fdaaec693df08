#!/usr/bin/env bash
# Bulk-action benchmark: select all → Delete and → Restore in the real program at 100,000
# realistic notes, beside a bare UPDATE of every note, under a private X server. Builds what it
# needs first; KELPA_BIN names another build of the program to measure (the seed and the SQL
# service still come from this tree).
#   bench/bulk.sh [--notes 100000] [--runs 3] [--vault DIR] [--label "..."] [--results FILE]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KELPA_BUILD_DIR:-$here/build}"
# shellcheck source=lib/x_session.sh
source "$here/bench/lib/x_session.sh"

if [ -z "${KELPA_BENCH_INNER:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target kelpa kelpa_sqlhost
  # Inside web/ so that the seeding script finds the pages' packages.
  (cd "$here/web" && npx vite build --ssr bench/bulkSeed.ts --outDir node_modules/.kelpa-bench-bulk --emptyOutDir --logLevel warn)

  run_in_x_session 1600x1000 "$0" "$@"
fi

cd "$here"
KELPA_BIN="${KELPA_BIN:-$build/kelpa}" KELPA_SQLHOST="$build/tests/kelpa_sqlhost" exec node "$here/bench/bulk/run.mjs" \
  --seed "$here/web/node_modules/.kelpa-bench-bulk/bulkSeed.js" "$@"
