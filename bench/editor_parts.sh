#!/usr/bin/env bash
# Editor parts benchmark: the note editor with all its extensions beside a bare CodeMirror view, in
# Debian's chromium: opening a 1 MB note to first paint, keystrokes on a 200 KB note with many
# links and tables (p50 / p95), and completion over 10,000 titles.
#   bench/editor_parts.sh [--results bench/RESULTS-editor-parts.md]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/web/node_modules/.kelpa-bench-editor"
(cd "$here/web" && npx vite build --config bench/editor/vite.config.ts --outDir "$out" --emptyOutDir)
cd "$here"
node "$here/web/bench/editor/run.mjs" --dist "$out" "$@"
