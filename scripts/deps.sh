#!/usr/bin/env bash
# Installs the Debian packages a task needs (run as root), in two sets:
#   bash scripts/deps.sh run    building, installing and running the program
#   bash scripts/deps.sh test   the run set and the tests, benchmarks, fuzz replays, the
#                               browser build and the package checks (the default)
# Add a package to the set whose task needs it; the test set always includes the run set.
set -euo pipefail
source "$(dirname "$0")/apt_install.sh"
runPackages=(
  build-essential cmake pkg-config   # the compiler and the build
  libsdl2-dev                        # the window, keyboard, mouse and sound
  libpng-dev                         # PNG pictures (convert, screenshots)
  libcairo2-dev                      # the printer's pages drawn as PDF
  console-data                       # the 8 x 8 screen font, built into the program
)
testPackages=(
  googletest libgtest-dev libbenchmark-dev   # the unit tests and the benchmarks
  libgd-dev                                  # the yardstick of one graphics benchmark
  python3-pcbasic                            # the reference interpreter of the differential tests
  xvfb xauth xdotool                         # the window tests on a virtual display
  desktop-file-utils man-db lintian dpkg-dev # the installed tree and the Debian package
  poppler-utils                              # reading back the printer's PDF pages
  clang-format                               # the formatting check of the C++ tree
  emscripten chromium                        # the browser build and its test
)

case "${1:-test}" in
  run) aptInstallMissing "${runPackages[@]}" ;;
  test) aptInstallMissing "${runPackages[@]}" "${testPackages[@]}" ;;
  *) echo "usage: deps.sh [run|test]" >&2; exit 2 ;;
esac
