#!/usr/bin/env bash
# Tasks page benchmark: the real program with 5,000 and 50,000 tasks, driven through
# WebKitWebDriver under a private X server. Builds what it needs first.
#   bench/tasks_page.sh [--tasks 5000,50000] [--runs 3] [--results bench/RESULTS-tasks-page.md]
set -euo pipefail
# shellcheck source=lib/seeded_bench.sh
source "$(dirname "$0")/lib/seeded_bench.sh"
run_seeded_bench tasksSeed tasks_page "$0" "$@"
