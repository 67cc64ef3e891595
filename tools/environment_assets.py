"""The content of the five environments, written by tools/environments.py: props and where they stand,
the meshes and templates they are made of, each environment's look (sky, sun, fog, ground colours), the
terrain templates, the gameplay scene's EnvironmentSetting records, and the checks run by `--check`.
The ground's shape, the vantage points and the firing fields are in environments.py."""
import json
import math
import os
import sys

from environments import (AFRICAN_WATERHOLE, ENVIRONMENTS, FIELD_FAR, FIELD_HALF_ANGLE, FIELD_NEAR,
                          MAX_FIELD_SLOPE, ORIGIN_X, ORIGIN_Z, PLAYER_HEIGHT, RIVER_BANK, ROOT, SAMPLES, SIZE,
                          VOLCANIC_LAVA_POOLS, _rng, env_index, field, grid, height_at, river_reaches, slope_at,
                          tropical_river_x, vantage, water_level, wet)

# ---- Props ----------------------------------------------------------------------------------------------
# A prop is an instance of a template in assets/templates/: {"template", "position", "rotation", "scale",
# "radius"} with `radius` its solid footprint at that scale (0 for props creatures walk through).

# Prop template name -> footprint radius at scale 1.
PROP_RADIUS = {
    "SandstoneRock": 0.5, "BasaltRock": 0.5, "GreyRock": 0.5, "AshRock": 0.5,
    "Cactus": 0.4, "RuinColumn": 0.6, "RuinWall": 2.2, "PalmTree": 0.4, "JungleTree": 0.7,
    "Bush": 0.0, "Acacia": 0.4, "Hut": 2.6, "DeadTree": 0.3, "Kraal": 0.0,
}


def _clear_of_view(x, z):
    """Props stay out of the firing field (so every place of it stays open to creatures and levels) and out
    of the first 60 units in front of the player, where they would fill the view."""
    d = math.hypot(x, z)
    bearing = abs(math.degrees(math.atan2(x, z)))
    if d <= FIELD_FAR + 12.0 and bearing <= FIELD_HALF_ANGLE + 1.5:
        return False
    return d > 60.0 or z < -8.0


def _scatter(env, rng, count, template, where, scale=(1.0, 1.0), sink=0.0, tries=40):
    """`count` props of `template` at random points chosen by `where(rng)` and kept when dry and clear of
    the view; each turned and sized at random."""
    out = []
    wl = water_level(env)
    for _ in range(count):
        for _ in range(tries):
            x, z = where(rng)
            if not (ORIGIN_X + 20 < x < ORIGIN_X + SIZE - 20 and ORIGIN_Z + 20 < z < ORIGIN_Z + SIZE - 20):
                continue
            if not _clear_of_view(x, z):
                continue
            y = height_at(env, x, z)
            if wl is not None and y < wl + 1.0:
                continue
            s = scale[0] + (scale[1] - scale[0]) * rng()
            out.append({"template": template, "position": [round(x, 2), round(y - sink * s, 2), round(z, 2)],
                        "rotation": [0, round(360.0 * rng(), 1), 0], "scale": [round(s, 2)] * 3,
                        "radius": round(PROP_RADIUS[template] * s, 2)})
            break
    return out


def _beside_field(rng, near=60.0, far=FIELD_FAR + 40.0):
    """Along the field's edges, just outside it: props that frame the field without standing in it."""
    d = near + (far - near) * rng()
    side = 1.0 if rng() < 0.5 else -1.0
    b = math.radians(side * (FIELD_HALF_ANGLE + 2.0 + 14.0 * rng()))
    return d * math.sin(b), d * math.cos(b)


def _around(rng, near=FIELD_FAR * 0.4, far=1150.0, half=80.0):
    """Outside the field's sector, framing the view: to its sides and beyond its far end."""
    d = near + (far - near) * rng()
    side = 1.0 if rng() < 0.5 else -1.0
    b = math.radians(side * (FIELD_HALF_ANGLE + 4.0 + (half - FIELD_HALF_ANGLE) * rng()))
    if rng() < 0.3:  # beyond the far end, straight ahead
        d = FIELD_FAR + 60.0 + 400.0 * rng()
        b = math.radians((2.0 * rng() - 1.0) * (FIELD_HALF_ANGLE + 10.0))
    return d * math.sin(b), d * math.cos(b)



def _ring(cx, cz, r0, r1):
    def where(rng):
        a = 2 * math.pi * rng()
        r = r0 + (r1 - r0) * rng()
        return cx + r * math.sin(a), cz + r * math.cos(a)
    return where


def _desert_props(env, rng):
    p = _scatter(env, rng, 14, "SandstoneRock", _beside_field, (2.0, 5.0), 0.3)
    p += _scatter(env, rng, 40, "SandstoneRock", _around, (5.0, 16.0), 0.35)
    p += _scatter(env, rng, 18, "Cactus", _beside_field, (0.8, 1.4))
    p += _scatter(env, rng, 30, "Cactus", _around, (0.8, 1.6))
    # A ruined temple beside the field on the right: a colonnade and broken walls.
    cx, cz = 330.0, 330.0
    for k in range(8):
        x, z = cx + (k % 4) * 14.0 - 21.0, cz + (k // 4) * 30.0 - 15.0
        h = 0.6 + 0.4 * rng()
        p.append({"template": "RuinColumn", "position": [x, round(height_at(env, x, z) - 0.3, 2), z],
                  "rotation": [0, 0, 0], "scale": [1.4, round(1.4 * h, 2), 1.4], "radius": 0.84})
    for x, z, yaw in ((cx - 34.0, cz, 90.0), (cx + 34.0, cz + 6.0, 90.0), (cx, cz + 40.0, 0.0)):
        p.append({"template": "RuinWall", "position": [x, round(height_at(env, x, z) - 0.4, 2), z],
                  "rotation": [0, yaw, 0], "scale": [1.5, 1.0, 1.5], "radius": 3.3})
    return p


def _desert_night_props(env, rng):
    p = _scatter(env, rng, 22, "BasaltRock", _beside_field, (2.5, 7.0), 0.3)
    p += _scatter(env, rng, 60, "BasaltRock", _around, (6.0, 22.0), 0.3)
    p += _scatter(env, rng, 16, "Cactus", _beside_field, (0.8, 1.3))
    p += _scatter(env, rng, 14, "DeadTree", _beside_field, (1.0, 1.8))
    p += _scatter(env, rng, 20, "DeadTree", _around, (1.0, 2.0))
    return p


def _tropical_props(env, rng):
    def bank(rng):
        z = 90.0 + 900.0 * rng()
        side = 1.0 if rng() < 0.5 else -1.0
        return tropical_river_x(z) + side * (48.0 + 40.0 * rng()), z

    p = _scatter(env, rng, 26, "PalmTree", bank, (0.9, 1.3))
    p += _scatter(env, rng, 10, "JungleTree", _beside_field, (0.9, 1.3))
    p += _scatter(env, rng, 130, "JungleTree", _around, (1.0, 1.8))
    p += _scatter(env, rng, 40, "PalmTree", _around, (1.0, 1.4))
    p += _scatter(env, rng, 40, "Bush", _beside_field, (1.0, 2.2))
    p += _scatter(env, rng, 60, "Bush", _around, (1.5, 3.0))
    p += _scatter(env, rng, 12, "GreyRock", _beside_field, (2.0, 4.0), 0.3)
    return p


def _volcanic_props(env, rng):
    p = _scatter(env, rng, 24, "AshRock", _beside_field, (2.5, 6.0), 0.3)
    p += _scatter(env, rng, 70, "AshRock", _around, (6.0, 20.0), 0.3)
    p += _scatter(env, rng, 18, "DeadTree", _beside_field, (1.0, 1.6))
    p += _scatter(env, rng, 16, "DeadTree", _around, (1.2, 2.0))
    return p


def _african_props(env, rng):
    p = _scatter(env, rng, 22, "Acacia", _beside_field, (0.9, 1.4))
    p += _scatter(env, rng, 60, "Acacia", _around, (1.0, 1.6))
    p += _scatter(env, rng, 40, "Bush", _beside_field, (0.8, 1.6))
    p += _scatter(env, rng, 30, "Bush", _around, (1.0, 2.0))
    p += _scatter(env, rng, 10, "GreyRock", _beside_field, (2.0, 4.0), 0.3)
    for kx, kz, kr in ((-620.0, 700.0, 80.0), (560.0, 900.0, 100.0), (90.0, 1250.0, 110.0)):
        p += _scatter(env, rng, 10, "GreyRock", _ring(kx, kz, 0, kr), (8.0, 18.0), 0.3)
    # A village of huts beside the field on the left, with a thorn kraal.
    cx, cz = -300.0, 260.0
    for k in range(6):
        a = 2 * math.pi * k / 6 + 0.3
        x, z = round(cx + 26.0 * math.sin(a), 2), round(cz + 26.0 * math.cos(a), 2)
        p.append({"template": "Hut", "position": [x, round(height_at(env, x, z) - 0.2, 2), z],
                  "rotation": [0, round(math.degrees(a), 1), 0], "scale": [1.0, 1.0, 1.0], "radius": 2.6})
    p.append({"template": "Kraal", "position": [cx, round(height_at(env, cx, cz) - 0.2, 2), cz],
              "rotation": [0, 0, 0], "scale": [1.0, 1.0, 1.0], "radius": 0.0})
    return p


_PROPS = [_desert_props, _desert_night_props, _tropical_props, _volcanic_props, _african_props]
_props_cache = {}


def props(env):
    """The environment's props, in the order written to its template."""
    i = env_index(env)
    if i not in _props_cache:
        _props_cache[i] = _PROPS[i](i, _rng(1000 + 17 * i))
    return _props_cache[i]


# ---- Meshes ---------------------------------------------------------------------------------------------
# Low-poly meshes the props share, flat shaded (each triangle its own vertices), in assets/meshes/.

def _flat(tris, double_sided=False):
    verts, idx = [], []
    for t in tris:
        faces = [t, (t[0], t[2], t[1])] if double_sided else [t]
        for f in faces:
            for v in f:
                idx.append(len(verts))
                verts.append([round(c, 4) for c in v])
    return {"vertices": verts, "triangles": idx}


def cone_mesh(segments=10):
    """A cone of radius 0.5 from y = 0 to its apex at y = 1, with its base closed."""
    tris = []
    for k in range(segments):
        a0, a1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
        p0 = (0.5 * math.sin(a0), 0.0, 0.5 * math.cos(a0))
        p1 = (0.5 * math.sin(a1), 0.0, 0.5 * math.cos(a1))
        tris.append(((0.0, 1.0, 0.0), p0, p1))
        tris.append(((0.0, 0.0, 0.0), p1, p0))
    return dict(name="Cone", **_flat(tris))


def rock_mesh():
    """A lumpy boulder about one unit across: an icosahedron with its corners pushed in and out."""
    t = (1 + 5 ** 0.5) / 2
    v = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
         (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
             (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5),
             (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    rng = _rng(77)
    pts = []
    for x, y, z in v:
        n = math.sqrt(x * x + y * y + z * z)
        r = 0.5 * (0.8 + 0.35 * rng())
        # Flattened below, so rocks sit on the ground.
        pts.append((x / n * r, max(y / n * r * 0.8, -0.25), z / n * r))
    return dict(name="Rock", **_flat([tuple(pts[i] for i in f) for f in faces]))


def palm_crown_mesh(fronds=8):
    """A palm's crown: fronds drooping from the top of the trunk, seen from both sides."""
    tris = []
    for k in range(fronds):
        a = 2 * math.pi * k / fronds
        s, c = math.sin(a), math.cos(a)
        px, pz = c * 0.35, -s * 0.35  # half-width across the frond
        pts = [(0.0, 0.0), (2.0, 0.5), (4.0, 0.2), (5.5, -1.0)]  # (out, up) along the frond
        for (o0, u0), (o1, u1) in zip(pts, pts[1:]):
            w0 = 0.15 if o0 == 0 else 1.0
            w1 = 1.0 if o1 < 5.5 else 0.1
            a0 = (s * o0 + px * w0, u0, c * o0 + pz * w0)
            b0 = (s * o0 - px * w0, u0, c * o0 - pz * w0)
            a1 = (s * o1 + px * w1, u1, c * o1 + pz * w1)
            b1 = (s * o1 - px * w1, u1, c * o1 - pz * w1)
            tris += [(a0, b0, a1), (a1, b0, b1)]
    return dict(name="PalmCrown", **_flat(tris, double_sided=True))


def river_mesh():
    """The jungle river's water, in world units: a strip along its line between the banks, each reach at
    its own level (one mesh, so the whole river is one transparent draw)."""
    tris = []
    for z0, z1, y in river_reaches("Tropical"):
        steps = 8
        for k in range(steps):
            za, zb = z0 + (z1 - z0) * k / steps, z0 + (z1 - z0) * (k + 1) / steps
            xa, xb = tropical_river_x(za), tropical_river_x(zb)
            a, b = (xa - RIVER_BANK, y, za), (xa + RIVER_BANK, y, za)
            c, d = (xb - RIVER_BANK, y, zb), (xb + RIVER_BANK, y, zb)
            tris += [(a, c, b), (b, c, d)]
    return dict(name="TropicalRiver", **_flat(tris, double_sided=True))


MESHES = {"meshes/Cone.json": cone_mesh, "meshes/Rock.json": rock_mesh,
          "meshes/PalmCrown.json": palm_crown_mesh, "meshes/TropicalRiver.json": river_mesh}


# ---- Prop templates -------------------------------------------------------------------------------------

def _part(name, mesh, color, position, scale, rotation=None, collider=None, lit=True):
    o = {"name": name, "tag": "scene", "position": position, "scale": scale,
         "components": [{"type": "MeshFilter", "mesh": mesh},
                        {"type": "MeshRenderer", "materials": {"color": color, **({} if lit else {"lit": False})}}]}
    if rotation:
        o["rotation"] = rotation
    if collider:
        o["components"].append(dict(collider, navigationStatic=True))
    return o


def _rock(name, color):
    return {"name": name, "tag": "scene", "components": [
        {"type": "MeshFilter", "mesh": "meshes/Rock.json"},
        {"type": "MeshRenderer", "materials": {"color": color}},
        {"type": "SphereCollider", "radius": 0.45, "navigationStatic": True}]}


def _tree(name, trunk_color, trunk_height, trunk_radius, crowns, lean=0.0):
    """A trunk (a collider creatures walk round) and its crowns (mesh, colour, position, scale)."""
    h = trunk_height
    children = [_part("Trunk", "primitive:Cylinder", trunk_color, [0, h / 2, 0],
                      [trunk_radius * 2, h / 2, trunk_radius * 2], [lean, 0, 0] if lean else None,
                      {"type": "CapsuleCollider", "radius": 0.5, "height": 2.0})]
    for k, (mesh, color, pos, scale) in enumerate(crowns):
        children.append(_part("Crown %d" % (k + 1), mesh, color, pos, scale))
    return {"name": name, "tag": "scene", "children": children}


BARK, DARK_BARK = [0.42, 0.3, 0.2], [0.2, 0.17, 0.15]
PROP_TEMPLATES = {
    "SandstoneRock": lambda: _rock("SandstoneRock", [0.78, 0.6, 0.42]),
    "BasaltRock": lambda: _rock("BasaltRock", [0.4, 0.34, 0.32]),
    "GreyRock": lambda: _rock("GreyRock", [0.55, 0.53, 0.5]),
    "AshRock": lambda: _rock("AshRock", [0.17, 0.15, 0.15]),
    "Cactus": lambda: {"name": "Cactus", "tag": "scene", "children": [
        _part("Stem", "primitive:Capsule", [0.3, 0.5, 0.25], [0, 2.2, 0], [0.8, 2.2, 0.8], None,
              {"type": "CapsuleCollider", "radius": 0.5, "height": 2.0}),
        _part("Arm 1", "primitive:Capsule", [0.3, 0.5, 0.25], [0.7, 2.6, 0], [0.5, 0.9, 0.5]),
        _part("Arm 2", "primitive:Capsule", [0.3, 0.5, 0.25], [-0.65, 3.2, 0], [0.45, 0.7, 0.45])]},
    "RuinColumn": lambda: {"name": "RuinColumn", "tag": "scene", "children": [
        _part("Shaft", "primitive:Cylinder", [0.85, 0.74, 0.56], [0, 3.5, 0], [1.2, 3.5, 1.2], None,
              {"type": "CapsuleCollider", "radius": 0.5, "height": 2.0}),
        _part("Capital", "primitive:Cube", [0.8, 0.68, 0.5], [0, 7.2, 0], [1.8, 0.5, 1.8])]},
    "RuinWall": lambda: {"name": "RuinWall", "tag": "scene", "children": [
        _part("Wall", "primitive:Cube", [0.8, 0.68, 0.5], [0, 1.8, 0], [4.4, 3.6, 1.2], None,
              {"type": "BoxCollider"}),
        _part("Top", "primitive:Cube", [0.85, 0.74, 0.56], [-0.8, 4.0, 0], [2.6, 0.9, 1.2])]},
    "PalmTree": lambda: _tree("PalmTree", [0.5, 0.4, 0.28], 11.0, 0.3,
                              [("meshes/PalmCrown.json", [0.2, 0.5, 0.16], [0, 11.0, 0], [1, 1, 1])], lean=4.0),
    "JungleTree": lambda: _tree("JungleTree", BARK, 12.0, 0.6,
                                [("primitive:Sphere", [0.13, 0.36, 0.12], [0, 13.0, 0], [11, 8, 11]),
                                 ("primitive:Sphere", [0.17, 0.43, 0.14], [1.5, 17.0, -1], [7, 5.5, 7])]),
    "Bush": lambda: {"name": "Bush", "children": [
        _part("Leaves", "primitive:Sphere", [0.24, 0.42, 0.16], [0, 0.5, 0], [2.6, 1.6, 2.6])]},
    "Acacia": lambda: _tree("Acacia", [0.36, 0.28, 0.2], 7.0, 0.25,
                            [("primitive:Cylinder", [0.33, 0.42, 0.16], [0, 7.6, 0], [13, 0.5, 13]),
                             ("primitive:Cylinder", [0.37, 0.46, 0.18], [1.2, 8.3, 0.5], [8, 0.45, 8])]),
    "Hut": lambda: {"name": "Hut", "tag": "scene", "children": [
        _part("Walls", "primitive:Cylinder", [0.62, 0.45, 0.3], [0, 1.3, 0], [5, 1.3, 5], None,
              {"type": "CapsuleCollider", "radius": 0.5, "height": 2.0}),
        _part("Roof", "meshes/Cone.json", [0.78, 0.66, 0.38], [0, 2.4, 0], [6.6, 3.4, 6.6])]},
    "Kraal": lambda: {"name": "Kraal", "children": [
        _part("Thorn %d" % (k + 1), "primitive:Sphere", [0.45, 0.38, 0.24],
              [round(12 * math.sin(2 * math.pi * k / 14), 2), 0.5, round(12 * math.cos(2 * math.pi * k / 14), 2)],
              [2.8, 1.4, 2.8]) for k in range(14) if k != 3]},
    "DeadTree": lambda: {"name": "DeadTree", "tag": "scene", "children": [
        _part("Trunk", "primitive:Cylinder", DARK_BARK, [0, 3, 0], [0.5, 3, 0.5], None,
              {"type": "CapsuleCollider", "radius": 0.5, "height": 2.0}),
        _part("Branch 1", "primitive:Cylinder", DARK_BARK, [0.8, 5.2, 0], [0.25, 1.3, 0.25], [0, 0, -40]),
        _part("Branch 2", "primitive:Cylinder", DARK_BARK, [-0.6, 4.4, 0.3], [0.22, 1.0, 0.22], [20, 0, 45])]},
}


# ---- Looks ----------------------------------------------------------------------------------------------
# Per environment: the sky (top, horizon, below), sun disc and stars, ambient light, fog, the sun's light
# and the terrain's colours from its lowest ground to its highest.

LOOKS = [
    dict(sky=([0.24, 0.46, 0.8], [0.94, 0.85, 0.68], [0.78, 0.64, 0.44]), sunSize=3.0, stars=0,
         ambient=[0.5, 0.45, 0.38], fog=[0.93, 0.85, 0.7], fogRange=(260, 1500),
         sun=([42, 210, 0], [1, 0.93, 0.78], 1.2),
         ground=[[0.8, 0.62, 0.4], [0.88, 0.72, 0.48], [0.92, 0.78, 0.54], [0.95, 0.84, 0.62]]),
    dict(sky=([0.01, 0.02, 0.07], [0.1, 0.13, 0.26], [0.03, 0.03, 0.05]), sunSize=3.5, stars=1.0,
         ambient=[0.18, 0.21, 0.33], fog=[0.07, 0.09, 0.17], fogRange=(220, 1300),
         sun=([28, 200, 0], [0.62, 0.72, 1.0], 0.7),
         ground=[[0.5, 0.4, 0.33], [0.6, 0.48, 0.38], [0.52, 0.42, 0.37], [0.66, 0.56, 0.47]]),
    dict(sky=([0.2, 0.5, 0.86], [0.78, 0.9, 0.92], [0.3, 0.4, 0.3]), sunSize=2.5, stars=0,
         ambient=[0.34, 0.42, 0.36], fog=[0.72, 0.84, 0.82], fogRange=(160, 1150),
         sun=([55, 150, 0], [1, 0.97, 0.9], 1.1),
         ground=[[0.42, 0.36, 0.24], [0.27, 0.5, 0.17], [0.22, 0.46, 0.15], [0.18, 0.42, 0.13],
                 [0.16, 0.38, 0.12], [0.2, 0.34, 0.17]]),
    dict(sky=([0.22, 0.16, 0.18], [0.72, 0.4, 0.24], [0.2, 0.12, 0.1]), sunSize=4.0, stars=0,
         ambient=[0.44, 0.32, 0.27], fog=[0.46, 0.3, 0.24], fogRange=(160, 1100),
         sun=([30, 125, 0], [1, 0.72, 0.5], 1.0),
         ground=[[0.24, 0.2, 0.19], [0.34, 0.28, 0.25], [0.42, 0.33, 0.27], [0.3, 0.23, 0.21]]),
    dict(sky=([0.3, 0.55, 0.86], [0.96, 0.86, 0.66], [0.6, 0.5, 0.35]), sunSize=3.0, stars=0,
         ambient=[0.46, 0.42, 0.34], fog=[0.9, 0.82, 0.66], fogRange=(280, 1500),
         sun=([35, 150, 0], [1, 0.9, 0.7], 1.2),
         ground=[[0.5, 0.46, 0.3], [0.7, 0.6, 0.32], [0.78, 0.66, 0.36], [0.6, 0.54, 0.34]]),
]


def _sky_material(look):
    top, horizon, below = look["sky"]
    return {"color": top, "horizonColor": horizon, "groundColor": below, "lit": False}


def environment_record(env):
    """The EnvironmentSetting.environment entry of an environment."""
    i = env_index(env)
    look = LOOKS[i]
    return {"skybox": _sky_material(look), "ambientColor": look["ambient"] + [1], "enableFog": True,
            "fogColor": look["fog"] + [1], "terrainPrefab": "templates/Terrain%s.json" % ENVIRONMENTS[i]}


# ---- Terrain templates ----------------------------------------------------------------------------------

def _water(env):
    wl = water_level(env)
    if wl is None:
        return []
    i = env_index(env)
    material = {"color": [0.08, 0.3, 0.32, 0.82], "water": True, "transparent": True, "waveHeight": 0.1}
    if ENVIRONMENTS[i] == "Tropical":  # the river, stepping down the valley reach by reach
        return [{"name": "River", "layer": 4, "components": [{"type": "MeshFilter", "mesh": "meshes/TropicalRiver.json"},
                                                           {"type": "MeshRenderer", "materials": material}]}]
    x, z, r = AFRICAN_WATERHOLE  # the savanna's water hole
    return [{"name": "Water", "layer": 4, "position": [x, wl, z], "scale": [r * 0.3, 1, r * 0.3], "components": [
        {"type": "MeshFilter", "mesh": "primitive:Plane"}, {"type": "MeshRenderer", "materials": material}]}]


def _lava(env):
    if ENVIRONMENTS[env_index(env)] != "Volcanic":
        return []
    out = []
    for k, (x, z, r) in enumerate(VOLCANIC_LAVA_POOLS):
        # Filled nearly to the brim: a pit seen from afar at a low angle hides what lies deep in it.
        ring = [height_at(env, x + 1.2 * r * math.sin(a / 8.0 * math.pi), z + 1.2 * r * math.cos(a / 8.0 * math.pi))
                for a in range(16)]
        y = round(min(ring) - 0.8, 2)
        out.append({"name": "Lava %d" % (k + 1), "position": [x, y, z], "scale": [r / 5.0, 1, r / 5.0],
                    "components": [{"type": "MeshFilter", "mesh": "primitive:Plane"},
                                   {"type": "MeshRenderer", "materials": {"color": [1.0, 0.42, 0.08],
                                                                          "lit": False}}]})
    return out


def terrain_template(env):
    i = env_index(env)
    name, look = ENVIRONMENTS[i], LOOKS[i]
    top, horizon, below = look["sky"]
    rotation, color, intensity = look["sun"]
    sky = {"type": "SkyAndFog", "skybox": _sky_material(look), "skyTopColor": top, "skyHorizonColor": horizon,
           "skyBottomColor": below, "sunSize": look["sunSize"], "starBrightness": look["stars"],
           "ambientLight": look["ambient"], "fog": True, "fogColor": look["fog"], "fogMode": "Linear",
           "fogStartDistance": look["fogRange"][0], "fogEndDistance": look["fogRange"][1]}
    ground = {"name": "Ground", "tag": "scene", "position": [ORIGIN_X, 0, ORIGIN_Z], "components": [
        {"type": "TerrainCollider", "width": SIZE, "length": SIZE, "resolution": SAMPLES, "heightScale": 1,
         "navigationStatic": True, "heights": grid(i)},
        {"type": "TerrainRenderer", "heightColors": look["ground"]}]}
    sun = {"name": "Sun", "rotation": rotation, "components": [
        {"type": "Light", "lightType": "Directional", "color": color, "intensity": intensity}]}
    (vx, vy, vz), yaw = vantage(i)
    marker = {"name": "Vantage", "position": [vx, vy - PLAYER_HEIGHT, vz], "rotation": [0, yaw, 0]}
    prop_objects = [{"name": p["template"], "template": "templates/%s.json" % p["template"],
                     "position": p["position"], "rotation": p["rotation"], "scale": p["scale"]} for p in props(i)]
    return {"name": "Terrain" + name, "components": [sky],
            "children": [ground, sun, marker] + _water(i) + _lava(i) +
            [{"name": "Props", "children": prop_objects}]}


# ---- Writing --------------------------------------------------------------------------------------------

def _terrain_text(env):
    t = terrain_template(env)
    heights = t["children"][0]["components"][0].pop("heights")
    text = json.dumps(t, indent=1)
    rows = [", ".join(repr(h) for h in heights[r * SAMPLES:(r + 1) * SAMPLES]) for r in range(SAMPLES)]
    block = '"resolution": %d,\n      "heights": [\n' % SAMPLES + ",\n".join("       " + r for r in rows) + "\n      ],"
    return text.replace('"resolution": %d,' % SAMPLES, block, 1) + "\n"


def outputs():
    """Every file this tool writes: path under assets/ -> text."""
    out = {}
    for path, make in MESHES.items():
        out[path] = json.dumps(make()) + "\n"
    for name, make in PROP_TEMPLATES.items():
        out["templates/%s.json" % name] = json.dumps(make(), indent=1) + "\n"
    for name in ENVIRONMENTS:
        out["templates/Terrain%s.json" % name] = _terrain_text(name)
    out["scenes/GameplayScene.json"] = _scene_text()
    out[PROBES] = _probes_text()
    return out


# Heights this module gives at points of each field, for the game's tests to compare with the loaded
# terrain: path relative to assets/.
PROBES = "../tests/fixtures/environments/probes.json"


def _probes_text():
    out = {}
    for name in ENVIRONMENTS:
        f = field(name)
        points = [f.point(d, b) for d in (30, 75.5, 160, 333.3, 512, 700) for b in (-35, -12.5, 0, 7, 35)]
        out[name] = {"vantage": list(vantage(name)[0]), "yaw": vantage(name)[1], "water": water_level(name),
                     "points": [list(p) for p in points],
                     "open": [list(p) for p in points if f.contains(p[0], p[2])]}
    return json.dumps(out, indent=1) + "\n"


def world_object(existing_setting=None):
    """The gameplay scene's "World": the sun the scene keeps and the EnvironmentSetting whose chosen
    environment brings the terrain. The level table (`levelEnvironment`) is kept as the scene has it."""
    setting = {"type": "EnvironmentSetting", "environment": [environment_record(n) for n in ENVIRONMENTS]}
    if existing_setting and "levelEnvironment" in existing_setting:
        setting["levelEnvironment"] = existing_setting["levelEnvironment"]
    sun = {"name": "Sun", "rotation": [50, -30, 0], "components": [
        {"type": "Light", "lightType": "Directional", "color": [1, 0.96, 0.88], "intensity": 1.1}]}
    return {"name": "World", "components": [{"type": "SkyAndFog"}, setting], "children": [sun]}


def _scene_text():
    """The gameplay scene with its "World" replaced and every other byte as it was (other tools own the
    rest of the file)."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import json_splice

    path = os.path.join(ROOT, "assets", "scenes", "GameplayScene.json")
    with open(path) as f:
        text = f.read()
    doc = json_splice.Document(text)
    node = json_splice.child_named(doc.root, "World")
    if node is None:
        raise SystemExit("assets/scenes/GameplayScene.json has no \"World\" object")
    old = json.loads(text[node.start:node.end])
    setting = next((c for c in old.get("components", []) if c.get("type") == "EnvironmentSetting"), None)
    doc.replace(node, world_object(setting))
    return doc.result()


def write():
    for rel, text in outputs().items():
        path = os.path.join(ROOT, "assets", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        print("wrote assets/" + rel)


# ---- Checks ---------------------------------------------------------------------------------------------

EYE_HEIGHT = 2.0  # the player's camera above the vantage ground
TARGET_HEIGHT = 1.5  # a creature's body above its ground: what must be in sight


def hidden_fraction(env, bearings=15, step=10.0):
    """Share of field points (every `step` units along `bearings` rays) whose creature body the terrain
    hides from the player's eye."""
    f = field(env)
    eye = (f.x, f.y - PLAYER_HEIGHT + EYE_HEIGHT, f.z)
    hidden = total = 0
    for k in range(bearings):
        b = -FIELD_HALF_ANGLE + 2 * FIELD_HALF_ANGLE * k / (bearings - 1)
        d = FIELD_NEAR
        while d <= FIELD_FAR:
            tx, ty, tz = f.point(d, b)
            if wet(env, tx, tz):
                d += step
                continue
            ty += TARGET_HEIGHT
            total += 1
            n = int(d / 5.0)
            for j in range(1, n):
                t = j / n
                x, y, z = eye[0] + (tx - eye[0]) * t, eye[1] + (ty - eye[1]) * t, eye[2] + (tz - eye[2]) * t
                if height_at(env, x, z) > y:
                    hidden += 1
                    break
            d += step
    return hidden / total


def check():
    problems = []
    for name, text in outputs().items():
        path = os.path.join(ROOT, "assets", name)
        try:
            with open(path) as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            problems.append("assets/%s is not what the tool writes (run tools/environments.py)" % name)
    for name in ENVIRONMENTS:
        h = hidden_fraction(name)
        if h > 0.02:
            problems.append("%s: %.1f%% of the field is hidden from the vantage" % (name, 100 * h))
        f = field(name)
        steep = [(round(x), round(z)) for x, _, z in (f.point(d, b) for d in range(40, 700, 20)
                                                        for b in range(-35, 36, 5))
                 if not wet(name, x, z) and slope_at(name, x, z) > MAX_FIELD_SLOPE]
        if steep:
            problems.append("%s: field ground steeper than %g degrees at %s" % (name, MAX_FIELD_SLOPE, steep[:3]))
        free = sum(f.contains(*f.point(d, b)[::2]) for d in range(40, 700, 20) for b in range(-35, 36, 5))
        if free < 300:
            problems.append("%s: only %d open places in the field" % (name, free))
    return problems
