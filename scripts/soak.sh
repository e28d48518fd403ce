#!/usr/bin/env bash
# The soak of the test suite, for longer: RUNS random key scripts of KEYS keys each,
# from the seeds FIRST, FIRST+1, ..., through the sanitizer build (build/asan) and then
# the release build (build).  A run fails when the program stops reading keys for
# WATCHDOG seconds, dies, or a sanitizer speaks; the failing seeds and their shortest
# scripts are printed and kept in soak-failures/.
#
#   bash scripts/soak.sh [RUNS=500] [KEYS=5000] [FIRST=1000]
#   JOBS=8 WATCHDOG=20 ONLY=asan bash scripts/soak.sh 2000
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-500}
keys=${2:-5000}
first=${3:-1000}
jobs=${JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
# The sanitizer build runs about ten times slower: a wide-pen figure that takes a second
# in the release build would pass for a hang there at 10 seconds.
watchdog=${WATCHDOG:-10}
asanWatchdog=${WATCHDOG:-30}
status=0
for kind in asan release; do
  if [ -n "${ONLY:-}" ] && [ "$ONLY" != "$kind" ]; then continue; fi
  if [ "$kind" = asan ]; then
    dir=build/asan
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DKORV_SANITIZE=ON >/dev/null
  else
    dir=build
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$dir" -j"$jobs" --target korvantelix korv_soak >/dev/null
  echo "== $kind build ($dir)"
  "$dir/tests/e2e/korv_soak" --exe "$dir/korvantelix" --runs "$runs" --keys "$keys" \
    --first "$first" --jobs "$jobs" \
    --watchdog "$([ "$kind" = asan ] && echo "$asanWatchdog" || echo "$watchdog")" \
    --keep "soak-failures/$kind" ||
    status=1
done
exit $status
