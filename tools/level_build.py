"""Turns the level table of tools/levels.py into scene objects and records, and refuses bad levels.

Places are given from the player's stand: a distance in units along the ground and a bearing in degrees
from the facing (negative to the left). Heights come from the terrain of the level's environment, so a
creature always stands on the ground it will be loaded on.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
TEMPLATES = os.path.join(ROOT, "assets", "templates")


class LevelError(Exception):
    """A level the game could not play as written; the message is one line naming the level."""


# ---- The ground ---------------------------------------------------------------------------------------


class FlatGround:
    """The scene's ground while no environment module is present: the flat field of "World" (its top at
    height 0, 1600 x 1600 around (0, 300)), the stand on the vantage block at height 1 facing +z, and
    the firing field from 30 to 700 units within 35 degrees of the facing."""

    ENVIRONMENTS = ["Desert", "DesertNight", "Tropical", "Volcanic", "African"]

    @staticmethod
    def height_at(env, x, z):
        return 0.0

    @staticmethod
    def vantage(env):
        return (0.0, 1.0, 0.0), 0.0

    @staticmethod
    def field(env):
        return {"min": 30.0, "max": 700.0, "half_angle": 35.0, "bounds": (-800.0, -500.0, 800.0, 1100.0)}


def load_ground():
    try:
        import environments  # tools/environments.py: the terrains of the five environments
    except ImportError:
        return FlatGround
    return environments


class Ground:
    """The terrain questions the levels ask, over an environments module."""

    def __init__(self, module):
        self.module = module
        self.names = list(module.ENVIRONMENTS)

    def height(self, env, x, z):
        return float(self.module.height_at(env, x, z))

    def stand(self, env):
        (x, y, z), yaw = self.module.vantage(env)
        return (float(x), float(y), float(z)), float(yaw)

    def standable(self, env, x, z):
        """Dry, gentle ground clear of props, for places beside the field (the terrain module's own
        tests where it has them)."""
        m = self.module
        if hasattr(m, "wet") and m.wet(env, x, z):
            return False
        if hasattr(m, "slope_at") and m.slope_at(env, x, z) > getattr(m, "MAX_FIELD_SLOPE", 25.0):
            return False
        if hasattr(m, "obstacles"):
            return all(math.hypot(x - ox, z - oz) > r + 2.0 for ox, oz, r, *_ in m.obstacles(env))
        return True

    def on_field(self, env, x, z):
        f = self.module.field(env)
        if callable(f):
            return bool(f(x, z))
        if hasattr(f, "contains"):
            return bool(f.contains(x, z))
        (vx, _, vz), yaw = self.stand(env)
        dx, dz = x - vx, z - vz
        d = math.hypot(dx, dz)
        if d < f["min"] - 1e-6 or d > f["max"] + 1e-6:
            return False
        off = (math.degrees(math.atan2(dx, dz)) - yaw + 180) % 360 - 180
        if abs(off) > f["half_angle"] + 1e-6:
            return False
        if "bounds" in f:
            x0, z0, x1, z1 = f["bounds"]
            return x0 <= x <= x1 and z0 <= z <= z1
        return True


# ---- The creature templates ---------------------------------------------------------------------------


def template_role(kind):
    """What a template is, read from its file: ("enemy", attacker, detectRange, runner), ("civilian",
    mover) or None when there is no such template."""
    path = os.path.join(TEMPLATES, kind + ".json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        doc = json.load(f)
    root = doc["objects"][0] if "objects" in doc else doc
    comps = {c["type"]: c for c in root.get("components", [])}
    if root.get("tag") == "civilian":
        mover = "CivilianAI" if "CivilianAI" in comps else "PatrolBehavior" if "PatrolBehavior" in comps else None
        return ("civilian", mover)
    if root.get("tag") != "Enemy":
        return None
    ai = comps.get("EnemyAI")
    if ai is None:
        return ("enemy", False, 0.0, False, "SharkAI" in comps)
    attacker = ai.get("attacker", True)
    return ("enemy", attacker, float(ai.get("detectRange", 20)), ai.get("runner", not attacker), False)


def head_offset(kind):
    """Where the template's "Head" part sits over its feet, in the creature's own axes (x, y, z)."""
    with open(os.path.join(TEMPLATES, kind + ".json")) as f:
        doc = json.load(f)

    def find(o, at):
        p = o.get("position", [0, 0, 0])
        here = [at[i] + p[i] for i in range(3)]
        if o.get("name") == "Head":
            return here
        for c in o.get("children", []):
            got = find(c, here)
            if got:
                return got
        return None
    return find(doc["objects"][0] if "objects" in doc else doc, [0.0, 0.0, 0.0]) or [0.0, 1.0, 0.0]


# ---- Placing ------------------------------------------------------------------------------------------


def r2(v):
    return round(v + 0.0, 2)


class Placer:
    """Polar places of one level turned into world positions on its environment's ground."""

    def __init__(self, ground, env, start):
        self.ground = ground
        self.env = env
        (self.vx, self.vy, self.vz), self.yaw = start

    def xz(self, d, b):
        a = math.radians(self.yaw + b)
        return self.vx + d * math.sin(a), self.vz + d * math.cos(a)

    def point(self, d, b, lift=0.0):
        x, z = self.xz(d, b)
        return [r2(x), r2(self.ground.height(self.env, x, z) + lift), r2(z)]

    def yaw_to_stand(self, x, z):
        return math.degrees(math.atan2(self.vx - x, self.vz - z)) % 360


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])) % 360


# ---- The table's vocabulary ---------------------------------------------------------------------------


class Creature:
    """One creature: where it stands, which way it faces (degrees from looking at the stand; 90 shows
    its flank), an optional loop of waypoints it walks, and an optional height over the ground."""

    def __init__(self, kind, d, b, face=90, path=None, y=None):
        self.kind, self.d, self.b, self.face, self.path, self.y = kind, d, b, face, path, y


def Herd(kind, n, d, b, spread=10, face=90):
    """`n` creatures of one kind grazing together around (d, b), on a small spiral."""
    out = []
    for i in range(n):
        r = spread * math.sqrt(i) / max(1.0, math.sqrt(n - 1)) if n > 1 else 0
        a = i * 137.5
        dd = d + r * math.cos(math.radians(a))
        bb = b + math.degrees(r * math.sin(math.radians(a)) / max(d, 1.0))
        out.append(Creature(kind, round(dd, 1), round(bb, 2), face=face + 25 * ((i % 3) - 1)))
    return out


class Civilian:
    """A villager or vehicle that must be spared, looping along `path` from its first point."""

    def __init__(self, kind, path):
        self.kind, self.path = kind, path


class Cover:
    """Scenery between the stand and a target: a wall (`size` = width, height, thickness) turned to face
    the stand, or a rock (a flattened ball of that size)."""

    def __init__(self, d, b, size=(8, 3, 1.5), shape="wall"):
        self.d, self.b, self.size, self.shape = d, b, size, shape


class Level:
    def __init__(self, number, env, targets, creatures, story, civilians=(), cover=(), wind=(0, 90),
                 no_other_kills=False, start="vantage", flee=None):
        self.number, self.env, self.targets, self.story = number, env, dict(targets), story
        self.creatures = list(creatures)
        self.civilians, self.cover = list(civilians), list(cover)
        self.wind = wind if isinstance(wind, tuple) else (wind, 90)
        self.no_other_kills, self.start, self.flee = no_other_kills, start, flee

    def target_distances(self):
        ds = [c.d for c in self.creatures if c.kind in self.targets]
        return (min(ds), max(ds)) if ds else (0, 0)


# ---- Checks -------------------------------------------------------------------------------------------


def resolve_env(level, ground):
    env = level.env
    if isinstance(env, int) and not isinstance(env, bool):
        if 0 <= env < len(ground.names):
            return ground.names[env]
    elif env in ground.names:
        return env
    raise LevelError(f"level {level.number}: environment {env!r} is not one of {', '.join(ground.names)} "
                     f"(0 to {len(ground.names) - 1})")


def resolve_start(level, ground, env):
    if level.start == "vantage":
        return ground.stand(env)
    if level.start is None:
        raise LevelError(f"level {level.number}: no start point")
    x, y, z, yaw = level.start
    return (float(x), float(y), float(z)), float(yaw)


def check_place(level, ground, env, placer, kind, d, b, y=None):
    x, z = placer.xz(d, b)
    where = f"{kind} at {d:g} units, bearing {b:g}"
    if not ground.on_field(env, x, z):
        raise LevelError(f"level {level.number}: {where} is off the field of {env}")
    if y is not None and y < ground.height(env, x, z) - 0.05:
        raise LevelError(f"level {level.number}: {where} is under the terrain "
                         f"({y:g} below the ground at {ground.height(env, x, z):.2f})")


def check_targets(level, roles):
    n = level.number
    if not level.targets:
        raise LevelError(f"level {n}: no targets")
    if len(level.targets) > 3:
        raise LevelError(f"level {n}: {len(level.targets)} target kinds; the counter shows 3 at most")
    for kind, count in level.targets.items():
        have = sum(1 for c in level.creatures if c.kind == kind)
        if not isinstance(count, int) or count < 1:
            raise LevelError(f"level {n}: target {kind} wants {count!r} kills; a target needs at least 1")
        if have == 0:
            raise LevelError(f"level {n}: target {kind} names no creature in the level")
        if have < count:
            raise LevelError(f"level {n}: target {kind} wants {count} kills but the level has {have}")
    if level.no_other_kills:
        for c in level.creatures:
            if c.kind not in level.targets and roles[c.kind][1]:
                raise LevelError(f"level {n}: {c.kind} attacks the player once alerted but may not be "
                                 "killed (noOtherKills)")


def check_civilians(level, placer, roles):
    """Attackers bite civilians they find within their detection range, which fails the level without
    a shot fired: every civilian path keeps clear of them."""
    n = level.number
    attackers = []
    for c in level.creatures:
        role = roles[c.kind]
        if role[1]:
            pts = [(c.d, c.b)] + list(c.path or [])
            attackers += [(c, placer.xz(d, b), role[2]) for d, b in pts]
    for v in level.civilians:
        for d, b in v.path:
            vx, vz = placer.xz(d, b)
            for c, (ax, az), reach in attackers:
                gap = math.hypot(vx - ax, vz - az)
                if gap < reach + 15:
                    raise LevelError(f"level {n}: {v.kind}'s path passes {gap:.0f} units from a {c.kind} "
                                     f"(it must keep {reach + 15:g} away)")


EYE = 0.9  # the player's camera over its stand


def blocked_by_cover(eye, head, cover, placer, margin=0.3):
    """Whether the sight line from `eye` to `head` runs through a piece of cover, or within `margin` of
    its top (walls and the boxes around boulders, standing square to the stand)."""
    w, h, t = cover.size
    cx, cz = placer.xz(cover.d, cover.b)
    top = placer.ground.height(placer.env, cx, cz) + (h * 0.9 if cover.shape == "rock" else h) + margin
    dx, dz = head[0] - eye[0], head[2] - eye[2]
    length = math.hypot(dx, dz)
    ux, uz = dx / length, dz / length
    along = (cx - eye[0]) * ux + (cz - eye[2]) * uz
    across = -(cx - eye[0]) * uz + (cz - eye[2]) * ux
    if not (0 < along < length) or abs(across) > w / 2:
        return False
    # The line is lowest over the face farther from the stand when it falls toward the target.
    faces = [min(length, max(0.0, along + s * t / 2)) for s in (-1, 1)]
    return min(eye[1] + (head[1] - eye[1]) * a / length for a in faces) < top


def check_sight(level, ground, env, placer, start):
    """Every creature the level asks for shows its head to the stand where it starts: no ground and no
    cover of the level on the line between."""
    (sx, sy, sz), _ = start
    eye = (sx, sy + EYE, sz)
    for c in level.creatures:
        if c.kind not in level.targets:
            continue
        x, z = placer.xz(c.d, c.b)
        feet = c.y if c.y is not None else ground.height(env, x, z)
        yaw = math.radians((placer.yaw_to_stand(x, z) + c.face) % 360)
        hx, hy, hz = head_offset(c.kind)
        head = (x + hx * math.cos(yaw) + hz * math.sin(yaw), feet + hy, z - hx * math.sin(yaw) + hz * math.cos(yaw))
        where = f"level {level.number}: {c.kind} at {c.d:g} units, bearing {c.b:g}"
        steps = int(math.hypot(head[0] - eye[0], head[2] - eye[2]) / 4)
        for i in range(1, steps):
            f = i / steps
            px, pz = eye[0] + (head[0] - eye[0]) * f, eye[2] + (head[2] - eye[2]) * f
            if ground.height(env, px, pz) > eye[1] + (head[1] - eye[1]) * f:
                raise LevelError(f"{where} is hidden from the stand by the ground")
        for cv in level.cover:
            if blocked_by_cover(eye, head, cv, placer):
                raise LevelError(f"{where} is hidden from the stand by cover at {cv.d:g} units")


def check_level(level, ground):
    """Raises LevelError naming the level when the game could not play it as written."""
    env = resolve_env(level, ground)
    start = resolve_start(level, ground, env)
    placer = Placer(ground, env, start)
    roles = {}
    for c in level.creatures:
        role = template_role(c.kind)
        if role is None or role[0] != "enemy":
            raise LevelError(f"level {level.number}: {c.kind} is no creature template")
        roles[c.kind] = role
        check_place(level, ground, env, placer, c.kind, c.d, c.b, c.y)
        for d, b in c.path or []:
            check_place(level, ground, env, placer, c.kind + "'s waypoint", d, b)
    for v in level.civilians:
        role = template_role(v.kind)
        if role is None or role[0] != "civilian" or role[1] != "CivilianAI":
            raise LevelError(f"level {level.number}: {v.kind} is no civilian template with a waypoint loop")
        if len(v.path) < 2:
            raise LevelError(f"level {level.number}: {v.kind} needs a path of 2 points or more")
        for d, b in v.path:
            check_place(level, ground, env, placer, v.kind, d, b)
    flee = default_flee(level, roles)
    if flee:
        check_place(level, ground, env, placer, "the flee point", *flee)
    for cover in level.cover:
        check_place(level, ground, env, placer, "cover", cover.d, cover.b)
    check_targets(level, roles)
    check_civilians(level, placer, roles)
    check_sight(level, ground, env, placer, start)
    return env, start, placer, roles


# ---- Scene objects ------------------------------------------------------------------------------------

COVER_COLOURS = {"wall": [0.55, 0.47, 0.38], "rock": [0.47, 0.45, 0.42]}
ICONS = "textures/targets/{}.png"


def ref(id_, component="Transform"):
    return f"#{id_}/{component}" if component else f"#{id_}"


def wind_object(speed, direction, yaw, name="Wind", id_=None):
    a = math.radians(yaw + direction)
    obj = {"name": name}
    if id_:
        obj["id"] = id_
    obj["components"] = [
        {"type": "Environment", "WindSpeed": [r2(speed * math.sin(a)), 0, r2(speed * math.cos(a))]},
        {"type": "SniperManager"},
    ]
    return obj


def path_object(name, id_, points):
    return {"name": name, "id": id_,
            "children": [{"name": f"Point {i + 1}", "position": p} for i, p in enumerate(points)]}


def cover_object(i, cover, placer):
    w, h, t = cover.size
    x, z = placer.xz(cover.d, cover.b)
    ground = placer.ground.height(placer.env, x, z)
    rock = cover.shape == "rock"
    return {
        "name": f"Cover {i}",
        "tag": "scene",
        "position": [r2(x), r2(ground + (h * 0.4 if rock else h / 2)), r2(z)],
        "rotation": [0, r2(placer.yaw_to_stand(x, z)), 0],
        "scale": [w, h, t],
        "components": [
            {"type": "MeshFilter", "mesh": "primitive:Sphere" if rock else "primitive:Cube"},
            {"type": "MeshRenderer", "materials": {"color": COVER_COLOURS[cover.shape]}},
            {"type": "SphereCollider" if rock else "BoxCollider"},
        ],
    }


def default_flee(level, roles):
    runners = [c for c in level.creatures if roles[c.kind][3] and not roles[c.kind][1]]
    if not runners or level.flee:
        return level.flee
    far = max(c.d for c in level.creatures)
    b = runners[0].b
    return (min(660.0, far + 80.0), max(-28.0, min(28.0, b + (15 if b <= 0 else -15))))


def icon(kind):
    """The counter picture of a kind, when it has one."""
    path = ICONS.format(kind)
    return path if os.path.exists(os.path.join(ROOT, "assets", path)) else None


def target_record(kind, count):
    rec = {"targetName": kind, "targetCount": count}
    if icon(kind):
        rec["targetSprite"] = icon(kind)
    return rec


def build_level(level, ground):
    """The level's scene object, its `GamePlayScene.level` record and its environment index."""
    env, start, placer, roles = check_level(level, ground)
    n = level.number
    tag = f"l{n}"
    (sx, sy, sz), yaw = start
    children = [{"name": "Start", "id": f"level{n}Start", "position": [r2(sx), r2(sy), r2(sz)],
                 "rotation": [0, r2(yaw), 0]},
                wind_object(level.wind[0], level.wind[1], yaw)]
    flee = default_flee(level, roles)
    extra = []
    if flee:
        extra.append({"name": "Flee Point", "id": f"{tag}flee", "position": placer.point(*flee)})
    paths = 0
    for c in level.creatures:
        pos = placer.point(c.d, c.b)
        if c.y is not None:
            pos[1] = r2(c.y)
        obj = {"name": c.kind, "template": f"templates/{c.kind}.json", "position": pos}
        ai = {}
        if c.path:
            paths += 1
            pts = [placer.point(d, b) for d, b in c.path]
            extra.append(path_object(f"Path {paths}", f"{tag}path{paths}", pts))
            ai["wayPoint"] = ref(f"{tag}path{paths}")
            obj["rotation"] = [0, r2(heading(pos, pts[0])), 0]
        else:
            obj["rotation"] = [0, r2((placer.yaw_to_stand(pos[0], pos[2]) + c.face) % 360), 0]
        if flee and roles[c.kind][3] and not roles[c.kind][1]:
            ai["fleePoint"] = ref(f"{tag}flee")
        if ai:
            obj["components"] = [dict({"type": "EnemyAI"}, **ai)]
        children.append(obj)
    for i, v in enumerate(level.civilians, 1):
        pts = [placer.point(d, b) for d, b in v.path]
        extra.append(path_object(f"Route {i}", f"{tag}route{i}", pts))
        children.append({"name": v.kind, "template": f"templates/{v.kind}.json", "position": pts[0],
                         "rotation": [0, r2(heading(pts[0], pts[1])), 0],
                         "components": [{"type": "CivilianAI", "waypoint": ref(f"{tag}route{i}", None)}]})
    children += extra
    children += [cover_object(i, cv, placer) for i, cv in enumerate(level.cover, 1)]
    obj = {"name": f"Level {n}", "id": f"level{n}", "active": False, "children": children}
    record = {
        "LevelsObject": ref(f"level{n}", None),
        "Playerpos": ref(f"level{n}Start"),
        "targets": [target_record(k, c) for k, c in level.targets.items()],
        "noOtherKills": level.no_other_kills,
    }
    return {"object": obj, "record": record, "env": ground.names.index(env), "env_name": env,
            "story": level.story}


# ---- Hunter grounds and the Survival arena ------------------------------------------------------------


def spawner_object(name, id_, placer, points, kinds, flee, wind, follow_player, point_id):
    children = [wind_object(wind[0], wind[1], placer.yaw)]
    refs = []
    for i, (d, b) in enumerate(points, 1):
        children.append({"name": f"Spawn Point {i}", "id": f"{point_id}{i}", "position": placer.point(d, b)})
        refs.append(ref(f"{point_id}{i}"))
    spawner = {"type": "SharkSpawner", "enemyPrefabs": [f"templates/{k}.json" for k in kinds],
               "enemyPositions": refs, "followPlayer": follow_player}
    if flee:
        # Runners stand within 3 units of the flee point; there they leave the ground, so the points they
        # were made on take new creatures (the spawner never makes two on a point while the first lives).
        # On the layer no ray sees, so shots and sight lines pass through.
        escape = [{"type": "BoxCollider", "isTrigger": True, "size": [ESCAPE_SIZE] * 3},
                  {"type": "EnemyFled", "destroyOtherObject": True, "gameOver": False}]
        children.append({"name": "Flee Point", "id": f"{point_id}Flee", "layer": 2,
                         "position": placer.point(*flee), "components": escape})
        spawner["fleePoint"] = ref(f"{point_id}Flee")
    return {"name": name, "id": id_, "active": False, "components": [spawner], "children": children}


ESCAPE_SIZE = 14.0  # the escape zone's side at a herd's flee point
AROUND = 130.0  # beside the stand, as far as this, the ground is the field's all round


def check_grounds(name, ground, env, placer, points, kinds, flee, around=()):
    for k in kinds:
        role = template_role(k)
        if role is None or role[0] != "enemy" or role[4]:
            raise LevelError(f"{name}: {k} is no ground creature template")
    for d, b in list(points) + ([flee] if flee else []):
        x, z = placer.xz(d, b)
        if not ground.on_field(env, x, z):
            raise LevelError(f"{name}: the point at {d:g} units, bearing {b:g} is off the field of {env}")
    for d, b in around:
        x, z = placer.xz(d, b)
        if not (30 <= d <= AROUND) or not ground.standable(env, x, z):
            raise LevelError(f"{name}: the point at {d:g} units, bearing {b:g} is no ground to stand on "
                             f"beside the stand (30 to {AROUND:g} units, dry, gentle, clear of props)")


def build_hunter(spec, ground, counters):
    """The Hunter objects: the stand, the herd spawner with its spawn and flee points, the objectives."""
    env = "African"
    start = ground.stand(env)
    placer = Placer(ground, env, start)
    check_grounds("Hunter", ground, env, placer, spec["points"], spec["kinds"], spec["flee"])
    (sx, sy, sz), yaw = start
    objectives = {"type": "ObjectivesManager", "count": 0, "targetNames": spec["objective_kinds"],
                  "targetImages": counters[: len(spec["objective_kinds"])]}
    sprites = [icon(k) for k in spec["objective_kinds"][: len(counters)]]
    if all(sprites) and sprites:
        objectives["targetSprites"] = sprites
    return {
        "Hunter Start": {"name": "Hunter Start", "id": "hunterStart", "position": [r2(sx), r2(sy), r2(sz)],
                         "rotation": [0, r2(yaw), 0]},
        "Hunter Spawner": spawner_object("Hunter Spawner", "hunterSpawner", placer, spec["points"],
                                         spec["kinds"], spec["flee"], spec["wind"], False, "hunterPoint"),
        "Objectives": {"name": "Objectives", "id": "objectives", "active": False, "components": [objectives]},
    }


def build_survival(spec, ground):
    """The Survival objects: the stand and the wave spawner with its points around it."""
    env = "DesertNight"
    start = ground.stand(env)
    placer = Placer(ground, env, start)
    around = spec.get("around", [])
    check_grounds("Survival", ground, env, placer, spec["points"], spec["kinds"], None, around)
    if not spec["waves"] or any(not isinstance(w, int) or w < 1 for w in spec["waves"]):
        raise LevelError("Survival: the wave table needs at least one wave of 1 creature or more")
    (sx, sy, sz), yaw = start
    return {
        "Survival Start": {"name": "Survival Start", "id": "survivalStart",
                           "position": [r2(sx), r2(sy), r2(sz)], "rotation": [0, r2(yaw), 0]},
        "Survival Spawner": spawner_object("Survival Spawner", "survivalSpawner", placer,
                                           list(spec["points"]) + list(around),
                                           spec["kinds"], None, spec["wind"], True, "survivalPoint"),
    }
