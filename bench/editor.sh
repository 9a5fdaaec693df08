#!/usr/bin/env bash
# Editor benchmark: the real program typing into a 100 KB and a 1 MB note while its saves happen,
# beside a bare CodeMirror view over the same text in a plain WebKit view of its own (drawn the way
# the program draws), at the end of the text and in its middle, driven through WebKitWebDriver and
# real X keys under a private X server. Builds what it needs first.
# (bench/editor_parts.sh measures the editor's extensions one by one in chromium.)
#   bench/editor.sh [--runs 3] [--starts 1] [--keys 60] [--vault 100000] [--at end,middle] [--results bench/RESULTS-editor.md]
#                   [--trace]  (prints what the page did before each frame over 80 ms: keys, updates, host requests)
set -euo pipefail
# shellcheck source=lib/seeded_bench.sh
source "$(dirname "$0")/lib/seeded_bench.sh"
if [ -z "${KELPA_BENCH_INNER:-}" ]; then
  here=$(cd "$(dirname "$0")/.." && pwd)
  build="${KELPA_BUILD_DIR:-$here/build}"
  (cd "$here/web" && npx vite build --config bench/editor/bare.vite.config.ts --outDir node_modules/.kelpa-bench-bare)
  mkdir -p "$build/bench"
  # shellcheck disable=SC2046
  cc -O2 -o "$build/bench/bare_editor_view" "$here/bench/editor/bare_editor_view.c" $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0 egl)
  set -- --bare "$here/web/node_modules/.kelpa-bench-bare/bareEditor.js" --bare-view "$build/bench/bare_editor_view" "$@"
fi
run_seeded_bench editorSeed editor "$0" "$@"
