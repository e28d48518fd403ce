#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (run as root).
set -euo pipefail
source "$(dirname "$0")/apt_install.sh"
aptInstallMissing build-essential cmake pkg-config libsdl2-dev libpng-dev libcairo2-dev googletest libgtest-dev \
  libbenchmark-dev libgd-dev console-data python3-pcbasic xvfb xauth desktop-file-utils \
  man-db emscripten chromium poppler-utils
