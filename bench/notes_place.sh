#!/usr/bin/env bash
# Notes place benchmark: the real program with 10,000 and 100,000 notes, driven through
# WebKitWebDriver under a private X server. Builds what it needs first.
#   bench/notes_place.sh [--notes 10000,100000] [--runs 3] [--results bench/RESULTS-notes-place.md]
set -euo pipefail
# shellcheck source=lib/seeded_bench.sh
source "$(dirname "$0")/lib/seeded_bench.sh"
run_seeded_bench startupSeed notes_place "$0" "$@"
