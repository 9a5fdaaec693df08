# Sourced by the benchmarks that drive the real program: runs the calling script again inside a
# private X server (Xvfb, the given screen size) with openbox and a private session bus, and exits
# with its status. The inner run sees KELPA_BENCH_INNER=1.
#   run_in_x_session <width>x<height> "$0" "$@"
run_in_x_session() {
  local size=$1 script=$2
  shift 2
  local display="" n xvfb wm
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
  DISPLAY=$display openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.3
  local status=0
  DISPLAY=$display KELPA_BENCH_INNER=1 dbus-run-session -- "$script" "$@" || status=$?
  kill "$wm" "$xvfb" 2>/dev/null || true
  exit "$status"
}
