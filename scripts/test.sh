#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs all tests, then runs them again
# in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
if [ "${KORV_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKORV_SANITIZE=ON >/dev/null
  cmake --build build/asan -j"$(nproc)"
  ctest --test-dir build/asan --output-on-failure -j"$(nproc)"
fi
