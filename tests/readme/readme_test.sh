#!/usr/bin/env bash
# Every command line of README.md, run as written, in its order, in a scratch folder whose
# `build` is this build, with a fresh home (HOME in the scratch folder, no XDG_* set), as
# a new user would follow it.  Each line's result is checked:
#   - headless runs, --help and convert: exit 0 and the files they name, with the right
#     content (a picture drawn, the demo scene rather than the set-up screen);
#   - window runs: on a virtual display (Xvfb), the window opens and stays up, and the
#     program ends cleanly when it is closed;
#   - cmake --install (into a DESTDIR) and cpack: the files they make;
#   - bash scripts/*.sh: not run here (they install packages and build this very tree;
#     scripts/test.sh is the one running this test), but checked to exist and to parse;
#   - the web server line: not run (the web test serves and drives the page).
# A line of any other form fails the test, so that a new README line gets a check.
set -euo pipefail
source=$1
build=$(cd "$2" && pwd)
scratch=$(mktemp -d)
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/run" "$scratch/home"
ln -s "$build" "$scratch/run/build"
cd "$scratch/run"
export HOME=$scratch/home
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_PICTURES_DIR DISPLAY WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy

# The command lines: the indented lines of the README's examples, without the comment
# that follows two blanks and a #.
mapfile -t lines < <(grep -E '^    (bash |build/|cmake |\(cd |cd |printf )' "$source/README.md" |
    sed -E 's/^    //; s/ {2,}# .*$//; s/ +$//')
[ "${#lines[@]}" -gt 0 ] || { echo "no command lines found in README.md"; exit 1; }

fail() { echo "FAILED: $line"; echo "  $*"; exit 1; }

# PNG checks, by a small reader of its own (8-bit RGB or RGBA, or paletted, not interlaced).
png() {
    python3 - "$@" <<'PY'
import struct, sys, zlib
path, check = sys.argv[1], sys.argv[2]
data = open(path, 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
pos, idat, plte = 8, b'', None
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR':
        w, h, depth, ctype, _, _, lace = struct.unpack('>IIBBBBB', body)
    elif kind == b'PLTE':
        plte = [tuple(body[i:i + 3]) for i in range(0, n, 3)]
    elif kind == b'IDAT':
        idat += body
    pos += 12 + n
assert lace == 0
raw = zlib.decompress(idat)
if ctype == 3:
    bpp, per = 1, 8 // depth
    stride = (w * depth + 7) // 8
else:
    assert depth == 8 and ctype in (2, 6)
    bpp = 3 if ctype == 2 else 4
    stride = w * bpp
rows, prev, i = [], bytearray(stride), 0
for y in range(h):
    f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
    i += 1 + stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b, c = prev[x], prev[x - bpp] if x >= bpp else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2,
                a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c][f]
        line[x] = (line[x] + pred) & 255
    prev = line
    if ctype == 3:
        rows.append([plte[(line[x * depth // 8] >> (8 - depth - (x * depth) % 8)) & ((1 << depth) - 1)] for x in range(w)])
    else:
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
def lit(top, bottom):
    return sum(1 for r in rows[top:bottom] for px in r if px != (0, 0, 0))
area = h * 192 // 200  # the drawing area, above the bottom line
if check == 'drawn':
    assert lit(0, area) > 100, 'nothing drawn in the picture'
elif check == 'demo':
    # The demo's filled box (light magenta) is there, and its closing line on the
    # bottom line (rather than the set-up screen, which is text over the whole screen).
    magenta = sum(1 for r in rows[:area] for px in r if px[0] > 200 and px[1] < 120 and px[2] > 200)
    assert magenta > 1000, 'no filled box: %d' % magenta
    assert lit(area, h) > 200, 'no closing line'
else:
    assert (w, h) == tuple(int(v) for v in check.split('x')), (w, h)
PY
}

window() {
    # The window host on a virtual display: the window opens, the program keeps running,
    # and closing it (as the desktop does at logout) ends the program cleanly.
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
        fail "Xvfb and xdotool are needed for the window lines (scripts/deps.sh test)"
    if [ -z "$xvfb" ]; then
        Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$scratch/display" >/dev/null 2>&1 &
        xvfb=$!
        for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
        [ -s "$scratch/display" ] || fail "Xvfb did not start"
    fi
    local pid status=0
    DISPLAY=:$(cat "$scratch/display") bash -c "$line" >"$scratch/out" 2>&1 &
    pid=$!
    DISPLAY=:$(cat "$scratch/display") timeout 20 xdotool search --sync --class korvantelix \
        >/dev/null || fail "no window opened: $(cat "$scratch/out")"
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "the program ended by itself: $(cat "$scratch/out")"
    kill -TERM "$pid"
    wait "$pid" || status=$?
    # 1: the window was closed with a picture kept for recovery (it says so).
    [ "$status" = 0 ] || [ "$status" = 1 ] || fail "status $status: $(cat "$scratch/out")"
}

for line in "${lines[@]}"; do
    case "$line" in
    "bash scripts/"*)
        script=$(awk '{print $2}' <<<"$line")
        [ -f "$source/$script" ] || fail "$script does not exist"
        bash -n "$source/$script" || fail "$script does not parse"
        ;;
    "cd build/web/site && python3 -m http.server"*) ;;
    "cmake --install build"*)
        DESTDIR=$scratch/root bash -c "$line" >/dev/null || fail "install failed"
        [ -x "$scratch/root/usr/local/bin/korvantelix" ] ||
            fail "no installed program"
        ;;
    "(cd build && cpack -G DEB)")
        before=$(date +%s)
        bash -c "$line" >/dev/null || fail "cpack failed"
        deb=$(ls -t build/*.deb)
        deb=${deb%%$'\n'*}  # the newest
        [ "$(stat -c %Y "$deb")" -ge "$before" ] || fail "no new package"
        info=$(dpkg-deb --info "$deb")  # (grep -q in a pipe would cut dpkg-deb off early)
        grep -q "Package: korvantelix" <<<"$info" || fail "not the package"
        ;;
    "printf "*)
        bash -c "$line" || fail "status $?"
        ;;
    build/korvantelix*--headless* | "build/korvantelix --help"* | "build/korvantelix convert"*)
        bash -c "$line" >"$scratch/out" 2>&1 || fail "status $?: $(cat "$scratch/out")"
        case "$line" in
        *--help*) grep -q '^Usage: korvantelix' "$scratch/out" || fail "no usage text" ;;
        *"-- DEMO") png demo.png demo || fail "demo.png is not the demo scene" ;;
        *"--screenshot out.png"*)
            png out.png drawn || fail "out.png shows no drawing"
            [ -s "$HOME/.local/share/korvantelix/B/CIRCLE.PIC" ] || fail "CIRCLE.PIC not saved"
            ;;
        *"-o circle.png") png circle.png 320x200 || fail "circle.png is not the picture" ;;
        *"-o big.png --scale 3") png big.png 960x720 || fail "big.png is not 960 x 720" ;;
        *"-o CIRCLE.PIC")
            # The round trip gives the saved picture's pixels back (the video memory's
            # displayed bytes, after the 7-byte header).
            cmp <(tail -c +8 CIRCLE.PIC | head -c 8000) \
                <(tail -c +8 "$HOME/.local/share/korvantelix/B/CIRCLE.PIC" | head -c 8000) ||
                fail "the round trip changed the picture"
            ;;
        *) fail "a headless line without a check here" ;;
        esac
        ;;
    build/korvantelix*)
        window
        case "$line" in
        *"--printer-pages printout"*) [ -d printout ] || fail "no printout folder" ;;
        esac
        ;;
    *) fail "a README command line this test does not know" ;;
    esac
    echo "ok: $line"
done
