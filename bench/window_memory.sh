#!/usr/bin/env bash
# Window memory benchmark: the program with its main window and two note windows beside a bare
# WebKitGTK program with three windows, PSS summed over UI and web processes, in one run under a
# private Xvfb, openbox and session bus.
#   bench/window_memory.sh [--kelpa <label>=<path to kelpa>]... [--rounds N] [--settle-ms N]
#                          [--results bench/RESULTS-window-memory.md] [--note <text>]
# Without --kelpa it measures the program of the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KELPA_BUILD_DIR:-$here/build}"

if [ -z "${KELPA_BENCH_INNER:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target kelpa
  mkdir -p "$build/bench"
  # The baseline is plain C against the same GTK and WebKitGTK the program uses.
  cc -O2 -o "$build/bench/bare_webkit_windows" "$here/bench/bare_webkit_windows.c" \
    $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
  for n in $(seq 150 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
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

args=("$@")
has_kelpa=0
for a in "$@"; do [ "$a" = --kelpa ] && has_kelpa=1; done
[ $has_kelpa = 1 ] || args+=(--kelpa "kelpa=$build/kelpa")
export NO_AT_BRIDGE=1
export KELPA_WEBKIT_VERSION=$(pkg-config --modversion webkit2gtk-4.1)
cd "$here"
exec node bench/window_memory.mjs --bare "$build/bench/bare_webkit_windows" "${args[@]}"
