#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (run as root).
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev googletest libgtest-dev
          libbenchmark-dev libgd-dev console-data python3-pcbasic xvfb xauth desktop-file-utils
          man-db emscripten chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
