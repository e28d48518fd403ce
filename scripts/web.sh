#!/usr/bin/env bash
# Builds the program for the browser into build/web/site (index.html, korvantelix.js,
# .wasm and .data): installs emscripten (and chromium, for the browser test) with
# apt-get when they are missing (as root), then emcmake and make.  Serve the folder with
#   cd build/web/site && python3 -m http.server 8000 --bind 127.0.0.1
# and open http://127.0.0.1:8000/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${KORV_WEB_NO_INSTALL:-0}" != 1 ]; then
  source scripts/apt_install.sh
  aptInstallMissing emscripten chromium
fi
# emcc's optimizer needs Debian's JavaScript modules (acorn) under any Node.js.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web -j"${KORV_JOBS:-8}"
echo "build/web/site: $(cd build/web/site && ls | tr '\n' ' ')"
