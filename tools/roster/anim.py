"""Animator controllers and clips of the creature roster, civilians and walkers.

Every kind shares one skeleton of part names (Body, Pelvis, Neck, Head, Tail, ArmL, ArmR, LegL, LegR), so
one set of clips moves them all: limbs swing about their hip or shoulder, which is each part's origin.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ANIM = os.path.join(ROOT, "assets", "anim")


def write(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def swing(path, amp, period, phase, base=(0, 0, 0), axis=0, steps=4):
    """Rotation keys swinging `path` about `axis` by +-amp degrees over one period."""
    keys = []
    for i in range(steps + 1):
        t = period * i / steps
        s = [0, 1, 0, -1][(i + phase) % 4]
        e = list(base)
        e[axis] += amp * s
        keys.append([round(t, 4)] + e)
    return {"path": path, "rotation": keys}


def gait(period, leg, arm, head, tail):
    return [
        swing("LegL", leg, period, 0), swing("LegR", leg, period, 2),
        swing("ArmL", arm, period, 2), swing("ArmR", arm, period, 0),
        swing("Head", head, period, 1), swing("Tail", tail, period, 1, axis=1),
    ]


def creature_clips():
    clips = {
        "creature_idle": {"name": "Idle", "length": 2.0, "loop": True,
                          "curves": [swing("Head", 4, 2.0, 0), swing("Tail", 6, 2.0, 1, axis=1)]},
        "creature_walk": {"name": "Walk", "length": 1.2, "loop": True, "curves": gait(1.2, 25, 20, 4, 8)},
        "creature_run": {"name": "Run", "length": 0.6, "loop": True, "curves": gait(0.6, 40, 35, 6, 12)},
        "creature_hit": {"name": "Hit", "length": 0.5, "wrapMode": "Once", "curves": [
            {"path": "Head", "rotation": [[0, 0, 0, 0], [0.15, -25, 12, 0], [0.5, 0, 0, 0]]},
            {"path": "Body", "rotation": [[0, 0, 0, 0], [0.15, 0, 0, 10], [0.5, 0, 0, 0]]}]},
        "creature_attack": {"name": "attack", "length": 0.8, "wrapMode": "Once", "curves": [
            {"path": "Head", "rotation": [[0, 0, 0, 0], [0.3, -30, 0, 0], [0.45, 25, 0, 0], [0.8, 0, 0, 0]]},
            {"path": "Neck", "rotation": [[0, 0, 0, 0], [0.3, -15, 0, 0], [0.45, 15, 0, 0], [0.8, 0, 0, 0]]}]},
    }
    for name, doc in clips.items():
        write(os.path.join(ANIM, name + ".clip.json"), doc)


def locomotion_controller():
    # movementX: 0 idle, 1 walk, 2 run, 3 hit reaction. "attack" is played directly and returns to idle.
    bands = {"Idle": (None, 0.5), "Walk": (0.5, 1.5), "Run": (1.5, 2.5), "Hit": (2.5, None)}

    def when(lo, hi):
        c = []
        if lo is not None:
            c.append({"param": "movementX", "mode": "Greater", "threshold": lo})
        if hi is not None:
            c.append({"param": "movementX", "mode": "Less", "threshold": hi})
        return c

    transitions = []
    for a in bands:
        for b, (lo, hi) in bands.items():
            if a != b:
                transitions.append({"from": a, "to": b, "conditions": when(lo, hi), "duration": 0.15})
    transitions.append({"from": "attack", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.1})
    doc = {
        "parameters": [{"name": "movementX", "type": "float"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": "anim/creature_idle.clip.json", "loop": True},
            {"name": "Walk", "clip": "anim/creature_walk.clip.json", "loop": True},
            {"name": "Run", "clip": "anim/creature_run.clip.json", "loop": True},
            {"name": "Hit", "clip": "anim/creature_hit.clip.json"},
            {"name": "attack", "clip": "anim/creature_attack.clip.json"},
            # The water attacker's bite has its own name.
            {"name": "Attack", "clip": "anim/creature_attack.clip.json"},
        ],
        "transitions": transitions + [
            {"from": "Attack", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.1}],
    }
    write(os.path.join(ANIM, "Creature.controller.json"), doc)


def walker_controller():
    # Civilians: "move" walks; walkers and their generator: "IsRun" runs.
    doc = {
        "parameters": [{"name": "move", "type": "bool"}, {"name": "IsRun", "type": "bool"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": "anim/creature_idle.clip.json", "loop": True},
            {"name": "Walk", "clip": "anim/creature_walk.clip.json", "loop": True},
            {"name": "Run", "clip": "anim/creature_run.clip.json", "loop": True},
        ],
        "transitions": [
            {"from": "Idle", "to": "Walk", "conditions": [{"param": "move", "mode": "If"}], "duration": 0.2},
            {"from": "Walk", "to": "Idle", "conditions": [{"param": "move", "mode": "IfNot"},
                                                          {"param": "IsRun", "mode": "IfNot"}], "duration": 0.2},
            {"from": "Idle", "to": "Run", "conditions": [{"param": "IsRun", "mode": "If"}], "duration": 0.2},
            {"from": "Walk", "to": "Run", "conditions": [{"param": "IsRun", "mode": "If"}], "duration": 0.2},
            {"from": "Run", "to": "Walk", "conditions": [{"param": "IsRun", "mode": "IfNot"},
                                                         {"param": "move", "mode": "If"}], "duration": 0.2},
            {"from": "Run", "to": "Idle", "conditions": [{"param": "IsRun", "mode": "IfNot"},
                                                         {"param": "move", "mode": "IfNot"}], "duration": 0.2},
        ],
    }
    write(os.path.join(ANIM, "Walker.controller.json"), doc)


if __name__ == "__main__":
    creature_clips()
    locomotion_controller()
    walker_controller()
