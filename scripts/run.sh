#!/usr/bin/env bash
# Installs what building and running the program needs (scripts/deps.sh run: the compiler,
# cmake, SDL2, libpng, cairo and the console font; no test tools), builds the program and starts
# it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
# Without the test libraries: only the program (and what it installs) is built.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORV_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target korvantelix
exec build/korvantelix "$@"
