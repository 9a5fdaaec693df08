#!/usr/bin/env bash
# The capture road of the real program at 1920x1080, under a private X server with a window
# manager: from the capture request to the overlay showing the frame, and from Ctrl+S to the
# saved notification, beside the bare host work of each (the capture command alone after the same
# 250 ms pause; the crop command alone) measured in the same run. Builds what it needs first.
#   bench/capture_road.sh [--runs 7] [--results bench/RESULTS-capture-road.md]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KELPA_BUILD_DIR:-$here/build}"

if [ -z "${KELPA_BENCH_INNER:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target kelpa
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
  export DISPLAY=$display
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.3
  export KELPA_BENCH_INNER=1
  dbus-run-session -- "$0" "$@"
  exit $?
fi

export NO_AT_BRIDGE=1
KELPA_BIN="$build/kelpa" exec node "$here/bench/capture_road/run.mjs" "$@"
