# Sourced by the benchmarks that drive the real program: runs the calling script again inside a
# private X server (Xvfb, the given screen size) with openbox and a private session bus, and exits
# with its status. The inner run sees KELPA_BENCH_INNER=1 and DISPLAY. The server takes the first
# free display of X_SESSION_DISPLAYS (default 90-140); the X server and the window manager are
# stopped however the run ends.
#   run_in_x_session <width>x<height> "$0" "$@"
#   X_SESSION_DISPLAYS=150-199 run_in_x_session <width>x<height> "$0" "$@"
run_in_x_session() {
  local size=$1 script=$2
  shift 2
  local range=${X_SESSION_DISPLAYS:-90-140}
  local display="" n
  for n in $(seq "${range%-*}" "${range#*-}"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display in $range" >&2; exit 1; }
  x_session_xvfb="" x_session_wm=""
  trap 'kill $x_session_wm $x_session_xvfb 2>/dev/null || true' EXIT
  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp -r >/dev/null 2>&1 &
  x_session_xvfb=$!
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
  DISPLAY=$display openbox >/dev/null 2>&1 &
  x_session_wm=$!
  sleep 0.3
  local status=0
  DISPLAY=$display KELPA_BENCH_INNER=1 dbus-run-session -- "$script" "$@" || status=$?
  exit "$status"
}
