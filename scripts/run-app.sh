#!/usr/bin/env bash
# Installs what is missing, builds Kelpa and starts it. Extra arguments go to the program
# (for example --quick-note).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
exec "$here/build/kelpa" "$@"
