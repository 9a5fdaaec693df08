#!/usr/bin/env bash
# Window memory benchmark: the program with its main window and two note windows on notes that
# exist beside a bare WebKitGTK program with three windows, PSS summed over the UI, web and network
# processes, in one run under a private Xvfb, openbox and session bus.
#   bench/window_memory.sh [--kelpa <label>=<path to kelpa>]... [--rounds N] [--settle-ms N]
#                          [--results bench/RESULTS-window-memory.md] [--note <text>]
# Without --kelpa it measures the program of the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KELPA_BUILD_DIR:-$here/build}"
# shellcheck source=lib/x_session.sh
source "$here/bench/lib/x_session.sh"

if [ -z "${KELPA_BENCH_INNER:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target kelpa
  mkdir -p "$build/bench"
  # The baseline is plain C against the same GTK and WebKitGTK the program uses.
  cc -O2 -o "$build/bench/bare_webkit_windows" "$here/bench/bare_webkit_windows.c" \
    $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1 egl)
  X_SESSION_DISPLAYS=150-199 run_in_x_session 1600x1000 "$0" "$@"
fi

args=("$@")
has_kelpa=0
for a in "$@"; do [ "$a" = --kelpa ] && has_kelpa=1; done
[ $has_kelpa = 1 ] || args+=(--kelpa "kelpa=$build/kelpa")
export NO_AT_BRIDGE=1
export KELPA_WEBKIT_VERSION=$(pkg-config --modversion webkit2gtk-4.1)
cd "$here"
exec node bench/window_memory.mjs --bare "$build/bench/bare_webkit_windows" "${args[@]}"
