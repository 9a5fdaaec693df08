#!/usr/bin/env bash
# The capture road of the real program at 1920x1080, under a private X server with a window
# manager: from the capture request to the overlay showing the frame, and from Ctrl+S to the
# saved notification, beside the bare host work of each (the capture command alone after the same
# 250 ms pause; the crop command alone) measured in the same run. Builds what it needs first.
#   bench/capture_road.sh [--runs 7] [--kelpa <label>=<path to kelpa>]... [--results bench/RESULTS-capture-road.md]
# Without --kelpa it measures the program of the build folder; with several, one after another.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KELPA_BUILD_DIR:-$here/build}"
# shellcheck source=lib/x_session.sh
source "$here/bench/lib/x_session.sh"

if [ -z "${KELPA_BENCH_INNER:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target kelpa
  run_in_x_session 1920x1080 "$0" "$@"
fi

export NO_AT_BRIDGE=1
KELPA_BIN="$build/kelpa" exec node "$here/bench/capture_road/run.mjs" "$@"
