#!/usr/bin/env python3
"""Writes tests/fixtures/fonts/tiny.ttf, a tiny TrueType font (three glyphs: an empty .notdef, a box for 'A', and for 'é' a composite of
the box raised) used as the font fuzzer's seed: small enough to mutate quickly, with every table the
game's font reader looks at. Usage: tools/make-tiny-font.py OUT.ttf"""
import struct
import sys


def box():
    # One contour of four on-curve points: (100,0) (600,0) (600,700) (100,700).
    g = struct.pack(">hhhhh", 1, 100, 0, 600, 700) + struct.pack(">HH", 3, 0)
    g += bytes([0x01] * 4)
    g += struct.pack(">hhhh", 100, 500, 0, -500) + struct.pack(">hhhh", 0, 0, 700, 0)
    return g


def raised_box():
    # ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES: glyph 1 moved up by 100.
    return struct.pack(">hhhhh", -1, 100, 100, 600, 800) + struct.pack(">HHhh", 0x0003, 1, 0, 100)


def pad(b, n=4):
    return b + b"\0" * (-len(b) % n)


def cmap():
    # Format 4: 'A' -> 1, 'é' -> 2, and the closing 0xFFFF segment.
    segs = [(65, 65, 1 - 65), (0xE9, 0xE9, 2 - 0xE9), (0xFFFF, 0xFFFF, 1)]
    n = len(segs)
    body = struct.pack(">HHHH", n * 2, 4, 1, n * 2 - 4)
    body += b"".join(struct.pack(">H", e) for _, e, _ in segs) + b"\0\0"
    body += b"".join(struct.pack(">H", s) for s, _, _ in segs)
    body += b"".join(struct.pack(">h", d if d < 0x8000 else d - 0x10000) for _, _, d in segs)
    body += b"\0\0" * n
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def main(out):
    g1, g2 = pad(box(), 2), pad(raised_box(), 2)
    glyf = g1 + g2
    loca = struct.pack(">HHHH", 0, 0, len(g1) // 2, len(glyf) // 2)
    head = struct.pack(">IIIIHH", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000) + b"\0" * 16
    head += struct.pack(">hhhhHHhhh", 100, 0, 600, 800, 0, 8, 2, 0, 0)
    hhea = struct.pack(">Ihhh", 0x00010000, 800, -200, 0) + struct.pack(">Hhhh", 700, 100, 100, 600)
    hhea += struct.pack(">hhh", 1, 0, 0) + b"\0" * 8 + struct.pack(">hH", 0, 3)
    hmtx = struct.pack(">HhHhHh", 500, 0, 700, 100, 700, 100)
    maxp = struct.pack(">IH", 0x00005000, 3)
    tables = sorted({b"cmap": cmap(), b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx,
                     b"loca": loca, b"maxp": maxp}.items())
    n = len(tables)
    out_bytes = struct.pack(">IHHHH", 0x00010000, n, 64, 2, n * 16 - 64)
    offset = 12 + 16 * n
    data = b""
    for tag, body in tables:
        out_bytes += tag + struct.pack(">III", 0, offset + len(data), len(body))
        data += pad(body)
    open(out, "wb").write(out_bytes + data)


main(sys.argv[1])
