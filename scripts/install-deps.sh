#!/usr/bin/env bash
# Installs what building and testing Kelpa needs on Debian 12: the system packages (only the
# missing ones, so a prepared machine pays nothing) and the page dependencies from the lock file.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config clang-format clang-tidy
  libgtk-3-dev libwebkit2gtk-4.1-dev libsqlite3-dev nlohmann-json3-dev libbrotli-dev libpng-dev libicu-dev libssl-dev
  libx11-dev libxrandr-dev libxext-dev libxtst-dev libayatana-appindicator3-dev libegl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-xkb-utils openbox dbus dbus-x11 at-spi2-core xdotool x11-utils xclip webkit2gtk-driver
  chromium fonts-dejavu-core nodejs npm stress-ng gdb sqlite3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    # node and npm may come from elsewhere on a prepared machine
    if { [ "$p" = nodejs ] && command -v node >/dev/null; } || { [ "$p" = npm ] && command -v npm >/dev/null; }; then
      continue
    fi
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "[install-deps] installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cd "$here/web"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
