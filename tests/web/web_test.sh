#!/usr/bin/env bash
# The browser test (ctest "web"): builds the page with emscripten, then runs it in
# headless chromium against the headless host.  Without emscripten or chromium it is
# skipped (exit 77, ctest's SKIP_RETURN_CODE) with the reason.
# usage: web_test.sh SOURCE_DIR NATIVE_BUILD_DIR
set -uo pipefail
src=$1 build=$2
chromium=${CHROMIUM:-$(command -v chromium || true)}
if ! command -v emcc >/dev/null || ! command -v emcmake >/dev/null; then
  echo "SKIP: emscripten is not installed (apt-get install emscripten); the browser build is not tested"
  exit 77
fi
if [ -z "$chromium" ]; then
  echo "SKIP: chromium is not installed (apt-get install chromium); the page is not tested"
  exit 77
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S "$src" -B "$build/web" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build "$build/web" -j"${KORV_JOBS:-8}" >"$build/web/build.log" 2>&1 ||
  { tail -40 "$build/web/build.log"; exit 1; }
CHROMIUM=$chromium exec python3 "$src/tests/web/web_test.py" "$build/web/site" \
  "$build/korvantelix" "$build/web/test"
