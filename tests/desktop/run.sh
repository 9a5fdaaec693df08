#!/usr/bin/env bash
# Runs the desktop tests: a private X server (Xvfb) with openbox, a private session bus, and the
# real kelpa binary driven through WebKitWebDriver. Each test starts the program with its own
# temporary HOME and XDG folders.
#   tests/desktop/run.sh <path to kelpa> [test files...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export KELPA_BIN=$(realpath "$1")
shift
files=()
for f in "$@"; do files+=("$(realpath "$f")"); done
if [ ${#files[@]} -eq 0 ]; then
  files=("$here"/*.test.mjs)
fi

if [ -z "${KELPA_DESKTOP_INNER:-}" ]; then
  # Pick a free display number and start the X server and window manager.
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/tmp/kelpa-xvfb-$$.log 2>&1 &
  xvfb=$!
  trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
  export DISPLAY=$display
  openbox >/tmp/kelpa-openbox-$$.log 2>&1 &
  wm=$!
  sleep 0.3
  export KELPA_DESKTOP_INNER=1
  # A private session bus for everything the program talks to over D-Bus.
  dbus-run-session -- "$0" "$KELPA_BIN" "${files[@]}"
  exit $?
fi

export NO_AT_BRIDGE=1
cd "$here"
exec node --test --test-concurrency=1 "${files[@]}"
