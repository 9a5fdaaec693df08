#!/usr/bin/env bash
# Editor benchmark: the real program typing into a 100 KB and a 1 MB note while its saves happen,
# beside a bare CodeMirror view over the same text in the same page, driven through
# WebKitWebDriver and real X keys under a private X server. Builds what it needs first.
# (bench/editor_parts.sh measures the editor's extensions one by one in chromium.)
#   bench/editor.sh [--runs 3] [--starts 1] [--keys 60] [--vault 100000] [--results bench/RESULTS-editor.md]
set -euo pipefail
# shellcheck source=lib/seeded_bench.sh
source "$(dirname "$0")/lib/seeded_bench.sh"
if [ -z "${KELPA_BENCH_INNER:-}" ]; then
  here=$(cd "$(dirname "$0")/.." && pwd)
  (cd "$here/web" && npx vite build --config bench/editor/bare.vite.config.ts --outDir node_modules/.kelpa-bench-bare)
  set -- --bare "$here/web/node_modules/.kelpa-bench-bare/bareEditor.js" "$@"
fi
run_seeded_bench editorSeed editor "$0" "$@"
