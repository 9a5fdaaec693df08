#!/usr/bin/env bash
# Configures and builds everything (pages, host, tests) into build/. Any compiler warning fails
# the build, the same for the app and the tests, so that switching between `run-app.sh` and
# `test-all.sh` rebuilds nothing. KELPA_WARNINGS_AS_ERRORS=OFF in the environment keeps warnings
# warnings (for a compiler other than Debian 12's); the folder keeps that choice until it is set
# again.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ -n "${KELPA_WARNINGS_AS_ERRORS:-}" ]; then
  options+=(-DKELPA_WARNINGS_AS_ERRORS="$KELPA_WARNINGS_AS_ERRORS")
fi
cmake -S "$here" -B "$here/build" -G Ninja "${options[@]}"
cmake --build "$here/build" --parallel
