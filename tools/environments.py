#!/usr/bin/env python3
"""The five environments of the gameplay scene: terrain height fields, props, sky, fog and the player's
vantage point, written as terrain templates (assets/templates/Terrain<Name>.json) and as the
EnvironmentSetting records of assets/scenes/GameplayScene.json.

Other content tools import this module to place things on the ground:

    ENVIRONMENTS          names in EnvironmentNum order ("Desert", "DesertNight", ...)
    height_at(env, x, z)  the loaded terrain's world height under (x, z), on the same triangles
    vantage(env)          ((x, y, z), yaw): where the player's start point goes and where it faces
    field(env)            the firing field in front of the vantage (a Field; see its methods)

`env` is a name of ENVIRONMENTS or its index. Everything here is deterministic: no clock, no unseeded
randomness, so the committed output is exactly what `python3 tools/environments.py` writes.

This module holds the ground (its shapes, water and lava), the vantage points and the fields; what stands
on the ground and how each place looks is in environment_assets.py. Run without arguments to write the
templates and the scene's records; `--check` verifies the committed files match and that every field is
seen from its vantage and gentle enough to walk.
"""
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

ENVIRONMENTS = ["Desert", "DesertNight", "Tropical", "Volcanic", "African"]

# The terrain grid, the same for every environment: a square from (ORIGIN_X, ORIGIN_Z), SIZE units a side,
# SAMPLES heights a side (12.5 units apart), in world units (height scale 1).
ORIGIN_X, ORIGIN_Z = -900.0, -300.0
SIZE = 1800.0
SAMPLES = 145

# The firing field: distances from the vantage and the half-angle about its facing.
FIELD_NEAR, FIELD_FAR, FIELD_HALF_ANGLE = 30.0, 700.0, 35.0
# The player object's height above the ground it stands on (its capsule's centre).
PLAYER_HEIGHT = 1.0
# The steepest ground a creature walks (degrees); the navigation mesh allows 45.
MAX_FIELD_SLOPE = 25.0


def env_index(env):
    if isinstance(env, int) and not isinstance(env, bool):
        if 0 <= env < len(ENVIRONMENTS):
            return env
    elif env in ENVIRONMENTS:
        return ENVIRONMENTS.index(env)
    raise ValueError("unknown environment %r (one of %s, or 0 to %d)" % (env, ", ".join(ENVIRONMENTS),
                                                                         len(ENVIRONMENTS) - 1))


# ---- Deterministic noise ------------------------------------------------------------------------------

def _hash(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF)


def _smooth(t):
    return t * t * (3 - 2 * t)


def value_noise(x, z, seed):
    """Smooth noise in [0, 1] with features about one unit across."""
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = _smooth(x - ix), _smooth(z - iz)
    a, b = _hash(ix, iz, seed), _hash(ix + 1, iz, seed)
    c, d = _hash(ix, iz + 1, seed), _hash(ix + 1, iz + 1, seed)
    return a + (b - a) * fx + (c - a) * fz + (a - b - c + d) * fx * fz


def fbm(x, z, seed, octaves=4):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * value_noise(x * (2 ** o), z * (2 ** o), seed + o * 31)
        norm += amp
        amp *= 0.5
    return total / norm


def _rng(seed):
    """A small linear congruential generator: the same props on every machine and Python version."""
    state = [seed & 0x7FFFFFFF or 1]

    def next_float():
        state[0] = (state[0] * 1103515245 + 12345) & 0x7FFFFFFF
        return state[0] / float(0x7FFFFFFF)
    return next_float


def _smoothstep(e0, e1, v):
    t = min(1.0, max(0.0, (v - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


# ---- Environment shapes -------------------------------------------------------------------------------
# Each shape gives the ground height at a world position. All share the vantage at the origin facing +z:
# the ground falls away in front of it in a long concave bowl (concave ground is seen whole from above),
# so the field stays in sight; what makes each place itself lies mostly outside the field.

def _sector_mask(x, z, margin=90.0, far=FIELD_FAR + 120.0):
    """1 inside the firing field, falling smoothly to 0 within `margin` units outside its sides."""
    d = math.hypot(x, z)
    if d < 1e-6:
        return 1.0
    outside = abs(math.degrees(math.atan2(x, z))) - FIELD_HALF_ANGLE
    lateral = d * math.sin(math.radians(min(90.0, outside))) if outside > 0 else 0.0
    ang = 1.0 - _smoothstep(0.0, margin, lateral)
    dist = 1.0 - _smoothstep(far - 80.0, far + 80.0, d)
    # All round the vantage the ground is the field's, so nothing rises beside the player's eye.
    return max(ang * dist, 1.0 - _smoothstep(50.0, 140.0, d))


def _bowl(x, z, depth, reach):
    """The vantage rim and the field's bowl: `depth` units from the vantage down to the bowl's floor,
    `reach` units ahead, rising gently again beyond it."""
    d = math.hypot(x, z * 1.0)
    if d <= reach:
        t = 1.0 - d / reach
        return depth * t * t
    return 0.0001 * (d - reach) ** 2


def _behind(x, z, height):
    """The ground rises behind the vantage, so the player stands with a slope at the back."""
    return height * _smoothstep(0.0, -260.0, z)


def desert(x, z):
    base = _bowl(x, z, 14.0, 320.0) + _behind(x, z, 30.0)
    # Long dunes across the wind: crests along a slanted direction, sharpened a little.
    u = x * 0.8 + z * 0.6
    crest = 0.5 + 0.5 * math.sin(u / 55.0 + 2.0 * fbm(x / 300.0, z / 300.0, 11))
    dunes = 26.0 * crest ** 1.6 * (0.6 + 0.4 * fbm(x / 200.0, z / 200.0, 12))
    ripple = 0.3 * math.sin(u / 21.0) + 0.6 * fbm(x / 90.0, z / 90.0, 13)
    m = _sector_mask(x, z)
    return base + m * ripple + (1.0 - m) * dunes


def desert_night(x, z):
    base = _bowl(x, z, 12.0, 300.0) + _behind(x, z, 24.0)
    # Mesas: noise cut into flat steps, standing out of the plain around the field.
    n = fbm(x / 260.0, z / 260.0, 21, 3)
    steps = math.floor(n * 6.0) / 6.0 + _smoothstep(0.0, 1.0, (n * 6.0) % 1.0) / 6.0 * 0.35
    mesas = 70.0 * max(0.0, steps - 0.35)
    rough = 1.6 * fbm(x / 60.0, z / 60.0, 22)
    m = _sector_mask(x, z)
    return base + m * rough + (1.0 - m) * (mesas + 3.0 * rough)


# The jungle river: its centre line across the valley and the water level.
TROPICAL_WATER_LEVEL = "reaches"  # one surface per reach, each just under its lowest bank
# The river's banks: the channel is full depth within 6 units of its line and level ground from here.
RIVER_BANK = 30.0
# The river's reaches along z: each its own water surface, so the water shows all down the valley.
RIVER_REACH = 100.0
RIVER_REACHES = [(z0, z0 + RIVER_REACH) for z0 in range(0, 1500, int(RIVER_REACH))]


def tropical_river_x(z):
    return 150.0 + 90.0 * math.sin(z / 230.0)


def tropical(x, z):
    base = _bowl(x, z, 10.0, 340.0) + _behind(x, z, 40.0)
    # The valley: steep forested walls beyond the field on both sides.
    side = abs(x) - 430.0 - 40.0 * math.sin(z / 170.0)
    walls = 140.0 * _smoothstep(0.0, 260.0, side) + 25.0 * fbm(x / 120.0, z / 120.0, 31) * _smoothstep(
        -50.0, 100.0, side)
    # The river bed: a channel across the valley floor, below the water level.
    dist = abs(x - tropical_river_x(z))
    channel = -14.0 * (1.0 - _smoothstep(6.0, RIVER_BANK, dist)) * _smoothstep(-120.0, 40.0, z)
    hummocks = 1.5 * fbm(x / 80.0, z / 80.0, 32)
    return base + walls + channel + hummocks


# The caldera: its centre and its rim's radius.
CALDERA_Z, CALDERA_RADIUS = 420.0, 760.0
# Lava pools (x, z, radius) on the caldera floor: pits of glowing lava (not water), kept out of the field.
VOLCANIC_LAVA_POOLS = [(150.0, 420.0, 45.0), (-270.0, 320.0, 34.0), (330.0, 820.0, 60.0), (60.0, 1000.0, 50.0)]


def volcanic(x, z):
    r = math.hypot(x * 1.0, z - CALDERA_Z)
    floor = 0.00004 * r * r - 6.0
    rim = 170.0 * _smoothstep(CALDERA_RADIUS - 220.0, CALDERA_RADIUS, r) * (
        0.75 + 0.25 * fbm(x / 150.0, z / 150.0, 41))
    # The vantage: a ledge on the inner wall of the rim, at the near side.
    ledge = 18.0 * _smoothstep(120.0, -80.0, z)
    cracks = 1.8 * fbm(x / 50.0, z / 50.0, 42)
    m = _sector_mask(x, z)
    pits = sum(-9.0 * (1.0 - _smoothstep(pr * 0.7, pr * 1.2, math.hypot(x - px, z - pz)))
               for px, pz, pr in VOLCANIC_LAVA_POOLS)
    return floor + rim * (1.0 - 0.85 * m) + ledge + cracks * (0.5 + 0.5 * (1 - m)) + pits


# The savanna's water hole, in the field (creatures never stand in it).
AFRICAN_WATER_LEVEL = "brim"  # filled to just under the hollow's lowest rim, so it shows from afar
AFRICAN_WATERHOLE = (-210.0, 430.0, 55.0)


def african(x, z):
    base = _bowl(x, z, 9.0, 300.0) + _behind(x, z, 18.0)
    rolling = 4.0 * fbm(x / 220.0, z / 220.0, 51)
    m = _sector_mask(x, z)
    # Kopjes: rocky hills far out on the plain.
    kopjes = 0.0
    for kx, kz, kr, kh in ((-620.0, 700.0, 110.0, 55.0), (560.0, 900.0, 140.0, 70.0), (90.0, 1250.0, 160.0,
                                                                                       60.0)):
        t = max(0.0, 1.0 - math.hypot(x - kx, z - kz) / kr)
        kopjes += kh * t * t * (3 - 2 * t)
    wx, wz, wr = AFRICAN_WATERHOLE
    hole = -6.0 * (1.0 - _smoothstep(wr * 0.5, wr * 1.3, math.hypot(x - wx, z - wz)))
    return base + m * rolling * 0.6 + (1.0 - m) * rolling + kopjes + hole


_SHAPES = [desert, desert_night, tropical, volcanic, african]
# Water level per environment in the shape's own heights, or None.
_WATER_SHAPE_LEVELS = [None, None, TROPICAL_WATER_LEVEL, None, AFRICAN_WATER_LEVEL]


def wet(env, x, z):
    """Whether (x, z) is in the water or down its steep banks (the river's channel, the water hole's
    hollow), or in a lava pit: no place for a creature."""
    name = ENVIRONMENTS[env_index(env)]
    if name == "Tropical":
        return abs(x - tropical_river_x(z)) < RIVER_BANK and z > -150.0
    if name == "African":
        wx, wz, wr = AFRICAN_WATERHOLE
        return math.hypot(x - wx, z - wz) < wr * 1.3
    if name == "Volcanic":
        return any(math.hypot(x - px, z - pz) < pr * 1.3 for px, pz, pr in VOLCANIC_LAVA_POOLS)
    return False


def river_reaches(env):
    """The river's water surfaces: (z0, z1, y) per reach, each 1.5 units under the lowest of its banks."""
    if _WATER_SHAPE_LEVELS[env_index(env)] != "reaches":
        return []
    out = []
    for z0, z1 in RIVER_REACHES:
        banks = [height_at(env, tropical_river_x(z) + side * RIVER_BANK, z) for z in range(int(z0), int(z1) + 1, 5)
                 for side in (-1.0, 1.0)]
        out.append((z0, z1, round(min(banks) - 1.5, 2)))
    return out


def water_level(env):
    """World height of the environment's water surface (layer 4; the lowest reach of a river), or None
    when it has none."""
    i = env_index(env)
    w = _WATER_SHAPE_LEVELS[i]
    if w == "reaches":
        return min(y for _, _, y in river_reaches(i))
    if w == "brim":
        # Just under the ground 60 units from the hole's centre all round: the shore stays inside the
        # hollow that `wet` keeps out of the field.
        x, z, _ = AFRICAN_WATERHOLE
        ring = [height_at(i, x + 60.0 * math.sin(a * math.pi / 16), z + 60.0 * math.cos(a * math.pi / 16))
                for a in range(32)]
        return round(min(ring) - 0.3, 2)
    return None if w is None else round(w - _SHAPES[i](0.0, 0.0), 2)


# ---- The height field as the game loads it ------------------------------------------------------------

_grids = {}


def grid(env):
    """The terrain's samples, row-major (row = z), exactly as written to its template."""
    i = env_index(env)
    if i not in _grids:
        step = SIZE / (SAMPLES - 1)
        shape = _SHAPES[i]
        # The vantage ground (a sample of the grid) is at height 0, where the player's start points stand.
        level = shape(0.0, 0.0)
        _grids[i] = [round(shape(ORIGIN_X + c * step, ORIGIN_Z + r * step) - level, 2) + 0.0
                     for r in range(SAMPLES) for c in range(SAMPLES)]
    return _grids[i]


def height_at(env, x, z):
    """World height of the terrain under (x, z), interpolated on the triangles the game's physics and
    renderer use (each cell split from (x, z + 1) to (x + 1, z)); outside the terrain, its nearest edge."""
    g = grid(env)
    n = SAMPLES
    gx = min(max((x - ORIGIN_X) / SIZE * (n - 1), 0.0), n - 1.0)
    gz = min(max((z - ORIGIN_Z) / SIZE * (n - 1), 0.0), n - 1.0)
    cx, cz = min(int(gx), n - 2), min(int(gz), n - 2)
    fx, fz = gx - cx, gz - cz
    a, b = g[cz * n + cx], g[(cz + 1) * n + cx]
    c, d = g[cz * n + cx + 1], g[(cz + 1) * n + cx + 1]
    if fx + fz <= 1.0:
        return a + (c - a) * fx + (b - a) * fz
    return d + (b - d) * (1.0 - fx) + (c - d) * (1.0 - fz)


def vantage(env):
    """((x, y, z), yaw): the player's start position (PLAYER_HEIGHT above the vantage ground) and its
    facing in degrees (0 faces +z, 90 faces +x)."""
    env_index(env)
    x, z, yaw = 0.0, 0.0, 0.0
    return (x, round(height_at(env, x, z) + PLAYER_HEIGHT, 3), z), yaw


class Field:
    """The firing field of an environment: ground in front of the vantage, FIELD_NEAR to FIELD_FAR units
    away and within FIELD_HALF_ANGLE degrees of its facing, where creatures can stand: on the walkable
    navigation mesh, out of the water and clear of props (`obstacles`, circles (x, z, radius))."""

    def __init__(self, env):
        self.env = ENVIRONMENTS[env_index(env)]
        (self.x, self.y, self.z), self.yaw = vantage(env)
        self.near, self.far, self.half_angle = FIELD_NEAR, FIELD_FAR, FIELD_HALF_ANGLE
        self.water_level = water_level(env)
        self.obstacles = [(o[0], o[1], o[2]) for o in obstacles(env)]

    def point(self, distance, bearing=0.0):
        """(x, y, z) on the ground `distance` units from the vantage, `bearing` degrees right of its
        facing (negative: left)."""
        a = math.radians(self.yaw + bearing)
        x, z = self.x + distance * math.sin(a), self.z + distance * math.cos(a)
        return (round(x, 3), round(height_at(self.env, x, z), 3), round(z, 3))

    def distance(self, x, z):
        return math.hypot(x - self.x, z - self.z)

    def bearing(self, x, z):
        """Degrees right of the facing, in [-180, 180)."""
        b = math.degrees(math.atan2(x - self.x, z - self.z)) - self.yaw
        return (b + 180.0) % 360.0 - 180.0

    def contains(self, x, z, clearance=2.0):
        """Whether a creature can stand at (x, z): in the sector, on dry gentle ground, `clearance` units
        clear of every prop."""
        d = self.distance(x, z)
        if not (self.near <= d <= self.far) or abs(self.bearing(x, z)) > self.half_angle:
            return False
        if wet(self.env, x, z):
            return False
        if slope_at(self.env, x, z) > MAX_FIELD_SLOPE:
            return False
        return all(math.hypot(x - ox, z - oz) > r + clearance for ox, oz, r in self.obstacles)

    def sample(self, rng, near=None, far=None, clearance=2.0, tries=1000):
        """A ground point (x, y, z) of the field between `near` and `far` units (the field's own limits by
        default), drawn with `rng()` (floats in [0, 1)); None when none is found."""
        lo, hi = max(self.near, near or self.near), min(self.far, far or self.far)
        for _ in range(tries):
            d = lo + (hi - lo) * rng()
            b = (2.0 * rng() - 1.0) * self.half_angle
            p = self.point(d, b)
            if self.contains(p[0], p[2], clearance):
                return p
        return None


def field(env):
    return Field(env)


def slope_at(env, x, z, step=4.0):
    """Ground slope in degrees at (x, z)."""
    dx = (height_at(env, x + step, z) - height_at(env, x - step, z)) / (2 * step)
    dz = (height_at(env, x, z + step) - height_at(env, x, z - step)) / (2 * step)
    return math.degrees(math.atan(math.hypot(dx, dz)))


def obstacles(env):
    """Footprints (x, z, radius) of the environment's solid props."""
    return [(p["position"][0], p["position"][2], p["radius"]) for p in props(env) if p.get("radius")]


def props(env):
    """The environment's props, in the order written to its template: dicts of "template", "position",
    "rotation", "scale" and "radius" (the solid footprint; 0 for props creatures walk through)."""
    import environment_assets

    return environment_assets.props(env)


if __name__ == "__main__":
    import environment_assets

    if sys.argv[1:] == ["--check"]:
        issues = environment_assets.check()
        for line in issues:
            print(line)
        sys.exit(1 if issues else 0)
    if sys.argv[1:]:
        sys.exit("usage: tools/environments.py [--check]")
    environment_assets.write()
