#!/usr/bin/env bash
# Runs the desktop tests: a private X server (Xvfb) with openbox, a private session bus, and the
# real kelpa binary driven through WebKitWebDriver. Each test starts the program with its own
# temporary HOME and XDG folders, so several runs of this script may share a machine (ctest -j).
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
  logs=$(mktemp -d "${TMPDIR:-/tmp}/kelpa-x-XXXXXX")
  wm=''
  xvfb=''
  trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$logs"' EXIT
  # The X server picks a free display number itself and writes it once it takes connections, so
  # runs started side by side never race for the same number. No key repeat ("-r"): the tests
  # press keys with xdotool, and on a busy machine its release can come long after the press,
  # which the server would otherwise turn into a run of repeated presses nobody typed. No reset
  # ("-noreset"): by default the server resets when its last client leaves, and a client that
  # comes during the reset is refused; the check below is such a last client, openbox the next.
  start_server() {
    : >"$logs/display"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -r -noreset 3>"$logs/display" >"$logs/xvfb.log" 2>&1 &
    xvfb=$!
    until grep -q '^[0-9]' "$logs/display" 2>/dev/null; do
      if ! kill -0 "$xvfb" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$logs/xvfb.log" >&2
        exit 1
      fi
      sleep 0.05
    done
    number=$(head -n1 "$logs/display")
    # A client must reach it. Seen on a machine shared with other X servers: a server that had
    # written its number, and still ran, that no client could open; a new server is started then.
    if ! DISPLAY=":$number" xprop -root >/dev/null 2>&1; then
      echo "the X server on :$number took no client; starting another" >&2
      cat "$logs/xvfb.log" >&2
      kill "$xvfb" 2>/dev/null || true
      wait "$xvfb" 2>/dev/null || true
      return 1
    fi
  }
  attempts=0
  until start_server; do
    attempts=$((attempts + 1))
    if [ "$attempts" -ge 5 ]; then
      echo "no X server took a client" >&2
      exit 1
    fi
  done
  export DISPLAY=":$number"
  openbox >"$logs/openbox.log" 2>&1 &
  wm=$!
  # The window manager is ready once it has announced itself on the root window.
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$wm" 2>/dev/null; then
      echo "openbox did not start on :$number:" >&2
      cat "$logs/openbox.log" >&2
      if kill -0 "$xvfb" 2>/dev/null; then echo "(the X server still runs)" >&2; else echo "(the X server has ended:)" >&2; fi
      cat "$logs/xvfb.log" >&2
      exit 1
    fi
    sleep 0.05
  done
  export KELPA_DESKTOP_INNER=1
  # A private session bus for everything the program talks to over D-Bus.
  status=0
  dbus-run-session -- "$0" "$KELPA_BIN" "${files[@]}" || status=$?
  exit $status
fi

export NO_AT_BRIDGE=1
cd "$here"
exec node --test --test-concurrency=1 "${files[@]}"
