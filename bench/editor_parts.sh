#!/usr/bin/env bash
# Editor parts benchmark: the note editor with all its extensions beside a bare CodeMirror view, in
# Debian's chromium: opening a 1 MB note to first paint, keystrokes on a 200 KB note with many
# links and tables and on the 1 MB note (p50 / p95), and completion over 10,000 titles. With
# --profile, an unminified build types into the 1 MB note under the CPU profiler and prints where
# the time went.
#   bench/editor_parts.sh [--results bench/RESULTS-editor-parts.md | --profile]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/web/node_modules/.kelpa-bench-editor"
minify=()
for arg in "$@"; do [[ $arg == --profile ]] && minify=(--minify false); done
(cd "$here/web" && npx vite build --config bench/editor/vite.config.ts --outDir "$out" --emptyOutDir "${minify[@]}")
cd "$here"
node "$here/web/bench/editor/run.mjs" --dist "$out" "$@"
