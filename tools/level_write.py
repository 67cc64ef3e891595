"""Writes the level table of tools/levels.py into the gameplay scene and docs/levels.md."""
import argparse
import os
import runpy
import sys

import json_splice as js
from level_build import ROOT, Ground, LevelError, build_hunter, build_level, build_survival, load_ground

SCENE = os.path.join(ROOT, "assets", "scenes", "GameplayScene.json")
DOCS = os.path.join(ROOT, "docs", "levels.md")
LEVEL_COUNT = 30
BEGIN, END = "<!-- level table: written by tools/levels.py -->", "<!-- end of the level table -->"
COLUMNS = ["Level", "Environment", "Targets", "Others", "Distance", "Wind", "Rule", "Story"]
ROOM = ["Result", "Shots", "Game time"]  # play figures, filled in by whoever plays the levels


def build_all(levels, hunter, survival, ground, counters):
    numbers = [lv.number for lv in levels]
    if numbers != list(range(1, LEVEL_COUNT + 1)):
        missing = sorted(set(range(1, LEVEL_COUNT + 1)) - set(numbers))
        extra = [n for n in numbers if n not in range(1, LEVEL_COUNT + 1) or numbers.count(n) > 1]
        raise LevelError(f"level table: levels 1 to {LEVEL_COUNT} in order expected"
                         + (f"; missing {missing}" if missing else "")
                         + (f"; unexpected or repeated {sorted(set(extra))}" if extra else ""))
    for lv in levels:
        if not isinstance(lv.story, str) or not lv.story.strip():
            raise LevelError(f"level {lv.number}: no briefing text")
    built = [build_level(lv, ground) for lv in levels]
    return built, build_hunter(hunter, ground, counters), build_survival(survival, ground)


def objective_counters(doc):
    holder = next((o for o in js.walk_objects(doc.root) if o.scalar("name") == "Objective Counters"), None)
    if holder is None or holder.get("children") is None:
        return []
    return [f"#{c.scalar('id')}/Image" for c in holder.get("children").items if c.scalar("id")]


def replace_children(doc, parent, objects):
    """Each named child of `parent` becomes the given object; missing ones are added at the end."""
    kids = parent.get("children")
    for name, obj in objects.items():
        node = js.child_named(parent, name)
        if node is not None:
            doc.replace(node, obj)
        elif kids is not None:
            doc.append_item(kids, obj)
        else:
            doc.set_member(parent, "children", list(objects.values()))
            return


INTRO_ENVS = {"Hunter": "African", "Survival": "DesertNight"}
INTRO_LIFT = 3.5  # the intro's cameras stand this high over the ground; its staged shots on it


def fit_intro(doc, intro, ground, env):
    """The intro cutscene's shots stand on the mode's ground and its cameras over it."""
    if intro is None or intro.get("children") is None:
        return
    for child in intro.get("children").items:
        pos = child.get("position")
        if pos is None or pos.kind != "array" or len(pos.items) != 3:
            continue
        x, _, z = (item.value for item in pos.items)
        lift = INTRO_LIFT if child.scalar("name", "").endswith("Camera") else 0.0
        doc.replace(pos, [x, round(ground.height(env, x, z) + lift, 2), z])


def edit_scene(text, built, hunter, survival, waves, notes, ground):
    doc = js.Document(text)
    root = doc.root
    objects = root.get("objects")
    levels_obj = {"name": "Levels", "children": [b["object"] for b in built]}
    node = js.child_named(root, "Levels")
    doc.replace(node, levels_obj) if node is not None else doc.append_item(objects, levels_obj)
    for name, parts in (("Hunter", hunter), ("Survival", survival)):
        node = js.child_named(root, name)
        if node is None:
            doc.append_item(objects, {"name": name, "children": list(parts.values())})
        else:
            replace_children(doc, node, parts)
            fit_intro(doc, js.child_named(node, name + " Intro"), ground, INTRO_ENVS[name])
    wind = js.child_named(root, "Wind")
    if wind is not None:
        # Each level and mode brings its own wind holder; one here would be found before theirs.
        doc.set_member(wind, "components", [{"type": "SniperManager"}])
    _, game = js.find_component(root, "GamePlayScene")
    if game is None:
        raise LevelError("scene: no GamePlayScene component to hold the levels")
    doc.set_member(game, "level", [b["record"] for b in built])
    survival_mode = game.get("survivalMode")
    if survival_mode is None:
        doc.set_member(game, "survivalMode", {"enemyWaveCount": waves})
    else:
        doc.set_member(survival_mode, "enemyWaveCount", waves)
    _, mission = js.find_component(root, "MissionsTextTyping")
    if mission is None:
        notes.append("no MissionsTextTyping in the scene: the briefings are not written")
    else:
        doc.set_member(mission, "story", [b["story"] for b in built])
    _, setting = js.find_component(root, "EnvironmentSetting")
    if setting is None:
        notes.append("no EnvironmentSetting in the scene: levelEnvironment is not written")
    else:
        table = [{"level": i + 1, "environmentNum": b["env_name"]} for i, b in enumerate(built)]
        doc.set_member(setting, "levelEnvironment", table)
    return doc.result()


# ---- docs/levels.md -----------------------------------------------------------------------------------


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def kept_columns(text):
    """The columns after "Story" of the current table, by level: (headers, {level: values})."""
    if BEGIN not in text or END not in text:
        return ROOM, {}
    rows = [ln for ln in text.split(BEGIN, 1)[1].split(END, 1)[0].splitlines() if ln.startswith("|")]
    if len(rows) < 2:
        return ROOM, {}
    head = cells(rows[0])
    at = head.index("Story") + 1 if "Story" in head else len(head)
    values = {}
    for row in rows[2:]:
        c = cells(row)
        if c and c[0].isdigit():
            values[int(c[0])] = c[at:] + [""] * (len(head) - len(c))
    return head[at:], values


def wind_text(speed, direction):
    if not speed:
        return "none"
    side = {90: "from the left", -90: "from the right", 60: "from the left, with the shot",
            -60: "from the right, with the shot"}.get(direction, f"toward {direction} deg")
    return f"{speed:g} {side}"


def doc_row(lv, b, extra):
    targets = ", ".join(f"{k} x{n}" for k, n in lv.targets.items())
    others = {}
    for c in lv.creatures:
        if c.kind not in lv.targets:
            others[c.kind] = others.get(c.kind, 0) + 1
    for v in lv.civilians:
        others[v.kind] = others.get(v.kind, 0) + 1
    parts = [f"{k} x{n}" for k, n in others.items()]
    if lv.cover:
        parts.append(f"cover x{len(lv.cover)}")
    other = ", ".join(parts) or "-"
    lo, hi = lv.target_distances()
    dist = f"{lo:g}" if lo == hi else f"{lo:g}-{hi:g}"
    moving = any(c.path for c in lv.creatures if c.kind in lv.targets)
    rule = "noOtherKills" if lv.no_other_kills else "-"
    if moving:
        dist += " (moving)"
    row = [str(lv.number), b["env_name"], targets, other, dist, wind_text(*lv.wind), rule, lv.story]
    return "| " + " | ".join(row + extra) + " |"


def docs_text(current, levels, built):
    head, kept = kept_columns(current)
    table = ["| " + " | ".join(COLUMNS + head) + " |", "|" + "---|" * (len(COLUMNS) + len(head))]
    for lv, b in zip(levels, built):
        table.append(doc_row(lv, b, (kept.get(lv.number) or [""] * len(head))[: len(head)]))
    block = BEGIN + "\n" + "\n".join(table) + "\n" + END
    if BEGIN in current and END in current:
        before, rest = current.split(BEGIN, 1)
        return before + block + rest.split(END, 1)[1]
    return INTRO + block + "\n" + OUTRO


INTRO = """# Campaign levels

The thirty Campaign levels, generated with the Hunter grounds and the Survival arena by
`tools/levels.py` from its table into `assets/scenes/GameplayScene.json`. Edit the table there and run
the tool; the table below is rewritten with it (columns after "Story" are kept as they are).

Distances are along the ground from the player's stand to the targets; wind is the sideways acceleration
(units/s^2) every bullet takes. `noOtherKills`: killing any creature that is not a target fails the
level; killing a civilian or a vehicle fails every level. Levels 4, 7, 9 and 22 start with the scope
zoomed in.

"""

OUTRO = """
## Hunter

The player stands at the African vantage. The herd spawner makes triceratops, stegosaurs and raptors at
eight spawn points from 160 to 440 units, one every 4 seconds while a point is free; stegosaurs run to
the flee point at about 620 units once they notice the player. When every point holds an animal, the
longest-standing one the objective does not need moves on to the flee point and gives up its point. An
escape zone at the flee point takes the animals that reach it off the ground; the hunt goes on. The
objectives (how many of each kind) follow the fixed table of the objectives manager, kinds in the order
triceratops, stegosaurus, raptor.

## Survival

The player stands at the DesertNight vantage. Raptors and allosaurs come from ten spawn points spread
120 to 220 units out in front and four on the flanks, 95 to 110 units out at 60 and 80 degrees to either
side, straight for the player. Waves of 3, 5, 7, 9, 11, 13, 15, 18, 21 and 25
creatures; later waves repeat the last size.
"""


# ---- The command --------------------------------------------------------------------------------------


def main(argv, levels, hunter, survival):
    ap = argparse.ArgumentParser(prog="levels.py", description="Writes the levels into the gameplay scene.")
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 when out of date")
    ap.add_argument("--table", help="a Python file with LEVELS, HUNTER and SURVIVAL to use instead")
    ap.add_argument("--scene", default=SCENE)
    ap.add_argument("--docs", default=DOCS)
    args = ap.parse_args(argv)
    if args.table:
        table = runpy.run_path(args.table)
        levels, hunter, survival = table["LEVELS"], table["HUNTER"], table["SURVIVAL"]
    with open(args.scene) as f:
        scene = f.read()
    docs = ""
    if os.path.exists(args.docs):
        with open(args.docs) as f:
            docs = f.read()
    notes = []
    try:
        ground = Ground(load_ground())
        counters = objective_counters(js.Document(scene))
        built, hunter_objs, survival_objs = build_all(levels, hunter, survival, ground, counters)
        new_scene = edit_scene(scene, built, hunter_objs, survival_objs, survival["waves"], notes, ground)
    except LevelError as e:
        print(f"levels.py: {e}", file=sys.stderr)
        return 1
    new_docs = docs_text(docs, levels, built)
    for n in notes:
        print(f"levels.py: {n}")
    if args.check:
        stale = [p for p, old, new in ((args.scene, scene, new_scene), (args.docs, docs, new_docs)) if old != new]
        for p in stale:
            print(f"levels.py: {os.path.relpath(p, ROOT)} is not what the level table gives; run tools/levels.py",
                  file=sys.stderr)
        return 1 if stale else 0
    for path, old, new in ((args.scene, scene, new_scene), (args.docs, docs, new_docs)):
        if old != new:
            with open(path, "w") as f:
                f.write(new)
    return 0
