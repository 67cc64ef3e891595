#!/usr/bin/env python3
"""Draws the target counters' pictures: one side silhouette per creature kind, in the creature's colours,
as assets/textures/targets/<Kind>.png (96 x 64, transparent around the shape).

Run from anywhere: tools/target_icons.py. Only the standard library; the PNG writer is the HUD tool's.
"""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "textures", "targets")
W, H = 96, 64

_spec = importlib.util.spec_from_file_location("hud", os.path.join(HERE, "hud-textures", "make_hud_textures.py"))
hud = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(hud)


# Signed distances (negative inside), in pixels, y down.
def ellipse(cx, cy, rx, ry):
    def d(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1) * min(rx, ry)
    return d


def limb(ax, ay, bx, by, r0, r1=None):
    """A tapered capsule from (ax, ay), radius r0, to (bx, by), radius r1."""
    r1 = r0 if r1 is None else r1

    def d(x, y):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - ax - t * vx, y - ay - t * vy) - (r0 + (r1 - r0) * t)
    return d


def triangle(*pts):
    def d(x, y):
        inside = True
        edge = 1e9
        for i in range(3):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % 3]
            cross = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)
            area = (pts[1][0] - pts[0][0]) * (pts[2][1] - pts[0][1]) - (pts[1][1] - pts[0][1]) * (pts[2][0] - pts[0][0])
            if cross * area < 0:
                inside = False
            edge = min(edge, limb(x0, y0, x1, y1, 0)(x, y))
        return -edge if inside else edge
    return d


def legs(*feet, top=38, r=3.2):
    return [limb(x, top, fx, 58, r, r * 0.8) for x, fx in feet]


# Each kind: (body colour, accent colour, body parts, accent parts).
KINDS = {
    "Trex": ((0.35, 0.45, 0.25), (0.9, 0.85, 0.6),
             [ellipse(44, 32, 20, 12), limb(26, 30, 4, 22, 8, 1.5), limb(56, 26, 68, 14, 7),
              ellipse(74, 14, 13, 8), limb(60, 34, 66, 40, 1.8)] + legs((38, 36), (50, 52), top=36, r=4.5),
             [limb(66, 18, 84, 18, 1.2)]),
    "Raptor": ((0.42, 0.55, 0.25), (0.9, 0.8, 0.1),
               [ellipse(46, 30, 15, 8), limb(32, 29, 4, 24, 5, 1), limb(56, 27, 66, 17, 4),
                ellipse(72, 16, 9, 5), limb(56, 32, 62, 38, 1.5)] + legs((42, 40), (50, 54), top=34, r=3),
               [ellipse(75, 14, 1.6, 1.6)]),
    "Allosaurus": ((0.62, 0.3, 0.18), (0.9, 0.55, 0.1),
                   [ellipse(44, 32, 19, 11), limb(27, 31, 4, 24, 7, 1.5), limb(56, 27, 67, 16, 6),
                    ellipse(74, 16, 12, 7), limb(60, 34, 66, 40, 1.6)] + legs((38, 36), (50, 52), top=36, r=4.2),
                   [triangle((68, 10), (74, 3), (78, 10)), triangle((76, 10), (81, 4), (84, 11))]),
    "Triceratops": ((0.68, 0.48, 0.3), (0.95, 0.93, 0.85),
                    [ellipse(42, 32, 24, 13), limb(20, 32, 6, 36, 6, 1.5), ellipse(70, 34, 10, 8),
                     ellipse(64, 24, 6, 13)] + legs((26, 24), (34, 36), (52, 54), (58, 62), top=40, r=4.5),
                    [limb(72, 28, 88, 18, 2.2, 0.6), limb(78, 38, 86, 32, 1.8, 0.5)]),
    "Stegosaurus": ((0.35, 0.5, 0.42), (0.85, 0.42, 0.18),
                    [ellipse(44, 34, 24, 12), limb(22, 34, 4, 40, 6, 1.5), limb(64, 38, 80, 44, 4, 3),
                     ellipse(82, 44, 6, 4)] + legs((28, 26), (36, 38), (52, 54), (60, 62), top=40, r=4.5),
                    [triangle((28, 26), (32, 14), (38, 24)), triangle((38, 22), (44, 9), (50, 22)),
                     triangle((50, 23), (56, 12), (60, 26)), limb(6, 38, 2, 32, 1.2, 0.4)]),
    "Brachiosaurus": ((0.5, 0.56, 0.66), (0.85, 0.88, 0.95),
                      [ellipse(38, 38, 22, 11), limb(18, 38, 3, 44, 5, 1.2), limb(52, 32, 74, 8, 5, 3.5),
                       ellipse(78, 7, 7, 4)] + legs((26, 24), (32, 32), (46, 46), (52, 54), top=42, r=4.2),
                      [ellipse(81, 6, 1.4, 1.4)]),
}


def icon(kind):
    body, accent, parts, details = KINDS[kind]

    def pixel(x, y):
        db = min(p(x, y) for p in parts)
        da = min(p(x, y) for p in details)
        outline = min(db, da) - 1.5  # a dark rim reads against any sky or sand
        a = hud.cover(outline)
        if a <= 0:
            return (0, 0, 0, 0)
        col = accent if da < 0 and da <= db + 1.0 else body
        inner = hud.cover(min(db, da))
        shade = 0.75 + 0.25 * max(0.0, min(1.0, 1 - y / H))
        rgb = [255 * (c * shade * inner + 0.08 * (1 - inner)) for c in col]
        return (*rgb, 255 * a)
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    for kind in KINDS:
        hud.write_png(os.path.join(OUT, kind + ".png"), W, H, icon(kind))


if __name__ == "__main__":
    main()
