#!/usr/bin/env bash
# Makes the README's screenshots from the real program: starts the built binary under a private X
# server (Xvfb) with openbox and a private session bus, drives it through WebKitWebDriver and
# writes docs/screenshots/*.png (the main screens in the light and the dark theme).
#   scripts/screenshots.sh [path to kelpa]   (default: build/kelpa)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$here/build/kelpa}")
[ -x "$binary" ] || { echo "no program at $binary; build it with scripts/build.sh" >&2; exit 1; }

if [ -z "${KELPA_SCREENSHOTS_INNER:-}" ]; then
  for n in $(seq 141 190); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/tmp/kelpa-shots-xvfb-$$.log 2>&1 &
  xvfb=$!
  trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
  export DISPLAY=$display
  openbox >/tmp/kelpa-shots-openbox-$$.log 2>&1 &
  wm=$!
  sleep 0.3
  export KELPA_SCREENSHOTS_INNER=1
  dbus-run-session -- "$0" "$binary"
  exit $?
fi

export NO_AT_BRIDGE=1
export KELPA_BIN=$binary
exec node "$here/scripts/screenshots.mjs" "$here/docs/screenshots"
