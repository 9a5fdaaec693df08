#!/usr/bin/env bash
# Drawings benchmark: the real program with 1,000 drawings, driven through WebKitWebDriver under a
# private X server: the gallery's first thumbnails and scrolling, opening a drawing with 200
# annotations into edit mode, and a pointer drag on it. Builds what it needs first.
#   bench/drawings.sh [--drawings 1000] [--runs 3] [--warmups 1] [--results bench/RESULTS-drawings.md]
#   bench/drawings.sh --only drag   (the drawing alone: no gallery scrolling, no results file)
set -euo pipefail
# shellcheck source=lib/seeded_bench.sh
source "$(dirname "$0")/lib/seeded_bench.sh"
run_seeded_bench drawingsSeed drawings "$0" "$@"
