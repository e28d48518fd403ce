#!/usr/bin/env bash
# The installed program: `cmake --install` into a scratch root and the Debian package made
# by cpack, each unpacked and run from there, headless, with a fresh home; the man page
# and the desktop entry checked by their own tools.
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND" >&2' ERR
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

check_tree() {
    local root=$1
    local exe=$root/usr/bin/korvantelix
    test -x "$exe"
    for f in VANTORL.TXT VANTORL.HLP VANTORL.PRT PATTERNS.IMG TILES1.TIL FONT.FNT DEMO.MAC LINKS.MAC; do
        test -s "$root/usr/share/korvantelix/$f"
    done
    test -s "$root/usr/share/icons/hicolor/128x128/apps/korvantelix.png"
    desktop-file-validate "$root/usr/share/applications/korvantelix.desktop"
    # The man page formats without warnings.
    warnings=$(man --warnings -l "$root/usr/share/man/man1/korvantelix.1" 2>&1 >/dev/null || true)
    if [ -n "$warnings" ]; then
        echo "man page warnings: $warnings"; exit 1
    fi
    # Run from the scratch folder: the data must come from the installed tree.
    printf 'n F2 r Right*8 Down*5 Enter y\n' > "$scratch/keys.txt"
    (cd "$scratch" && "$exe" --headless --keys keys.txt --home "$scratch/home-$2" \
        --dump-video "$scratch/video-$2.bin")
    cmp -s "$root/usr/share/korvantelix/VANTORL.TXT" "$scratch/home-$2/C/VANTORL.TXT"
    # The kept rectangle is in video memory: a byte of its top edge is not blank.
    python3 - "$scratch/video-$2.bin" <<'PY'
import sys
v = open(sys.argv[1], 'rb').read()
assert len(v) == 16384 and any(v[:96 * 80]), "nothing drawn"
PY
}

DESTDIR="$scratch/installed" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$scratch/installed" install

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" >/dev/null)
deb=$(ls "$scratch"/package/*.deb)
info=$(dpkg-deb --info "$deb")  # (grep -q in a pipe would cut dpkg-deb off early)
grep -q "Package: korvantelix" <<<"$info"
dpkg-deb -x "$deb" "$scratch/unpacked"
check_tree "$scratch/unpacked" package
echo "installed tree and package: ok"
