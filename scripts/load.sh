#!/usr/bin/env bash
# Makes this machine busy the way a shared build machine is (processors, memory and disk at once,
# with stress-ng), to show that the tests wait on conditions and not on luck.
#   scripts/load.sh start        starts the load in the background
#   scripts/load.sh stop         stops it
#   scripts/load.sh status       says whether it runs, and the load average
#   scripts/load.sh run CMD...   runs CMD under the load, stops the load after, prints the time and
#                                the load average seen while CMD ran; answers CMD's exit status
# The mix is set by KELPA_LOAD_CPU, KELPA_LOAD_VM, KELPA_LOAD_VM_BYTES, KELPA_LOAD_IO and
# KELPA_LOAD_HDD (workers of each kind; by default 2 processor hogs per core, a memory worker per
# 4 cores touching 512 MB each, 2 sync workers and 2 disk writers).
set -euo pipefail
cores=$(nproc)
cpu=${KELPA_LOAD_CPU:-$((cores * 2))}
vm=${KELPA_LOAD_VM:-$(((cores + 3) / 4))}
vm_bytes=${KELPA_LOAD_VM_BYTES:-512M}
io=${KELPA_LOAD_IO:-2}
hdd=${KELPA_LOAD_HDD:-2}
state=${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/kelpa-load-$(id -u)
pidfile=$state/pid

running() { [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }

start() {
  if running; then
    echo "[load] already running (pid $(cat "$pidfile"))"
    return
  fi
  command -v stress-ng >/dev/null || { echo "[load] stress-ng is missing: run scripts/install-deps.sh" >&2; exit 1; }
  mkdir -p "$state/scratch"
  # Its own session, so stop ends the load and nothing else.
  setsid stress-ng --cpu "$cpu" --vm "$vm" --vm-bytes "$vm_bytes" --io "$io" \
    --hdd "$hdd" --hdd-bytes 256M --temp-path "$state/scratch" --timeout 0 \
    >"$state/stress-ng.log" 2>&1 </dev/null &
  echo $! >"$pidfile"
  echo "[load] started: $cpu cpu, $vm vm x $vm_bytes, $io io, $hdd hdd workers on $cores cores (pid $!)"
}

stop() {
  if ! running; then
    rm -f "$pidfile"
    echo "[load] not running"
    return
  fi
  local pid
  pid=$(cat "$pidfile")
  kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid"
  while kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
  rm -f "$pidfile"
  rm -rf "$state/scratch"
  echo "[load] stopped"
}

load_average() { cut -d' ' -f1-3 /proc/loadavg; }

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status)
    if running; then echo "[load] running (pid $(cat "$pidfile"))"; else echo "[load] not running"; fi
    echo "[load] load average: $(load_average) on $cores cores"
    ;;
  run)
    shift
    [ "${1:-}" = -- ] && shift
    [ $# -gt 0 ] || { echo "usage: $0 run CMD..." >&2; exit 2; }
    # A load of its own, in a state folder of its own: runs side by side each keep their load (and
    # their samples) until they end, and stop only their own.
    mkdir -p "$state"
    state=$(mktemp -d "$state/run-XXXXXX")
    pidfile=$state/pid
    start
    trap 'stop; rm -rf "$state"' EXIT
    # The one-minute load average, sampled every 10 s while the command runs.
    samples=$state/samples
    : >"$samples"
    (while :; do cut -d' ' -f1 /proc/loadavg >>"$samples"; sleep 10; done) &
    sampler=$!
    started=$(date +%s)
    status=0
    "$@" || status=$?
    kill "$sampler" 2>/dev/null || true
    elapsed=$(($(date +%s) - started))
    echo "[load] $* ended with $status after $((elapsed / 60)) min $((elapsed % 60)) s;" \
      "load average (1 min) min/mean/max: $(sort -n "$samples" | awk '{a[NR]=$1; s+=$1} END {if (NR) printf "%.1f/%.1f/%.1f", a[1], s/NR, a[NR]}') on $cores cores"
    exit $status
    ;;
  *)
    sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
