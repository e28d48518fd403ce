#!/usr/bin/env python3
"""Writes FONT.FNT, the font file the font text (F6 Alt-T) reads by default: the glyphs
of the 8 x 8 console font the program's screen font comes from, made for the 320-pixel
mode (two bits a pixel, colour 3) and cut to the columns each character uses, so the
letters sit close together as in a proportional font.

Layout (the program reads and writes it the same way): 128-byte records from 1.
Records 1..4: the index, one little-endian word per character code: code 0 holds "FB",
code 32 the spacing word (space width x 128 + letter gap, in half pixels of the
320-pixel mode), any other code the record of its glyph.  A glyph record: size 2 (W - 1),
x offset, y offset, advance (4 x width in bits), then the W image words (width in bits,
height, rows padded to whole bytes, two spare words), continued in the next records,
the last one padded with blanks.

Usage: make_font.py [OUTPUT_DIR] [PSF_FONT]   (defaults: this script's folder and
/usr/share/consolefonts/cp850-8x8.psf.gz).  The file is committed; a test checks that it
equals this script's output.
"""
import gzip
import os
import struct
import sys

RECORD = 128
SPACE_WIDTH, LETTER_GAP = 4, 1  # pixels of the 320-pixel mode
CODES = [c for c in range(33, 256) if c != 127]


def psf_glyphs(path):
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    if data[:2] != b"\x36\x04":
        raise SystemExit("not a PSF1 font: " + path)
    height = data[3]
    if height != 8:
        raise SystemExit("the font is not 8 rows high")
    return [data[4 + 8 * c:4 + 8 * c + 8] for c in range(256)]


def image_words(width_bits, height):
    return (((width_bits + 7) // 8) * height) // 2 + 4


def glyph_image(rows):
    """The used columns of an 8 x 8 cell as a four-colour image array (colour 3)."""
    used = [x for x in range(8) if any(r & (0x80 >> x) for r in rows)]
    left, right = (used[0], used[-1]) if used else (0, 0)
    width = right - left + 1
    bits = 2 * width
    out = bytearray(struct.pack("<hh", bits, 8))
    for r in rows:
        row = bytearray((bits + 7) // 8)
        for x in range(width):
            if r & (0x80 >> (left + x)):
                row[x // 4] |= 3 << (6 - 2 * (x % 4))
        out += row
    words = image_words(bits, 8)
    out += bytes(2 * words - len(out))  # the spare words at the end
    return bits, bytes(out)


def records_of(payload):
    out = b""
    for i in range(0, len(payload), RECORD):
        out += payload[i:i + RECORD].ljust(RECORD, b" ")
    return out


def font_file(glyphs):
    index = bytearray(4 * RECORD)
    index[0:2] = b"FB"
    struct.pack_into("<h", index, 64, (2 * SPACE_WIDTH) * 128 + 2 * LETTER_GAP)
    body = b""
    for c in CODES:
        bits, image = glyph_image(glyphs[c])
        words = len(image) // 2
        record = 5 + len(body) // RECORD
        struct.pack_into("<h", index, 2 * c, record)
        body += records_of(struct.pack("<hhhh", 2 * (words - 1), 0, 0, 4 * bits) + image)
    return bytes(index) + body


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    psf = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/consolefonts/cp850-8x8.psf.gz"
    with open(os.path.join(out_dir, "FONT.FNT"), "wb") as f:
        f.write(font_file(psf_glyphs(psf)))


if __name__ == "__main__":
    main()
