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
  logs=$(mktemp -d "${TMPDIR:-/tmp}/kelpa-shots-XXXXXX")
  wm=''
  xvfb=''
  trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$logs"' EXIT
  # The X server picks a free display itself and names it once it takes connections.
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$logs/display" >"$logs/xvfb.log" 2>&1 &
  xvfb=$!
  until grep -q '^[0-9]' "$logs/display" 2>/dev/null; do
    kill -0 "$xvfb" 2>/dev/null || { cat "$logs/xvfb.log" >&2; exit 1; }
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$logs/display")"
  openbox >"$logs/openbox.log" 2>&1 &
  wm=$!
  # The window manager is ready once it has announced itself on the root window.
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$wm" 2>/dev/null || { cat "$logs/openbox.log" >&2; exit 1; }
    sleep 0.05
  done
  export KELPA_SCREENSHOTS_INNER=1
  status=0
  dbus-run-session -- "$0" "$binary" || status=$?
  exit $status
fi

export NO_AT_BRIDGE=1
export KELPA_BIN=$binary
exec node "$here/scripts/screenshots.mjs" "$here/docs/screenshots"
