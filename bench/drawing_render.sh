#!/usr/bin/env bash
# Drawing rendering benchmark: builds the benchmark script with the pages' tools, then runs it.
#   bench/drawing_render.sh [--runs 30] [--results bench/RESULTS-drawing-render.md]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# Inside web/ so that the script finds the pages' packages.
out="$here/web/node_modules/.kelpa-bench-drawing"
(cd "$here/web" && npx vite build --ssr bench/drawingRender.ts --outDir "$out" --emptyOutDir --logLevel warn)
cd "$here"
node "$out/drawingRender.js" "$@"
