#!/usr/bin/env bash
# Start-up benchmark: the real program with 0, 10,000 and 100,000 notes beside a bare WebKitGTK
# page, under a private X server. Builds what it needs first; KELPA_BIN names another build of the
# program to measure.
#   bench/startup.sh [--notes 0,10000,100000] [--runs 5] [--results bench/RESULTS-startup.md]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KELPA_BUILD_DIR:-$here/build}"
# shellcheck source=lib/x_session.sh
source "$here/bench/lib/x_session.sh"
out="$build/bench-startup"

if [ -z "${KELPA_BENCH_INNER:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target kelpa kelpa_sqlhost
  mkdir -p "$out"
  # shellcheck disable=SC2046
  cc -O2 -o "$out/bare_startup_page" "$here/bench/startup/bare_startup_page.c" $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0 egl)
  # Inside web/ so that the seeding script finds the pages' packages.
  (cd "$here/web" && npx vite build --ssr bench/startupSeed.ts --outDir node_modules/.kelpa-bench-startup --emptyOutDir --logLevel warn)

  run_in_x_session 1600x1000 "$0" "$@"
fi

cd "$here"
KELPA_SQLHOST="$build/tests/kelpa_sqlhost" exec node "$here/bench/startup/run.mjs" \
  --kelpa "${KELPA_BIN:-$build/kelpa}" --bare "$out/bare_startup_page" --seed "$here/web/node_modules/.kelpa-bench-startup/startupSeed.js" "$@"
