#!/usr/bin/env python3
"""Draws demo/tekstura.bmp, the demo cube's texture: 256 x 256 pixels, 24-bit,
stored bottom-up, with an orientation that shows at a glance.

What it shows (x to the right, y downwards from the top-left corner):
  - a light cream background with a faint darker tile grid every 32 pixels;
  - a warm amber band along the top (rows 0-47) and a cool slate-blue band
    along the bottom (rows 208-255);
  - a large charcoal letter "F" in the middle, which reads wrong when the
    picture is mirrored or turned;
  - a solid 40 x 40 square in each corner:
        top-left     red     (200,  50,  45)
        top-right    green   ( 50, 160,  70)
        bottom-left  blue    ( 45,  85, 200)
        bottom-right yellow  (235, 200,  40)
Run from anywhere: python3 scripts/make_texture.py [output path]
"""
import os
import struct
import sys

SIZE = 256
CORNER = 40

BACKGROUND = (235, 228, 214)
GRID = (214, 205, 188)
TOP_BAND = (222, 160, 96)
BOTTOM_BAND = (110, 150, 190)
LETTER = (60, 64, 80)
TOP_LEFT = (200, 50, 45)
TOP_RIGHT = (50, 160, 70)
BOTTOM_LEFT = (45, 85, 200)
BOTTOM_RIGHT = (235, 200, 40)

# The letter as rectangles (x0, y0, x1, y1), ends exclusive.
LETTER_BARS = [
    (88, 64, 112, 192),   # stem
    (88, 64, 176, 88),    # top arm
    (88, 118, 152, 140),  # middle arm
]


def inside(x, y, box):
    x0, y0, x1, y1 = box
    return x0 <= x < x1 and y0 <= y < y1


def colour_at(x, y):
    far = SIZE - CORNER
    if x < CORNER and y < CORNER:
        return TOP_LEFT
    if x >= far and y < CORNER:
        return TOP_RIGHT
    if x < CORNER and y >= far:
        return BOTTOM_LEFT
    if x >= far and y >= far:
        return BOTTOM_RIGHT
    if any(inside(x, y, bar) for bar in LETTER_BARS):
        return LETTER
    if y < 48:
        return TOP_BAND
    if y >= SIZE - 48:
        return BOTTOM_BAND
    if x % 32 in (0, 31) or y % 32 in (0, 31):
        return GRID
    return BACKGROUND


def bmp_bytes():
    stride = SIZE * 3  # already a multiple of 4: no row padding
    pixels = bytearray()
    for y in reversed(range(SIZE)):  # bottom row first
        for x in range(SIZE):
            r, g, b = colour_at(x, y)
            pixels += bytes((b, g, r))
    assert len(pixels) == stride * SIZE
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixels)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "demo", "tekstura.bmp")
    with open(out, "wb") as f:
        f.write(bmp_bytes())


if __name__ == "__main__":
    main()
