#!/usr/bin/env python3
"""Writes PNGs of every kind a paint program saves, chunk by chunk with zlib (no image
library), and the video memory each must become, worked out here from the adapter's
layout: rows alternate between the banks at 0 and 8192, 80 bytes a row; mode 1 has four
2-bit pixels a byte, mode 2 eight 1-bit pixels, the leftmost in the high bits.

    png_kinds.py OUTDIR

OUTDIR/cases.txt lists one case a line, tab-separated:
    NAME  ok  MODE  TEXT      the PNG becomes the picture in NAME.bin; its palette's
                              name holds TEXT
    NAME  refused  TEXT       the PNG is refused with a message that holds TEXT
"""
import struct
import sys
import zlib
from pathlib import Path

# The RGBI colours (each set bit AA, intensity 55, colour 6 brown AA5500).
BLACK, CYAN, MAGENTA, GREY, WHITE = 0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA, 0xFFFFFF
MODE1 = [BLACK, CYAN, MAGENTA, GREY]  # background 0, palette 1
MODE2 = [BLACK, WHITE]                # foreground 15


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, depth):
    """A row of samples (each 0..2**depth-1) as bytes, the first in the high bits."""
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(width, height, colour_type, depth, sample_rows, palette=None, trns=None,
        interlaced=False, phys=None, extra=b""):
    """sample_rows[y] is the row's list of samples, channels interleaved."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    raw = bytearray()
    if not interlaced:
        for row in sample_rows:
            raw += b"\0" + pack_row(row, depth)
    else:
        for x0, y0, dx, dy in ADAM7:
            xs = range(x0, width, dx)
            if not xs:
                continue
            for y in range(y0, height, dy):
                row = []
                for x in xs:
                    row += sample_rows[y][x * channels:(x + 1) * channels]
                raw += b"\0" + pack_row(row, depth)
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0,
                                      1 if interlaced else 0))
    if phys:
        out += chunk(b"pHYs", struct.pack(">IIB", phys[0], phys[1], 0))
    out += extra
    if palette is not None:
        out += chunk(b"PLTE", b"".join(struct.pack(">BBB", c >> 16, (c >> 8) & 255, c & 255)
                                       for c in palette))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    out += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    out += chunk(b"IEND", b"")
    return out


def picture(mode):
    """The picture's pixel values: a pattern that uses every value on every row."""
    w, colours = (320, 4) if mode == 1 else (640, 2)
    return [[((x * 7 + y * 3) // 5 + (x * y) // 97) % colours for x in range(w)] for y in range(200)]


def video(mode, pixels):
    mem = bytearray(16384)
    for y, row in enumerate(pixels):
        base = (y & 1) * 8192 + (y >> 1) * 80
        for x, v in enumerate(row):
            if mode == 1:
                mem[base + x // 4] |= v << (6 - 2 * (x % 4))
            else:
                mem[base + x // 8] |= v << (7 - x % 8)
    return bytes(mem)


def enlarge(pixels, across, height):
    """Each pixel `across` times, image row r showing picture row r * 200 // height."""
    return [[v for v in pixels[r * 200 // height] for _ in range(across)] for r in range(height)]


def rgb_samples(values, colours, depth=8, alpha=None):
    """Rows of RGB(A) samples: colours[v]; alpha(x, y, v) gives alpha (None: RGB)."""
    scale = 257 if depth == 16 else 1
    rows = []
    for y, row in enumerate(values):
        out = []
        for x, v in enumerate(row):
            c = colours[v]
            out += [(c >> 16) * scale, ((c >> 8) & 255) * scale, (c & 255) * scale]
            if alpha is not None:
                a = alpha(x, y, v)
                if a == 0:  # what lies under a transparent pixel does not count
                    out[-3:] = [0x12 * scale, 0x9C * scale, 0x47 * scale]
                out.append(a * (scale if a else 1))
        rows.append(out)
    return rows


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    cases = []

    def ok(name, data, mode, pixels, palette_text):
        (out / (name + ".png")).write_bytes(data)
        (out / (name + ".bin")).write_bytes(video(mode, pixels))
        cases.append(f"{name}\tok\t{mode}\t{palette_text}")

    def refused(name, data, text):
        (out / (name + ".png")).write_bytes(data)
        cases.append(f"{name}\trefused\t{text}")

    p1, p2 = picture(1), picture(2)
    name1, name2 = "background 0 (black), palette 1", "foreground 15"

    # Paletted at every depth that holds the colours.
    for depth in (2, 4, 8):
        ok(f"palette{depth}_mode1", png(320, 200, 3, depth, p1, MODE1), 1, p1, name1)
    for depth in (1, 2, 4, 8):
        ok(f"palette{depth}_mode2", png(640, 200, 3, depth, p2, MODE2), 2, p2, name2)
    # A palette with more entries than used, in another order, one of them transparent.
    order = [2, 1, 3, 0]  # value v is palette entry order[v]; entry 2 is transparent
    pal = [MODE1[3], MODE1[1], 0x123456, MODE1[2], 0x777777]
    idx = [[order[v] for v in row] for row in p1]
    ok("palette8_trns", png(320, 200, 3, 8, idx, pal, trns=bytes([255, 255, 0, 255, 255])),
       1, p1, name1)

    # Grey at every depth: black and white (mode 2).
    for depth in (1, 2, 4, 8, 16):
        top = (1 << depth) - 1
        ok(f"grey{depth}", png(640, 200, 0, depth, [[v * top for v in row] for row in p2]),
           2, p2, name2)
    # Grey with a transparent grey value (tRNS): that grey is the background.
    trns_rows = [[0x40 if v == 0 else 0xFF for v in row] for row in p2]
    ok("grey8_trns", png(640, 200, 0, 8, trns_rows, trns=struct.pack(">H", 0x40)), 2, p2, name2)
    # Grey and alpha, 8 and 16 bits: the black pixels fully transparent over grey 0x77.
    for depth in (8, 16):
        top = (1 << depth) - 1
        rows = [sum(([0x77 * (top // 255), 0] if v == 0 else [top, top] for v in row), [])
                for row in p2]
        ok(f"greyalpha{depth}", png(640, 200, 4, depth, rows), 2, p2, name2)

    # RGB and RGBA, 8 and 16 bits.
    for depth in (8, 16):
        ok(f"rgb{depth}", png(320, 200, 2, depth, rgb_samples(p1, MODE1, depth)), 1, p1, name1)
        alpha = lambda x, y, v: 0 if v == 0 else 255
        ok(f"rgba{depth}", png(320, 200, 6, depth, rgb_samples(p1, MODE1, depth, alpha)),
           1, p1, name1)
    ok("rgb8_interlaced", png(320, 200, 2, 8, rgb_samples(p1, MODE1), interlaced=True), 1, p1, name1)
    ok("palette2_interlaced", png(640, 200, 3, 1, p2, MODE2, interlaced=True), 2, p2, name2)
    # As image editors save them: gamma, sRGB and a colour profile name the colours' light,
    # not other numbers.
    tags = chunk(b"gAMA", struct.pack(">I", 45455)) + chunk(b"sRGB", b"\0") + \
        chunk(b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000))
    ok("rgb8_gamma_srgb", png(320, 200, 2, 8, rgb_samples(p1, MODE1), extra=tags,
                              phys=(2835, 2835)), 1, p1, name1)
    ok("palette4_gamma", png(640, 200, 3, 4, p2, MODE2, extra=chunk(b"gAMA", struct.pack(">I", 100000))),
       2, p2, name2)
    # Colours a little off, within 40 in each channel: the nearest palette.
    off = [0x282828, 0x28AA82, 0xAA28AA, 0x828282]
    ok("rgb8_off_by_40", png(320, 200, 2, 8, rgb_samples(p1, off)), 1, p1, name1)
    # Another palette: blue background, green, red, brown.
    other = [0x0000AA, 0x00AA00, 0xAA0000, 0xAA5500]
    ok("rgb8_palette2", png(320, 200, 2, 8, rgb_samples(p1, other)), 1, p1,
       "background 1 (blue), palette 2 (green, red, brown)")

    # Scaled: whole multiples across and down, and the 4:3 exports.
    for w, h, kind in ((640, 400, "palette2"), (960, 200, "rgb"), (320, 600, "rgb"),
                       (320, 240, "palette2"), (960, 720, "rgb"), (1280, 200, "rgb")):
        big = enlarge(p1, w // 320, h)
        data = png(w, h, 3, 2, big, MODE1) if kind == "palette2" else \
            png(w, h, 2, 8, rgb_samples(big, MODE1))
        ok(f"mode1_{w}x{h}_{kind}", data, 1, p1, name1)
    for w, h, kind in ((640, 480, "palette1"), (1280, 960, "grey"), (1280, 200, "palette1"),
                       (640, 400, "rgba")):
        big = enlarge(p2, w // 640, h)
        if kind == "palette1":
            data = png(w, h, 3, 1, big, MODE2)
        elif kind == "grey":
            data = png(w, h, 0, 8, [[v * 255 for v in row] for row in big])
        else:
            data = png(w, h, 6, 8, rgb_samples(big, MODE2, 8, lambda x, y, v: 255))
        ok(f"mode2_{w}x{h}_{kind}", data, 2, p2, name2)
    # 640 x 400 in four colours: only mode 1 has them.
    big = enlarge(p1, 2, 400)
    ok("mode1_640x400_rgb", png(640, 400, 2, 8, rgb_samples(big, MODE1)), 1, p1, name1)

    # Refusals.
    mixed = enlarge(p1, 2, 400)
    mixed[7][5] = (mixed[7][5] + 1) % 4
    refused("mixed_block", png(640, 400, 3, 2, mixed, MODE1),
            "the block of pixels 4..5 across, 6..7 down (picture pixel 2,3 of mode 1) is not a single colour")
    mixed43 = enlarge(p1, 1, 240)
    # In a 4:3 export of 240 rows, image row r shows picture row r * 200 // 240: rows 6
    # and 7 are picture row 5.
    mixed43[7][10] = (mixed43[7][10] + 1) % 4
    refused("mixed_block_43", png(320, 240, 2, 8, rgb_samples(mixed43, MODE1)),
            "the block of pixels 10..10 across, 6..7 down (picture pixel 10,5 of mode 1)")
    refused("wrong_size", png(321, 200, 2, 8, [[0] * 963] * 200), "the PNG is 321 x 200 pixels")
    refused("wrong_height", png(320, 250, 2, 8, [[0] * 960] * 250), "the PNG is 320 x 250 pixels")
    refused("off_by_41", png(320, 200, 2, 8, rgb_samples(p1, [0x292929, CYAN, MAGENTA, GREY])),
            "do not fit any palette of mode 1")
    five = [[(x // 3) % 5 for x in range(320)] for _ in range(200)]
    refused("five_colours", png(320, 200, 2, 8, rgb_samples(five, MODE1 + [0xAA0000])),
            "the PNG uses 5 colours; mode 1 has 4")
    refused("two_on_one_entry", png(640, 200, 0, 8, [[v for v in row] for row in p2]),
            "do not fit any palette of mode 2")
    cut = png(320, 200, 2, 8, rgb_samples(p1, MODE1))
    refused("cut_short", cut[:len(cut) // 2], "")
    refused("not_png", b"GIF89a" + bytes(100), "not a PNG file")

    (out / "cases.txt").write_text("\n".join(cases) + "\n")


if __name__ == "__main__":
    main()
