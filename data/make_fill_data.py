#!/usr/bin/env python3
"""Writes the fills' two data files as memory images holding image arrays:

  PATTERNS.IMG  the pattern strip: the 16 two-colour patterns side by side, 240 pixels by
                13 rows, shown at row 178 while a pattern is chosen;
  TILES1.TIL    the tile sheet: 320 x 192 pixels, 8 x 8 tiles of 40 x 24 pixels (the
                size the picker frames), each seamless when laid side by side.

Usage: make_fill_data.py [OUTPUT_DIR]   (default: the folder of this script)
The files are committed; a test checks that they equal this script's output.
"""
import math
import os
import struct
import sys

TILE_W, TILE_H = 40, 24


def memory_image(data: bytes) -> bytes:
    """BSAVE layout: 0xFD, segment, offset, length (little-endian words), data, 0x1A."""
    return struct.pack("<BHHH", 0xFD, 0, 0, len(data)) + data + b"\x1a"


def image_array(width: int, height: int, colour) -> bytes:
    """A four-colour image array: width in bits, height, then rows of packed pixels,
    leftmost pixel in the high bits, each row starting on a byte."""
    out = bytearray(struct.pack("<hh", 2 * width, height))
    for y in range(height):
        row = bytearray((width + 3) // 4)
        for x in range(width):
            row[x // 4] |= (colour(x, y) & 3) << (6 - 2 * (x % 4))
        out += row
    return bytes(out)


# ---- the pattern strip ----------------------------------------------------------------

STRIP_ROW = 178  # screen row of the strip's first row: the checkerboard phase follows it
CELL = 15        # 16 cells of 14 pattern columns and one gap column


def strip_colour(x: int, y: int) -> int:
    n, column = divmod(x, CELL)
    if column == CELL - 1:
        return 0
    a, b = n // 4, n % 4
    # As the pattern fill lays it: odd screen rows a, b, a, b; even rows b, a, b, a.
    return a if (x + y + STRIP_ROW) % 2 else b


# ---- the tile sheet -------------------------------------------------------------------

def bricks(x, y):
    row = y // 6
    return y % 6 == 5 or (x + (5 if row % 2 else 0)) % 10 == 0


def scales(x, y):
    row = y // 12
    cx = (x + (10 if row % 2 else 0)) % 20 - 10
    cy = y % 12
    return abs(math.hypot(cx, 2 * cy) - 10) < 1.2


def wave(x, y):
    return (y - round(2 + 2 * math.sin(2 * math.pi * x / TILE_W))) % 6 == 0


def zigzag(x, y):
    return (y - abs(x % 8 - 4)) % 6 == 0


def weave(x, y):
    return (y % 2 == 0) if (x // 4 + y // 4) % 2 == 0 else (x % 2 == 0)


# Each design says which pixels of a tile (x 0..39, y 0..23) are drawn.
DESIGNS = [
    lambda x, y: True,                                   # solid
    lambda x, y: (x + y) % 2 == 0,                       # half tone
    lambda x, y: x % 2 == 0 and y % 2 == 0,              # quarter tone
    lambda x, y: (x + y) % 8 == 0,                       # diagonal hatch
    lambda x, y: (x - y) % 8 == 0,                       # other diagonal
    lambda x, y: (x + y) % 8 == 0 or (x - y) % 8 == 0,   # cross hatch
    lambda x, y: x % 8 == 0 or y % 8 == 0,               # grid
    lambda x, y: x % 4 == 0 and y % 4 == 0,              # dots
    lambda x, y: y % 3 == 0,                             # rows
    lambda x, y: x % 4 == 0,                             # columns
    lambda x, y: (x // 4 + y // 4) % 2 == 0,             # checkers
    lambda x, y: abs(x % 8 - 4) + abs(y % 8 - 4) == 4,   # diamonds
    bricks,
    scales,
    wave,
    zigzag,
    weave,
]

# Sheet rows: (drawn colour, background colour) for the designs, 8 tiles a row.
ROWS = [(3, 0), (3, 0), (1, 0), (1, 0), (2, 0), (2, 0), (3, 1), (2, 1)]


def sheet_colour(x: int, y: int) -> int:
    column, row = x // TILE_W, y // TILE_H
    drawn, background = ROWS[row]
    design = DESIGNS[(8 * (row % 2) + column + (1 if row >= 6 else 0)) % len(DESIGNS)]
    return drawn if design(x % TILE_W, y % TILE_H) else background


def main() -> None:
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    files = {
        "PATTERNS.IMG": image_array(16 * CELL, 13, strip_colour),
        "TILES1.TIL": image_array(8 * TILE_W, 8 * TILE_H, sheet_colour),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(memory_image(data))


if __name__ == "__main__":
    main()
