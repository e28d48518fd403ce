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
    test -s "$root/usr/share/doc/korvantelix/copyright"
    desktop-file-validate "$root/usr/share/applications/korvantelix.desktop"
    # The man page is gzipped and formats without warnings.
    gzip -t "$root/usr/share/man/man1/korvantelix.1.gz"
    warnings=$(man --warnings -l "$root/usr/share/man/man1/korvantelix.1.gz" 2>&1 >/dev/null || true)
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

# The install builds what it installs: the icon and the man page come with the program's
# own target, so that building that target alone is enough for `cmake --install`.
rm -f "$build/korvantelix.png" "$build/korvantelix.1.gz"
cmake --build "$build" --target korvantelix >/dev/null
DESTDIR="$scratch/installed" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$scratch/installed" install

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" >/dev/null)
deb=$(ls "$scratch"/package/*.deb)
info=$(dpkg-deb --info "$deb")  # (grep -q in a pipe would cut dpkg-deb off early)
grep -q "Package: korvantelix" <<<"$info"
# A maintainer with a mail address off this machine, and dependencies with versions (as
# dpkg-shlibdeps finds them in the binary).
maintainer=$(sed -n 's/^ Maintainer: //p' <<<"$info")
grep -qE '^[^<>@]+ <[^<>@ ]+@[^<>@ ]+\.[a-z]+>$' <<<"$maintainer"
! grep -qi localhost <<<"$maintainer"
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
grep -qE 'libc6 \(>= [0-9]' <<<"$depends"
grep -qE 'libsdl2-2\.0-0 \(>= [0-9]' <<<"$depends"
grep -qE 'libpng16-16 \(>= [0-9]' <<<"$depends"
dpkg-deb -x "$deb" "$scratch/unpacked"
check_tree "$scratch/unpacked" package
# The packaged binary is stripped: no symbol table, no debug sections.
! readelf -S "$scratch/unpacked/usr/bin/korvantelix" | grep -qE '\.symtab|\.debug_'
# Debian's own checks find no error in the package (warnings are allowed).
if command -v lintian >/dev/null; then
    lint=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
    if grep -q '^E: ' <<<"$lint"; then
        echo "lintian reports errors:"; echo "$lint"; exit 1
    fi
else
    echo "lintian is not installed (scripts/deps.sh test installs it)"; exit 1
fi
echo "installed tree and package: ok"
