#!/usr/bin/env bash
# Data-layer benchmark: builds the test host and the benchmark script, then runs it.
#   bench/datalayer.sh [--notes 10000,100000] [--results bench/RESULTS-datalayer.md]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KELPA_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kelpa_sqlhost
# Inside web/ so that the script finds the pages' packages.
out="$here/web/node_modules/.kelpa-bench"
(cd "$here/web" && npx vite build --ssr bench/datalayer.ts --outDir "$out" --emptyOutDir --logLevel warn)
cd "$here"
KELPA_SQLHOST="$build/tests/kelpa_sqlhost" node "$out/datalayer.js" "$@"
