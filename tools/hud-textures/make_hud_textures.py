#!/usr/bin/env python3
"""Draws the player's HUD pictures (crosshairs, scope overlay, on-screen control discs) as PNG files.

Run from the repository root: tools/hud-textures/make_hud_textures.py (writes assets/textures/*.png).
Only the standard library: pixels are computed here and written with zlib.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "textures")


def write_png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            rows += bytes((clamp(r), clamp(g), clamp(b), clamp(a)))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(round(v))))


def cover(d, edge=0.75):
    """Coverage of a shape at signed distance d (negative inside), softened over about one pixel."""
    return max(0.0, min(1.0, 0.5 - d / (2 * edge)))


def crosshair(rgb):
    size, gap, arm, half = 44, 8, 13, 1.2

    def px(x, y):
        cx = cy = size / 2
        dx, dy = abs(x - cx), abs(y - cy)
        a = 0.0
        # Four arms around an open centre (the target stays visible); a dark outline for light backgrounds.
        for ux, uy in ((dx, dy), (dy, dx)):
            if gap <= ux <= gap + arm:
                a = max(a, cover(uy - half))
        outline = 0.0
        for ux, uy in ((dx, dy), (dy, dx)):
            if gap - 1 <= ux <= gap + arm + 1:
                outline = max(outline, cover(uy - half - 1.2))
        if a > 0:
            return (*rgb, 255 * max(a, outline))
        return (0, 0, 0, 160 * outline)

    return size, size, px


def scope(size=512):
    r_in = size * 0.5 * 0.96

    def px(x, y):
        c = size / 2
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy)
        # Black outside the lens, a soft dark rim, clear glass with a fine reticle and mil dots.
        lens = cover(d - r_in, 2.0)
        rim = max(0.0, min(1.0, (d - r_in * 0.88) / (r_in * 0.12)))
        a = 1 - lens + lens * 0.55 * rim ** 2
        line = 0.0
        thick = 1.0 if min(abs(dx), abs(dy)) < r_in * 0.55 else 3.5
        if abs(dy) < r_in:
            line = max(line, cover(abs(dx) - thick / 2))
        if abs(dx) < r_in:
            line = max(line, cover(abs(dy) - thick / 2))
        if d < 3:
            line = 0
        for k in range(1, 5):
            s = k * r_in * 0.1
            line = max(line, cover(math.hypot(abs(dx) - s, dy) - 2.2), cover(math.hypot(dx, abs(dy) - s) - 2.2))
        a = max(a, line * lens)
        return (0, 0, 0, 255 * a)

    return size, size, px


def disc(fill_alpha, ring_alpha, size=128, fill=255):
    """A disc of grey `fill` inside a white ring; a dark fill keeps a white label readable on bright ground."""

    def px(x, y):
        c = size / 2
        d = math.hypot(x - c, y - c)
        r = size / 2 - 2
        under = cover(d - r) * fill_alpha
        over = cover(abs(d - (r - 2)) - 2) * ring_alpha
        a = over + under * (1 - over)  # the white ring over the fill
        grey = (255 * over + fill * under * (1 - over)) / a if a > 0 else fill
        return (grey, grey, grey, 255 * a)

    return size, size, px


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "crosshair.png": crosshair((255, 255, 255)),
        "crosshair_aiming.png": crosshair((255, 60, 40)),
        "scope_overlay.png": scope(),
        "control_pad.png": disc(0.38, 0.6, fill=20),
        "control_knob.png": disc(0.45, 0.8, 64),
    }
    for name, (w, h, px) in pictures.items():
        write_png(os.path.join(OUT, name), w, h, px)
        print("wrote", name)


if __name__ == "__main__":
    main()
