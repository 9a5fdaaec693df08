#!/usr/bin/env bash
# Configures and builds everything (pages, host, tests) into build/. With
# KELPA_WARNINGS_AS_ERRORS=ON in the environment (the test command sets it) any compiler warning
# fails the build; a plain local build keeps them warnings.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELPA_WARNINGS_AS_ERRORS="${KELPA_WARNINGS_AS_ERRORS:-OFF}"
cmake --build "$here/build" --parallel
