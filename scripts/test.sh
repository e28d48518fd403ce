#!/usr/bin/env bash
# Installs the dependencies of the tests (scripts/deps.sh test: the run set and the test,
# benchmark, fuzz, web and package tools), builds everything and runs all tests, then runs
# them again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
# KORV_WERROR: any compiler warning fails the build (the tree builds without one).
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORV_TESTS=ON -DKORV_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
if [ "${KORV_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKORV_SANITIZE=ON -DKORV_TESTS=ON \
    -DKORV_WERROR=ON >/dev/null
  cmake --build build/asan -j"$(nproc)"
  ctest --test-dir build/asan --output-on-failure -j"$(nproc)"
fi
