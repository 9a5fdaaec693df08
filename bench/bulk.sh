#!/usr/bin/env bash
# Bulk-action benchmark: select all → Delete, → Restore, → Pin and → Delete forever in the real
# program at 100,000 realistic notes, beside a bare UPDATE of every note, under a private X server.
# Builds what it needs first; KELPA_BIN names another build of the program to measure (the seed
# and the SQL service still come from this tree).
#   bench/bulk.sh [--notes 100000] [--runs 3] [--vault DIR] [--label "..."] [--results FILE]
#                 [--actions delete,restore,pin,deleteForever]
set -euo pipefail
# shellcheck source=lib/seeded_bench.sh
source "$(dirname "$0")/lib/seeded_bench.sh"
run_seeded_bench bulkSeed bulk "$0" "$@"
