#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over every C++ file of the host that the build compiles; fails on
# any finding. Needs a configured build folder (build/compile_commands.json): ./scripts/build.sh
# first. Usage: scripts/lint.sh [build folder] [file regex]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
filter=${2:-"$here/(src|tests|bench|tools)/"}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "[lint] $build/compile_commands.json is missing: configure the build first" >&2
  exit 2
fi
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
run-clang-tidy -quiet -p "$build" -j "$jobs" "$filter"
