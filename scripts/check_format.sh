#!/usr/bin/env bash
# Fails when a C++ file that git tracks differs from what clang-format makes of it with
# the committed .clang-format; names each such file.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 77; }
status=0
while IFS= read -r f; do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
        echo "$f: not formatted (clang-format -i $f)"
        status=1
    fi
done < <(git ls-files '*.cpp' '*.h')
exit $status
