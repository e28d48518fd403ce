#!/usr/bin/env bash
# Fails when a file under src/ includes a folder that is not below its own.  The order
# runs from the bottom up: a folder may include its own headers and those of every
# folder listed before it.  The emulated PC (src/platform) includes only itself.
set -euo pipefail
cd "$(dirname "$0")/../src"
order=(platform program store ui errors
       tools blocks print files text macros transforms shapes layers links setup
       core)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
# Folder names of the platform components, reached as "video/..." and so on.  A name
# that is also a family's folder (files/) is told apart by where the header is.
declare -A shared
for d in platform/*/; do
    n=$(basename "$d")
    if [ -n "${rank[$n]+x}" ]; then shared[$n]=1; else rank[$n]=0; fi
done

status=0
while IFS= read -r file; do
    top=${file%%/*}
    # Inside the emulated PC the components' own order is the build's (CMakeLists.txt);
    # here it only matters that none of them reaches into the program.
    [ "$top" = platform ] && top=$(echo "$file" | cut -d/ -f2)
    [ -n "${rank[$top]+x}" ] || { echo "$file: folder $top is not in the layer order"; status=1; continue; }
    own=${rank[$top]}
    [ "${file%%/*}" = platform ] && own=0
    while IFS= read -r inc; do
        dir=${inc%%/*}
        [ "$dir" = "$inc" ] && continue  # a header of the same folder
        incRank=${rank[$dir]:-}
        if [ -n "${shared[$dir]+x}" ] && [ ! -e "$inc" ]; then incRank=0; fi
        if [ -z "${rank[$dir]+x}" ]; then
            echo "$file: includes $inc from unknown folder $dir"; status=1
        elif [ "$own" -eq 0 ] && [ "$incRank" -gt 0 ]; then
            echo "$file: the emulated PC includes $inc of the program"; status=1
        elif [ "$top" != "$dir" ] && [ "$incRank" -ge "$own" ] && [ "$own" -gt 0 ]; then
            echo "$file: includes $inc, which is not below $top"; status=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)
exit $status
