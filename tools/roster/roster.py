"""The creature roster, civilians, the vehicle and the walkers, written to assets/templates/.

Every living kind shares one skeleton of part names so the shared clips of anim.py move them all, and its
ragdoll has a bone of the same name for every part. Run: python3 tools/roster/roster.py
"""
import json
import os

from anim import ROOT, write

TEMPLATES = os.path.join(ROOT, "assets", "templates")

# Zone of each part: hit label, zone code, whole damage multiplier (never below 1), score bonus.
ZONES = {
    "Head": ("Head", 1, 10, 5), "Neck": ("Body", 0, 2, 2), "Body": ("Body", 0, 2, 2),
    "Pelvis": ("Ass", 4, 1, 3), "Tail": ("Ass", 4, 1, 3),
    "ArmL": ("Arm", 2, 1, 1), "ArmR": ("Arm", 2, 1, 1), "LegL": ("Leg", 3, 1, 1), "LegR": ("Leg", 3, 1, 1),
}
LIMBS = ("ArmL", "ArmR", "LegL", "LegR")


def mesh(name, shape, scale, color, position=None, rotation=None):
    o = {"name": name, "scale": scale,
         "components": [{"type": "MeshFilter", "mesh": "primitive:" + shape},
                        {"type": "MeshRenderer", "materials": {"color": color}}]}
    if position:
        o["position"] = position
    if rotation:
        o["rotation"] = rotation
    return o


class Part:
    """A body part: its pivot (a limb's hip or shoulder), its size, colour and decorations."""

    def __init__(self, name, pivot, size, color, shape="Cube", rotation=None, deco=()):
        self.name, self.pivot, self.size, self.color = name, pivot, size, color
        self.shape, self.rotation, self.deco = shape, rotation, list(deco)

    def center(self):
        # Limbs hang from their pivot so the clips swing them about the joint.
        return [0, -self.size[1] / 2, 0] if self.name in LIMBS else [0, 0, 0]

    def node(self, living, tag, receiver="Hit_BodyKit"):
        o = {"name": self.name, "tag": tag, "position": self.pivot}
        if self.rotation:
            o["rotation"] = self.rotation
        comps = [{"type": "BoxCollider", "size": self.size, "center": self.center()}]
        if living:
            label, code, mult, bonus = ZONES[self.name]
            if receiver == "Hit_BodyKit":
                comps.append({"type": "Hit_BodyKit", "hitPoint": label, "bonusPoint": bonus, "DamageMult": mult,
                              "Suffix": code, "BaseActionDistance": 8})
            elif receiver == "SharkHitBody":
                comps.append({"type": "SharkHitBody", "DamageMult": mult, "Suffix": code})
        o["components"] = comps
        o["children"] = [mesh("Mesh", self.shape, self.size, self.color, self.center())] + self.deco
        return o


def health_bar(height):
    return {"name": "HealthBar", "id": "bar", "active": False, "position": [0, height, 0],
            "children": [{"name": "Filler", "id": "barFill",
                          "children": [mesh("Mesh", "Cube", [2, 0.15, 0.05], [0.9, 0.1, 0.1])]}]}


def ragdoll(kind, parts, mass):
    """Bones named like the living parts, each a body joined to the Body bone."""
    body = next(p for p in parts if p.name == "Body")
    bones = []
    for p in parts:
        node = p.node(False, "Untagged")
        node["id"] = p.name
        share = (p.size[0] * p.size[1] * p.size[2]) / (body.size[0] * body.size[1] * body.size[2])
        node["components"].append({"type": "Rigidbody", "mass": round(max(mass * share, 5), 1), "drag": 0.1,
                                   "angularDrag": 2.0})
        if p.name != "Body":
            to_body = [(b - a) * 0.5 for a, b in zip(p.pivot, body.pivot)]
            anchor = [0, 0, 0] if p.name in LIMBS else [round(v, 3) for v in to_body]
            node["components"].append({"type": "CharacterJoint", "connectedBody": "#Body/Rigidbody",
                                       "anchor": anchor, "axis": [1, 0, 0], "swingAxis": [0, 1, 0],
                                       "lowTwistLimit": -20, "highTwistLimit": 30, "swing1Limit": 25,
                                       "swing2Limit": 20})
        bones.append(node)
    doc = {"name": kind + "Ragdoll", "tag": "Untagged",
           "components": [{"type": "EnemyDeath", "fallAfterSec": 6}],
           "children": [{"name": "Model", "children": bones}]}
    write(os.path.join(TEMPLATES, kind + "Ragdoll.json"), doc)


def ground_creature(kind, parts, hp, score, ai, agent, bar, mass):
    model = {"name": "Model", "id": "model",
             "components": [{"type": "Animator", "controller": "anim/Creature.controller.json"}],
             "children": [p.node(True, "Enemy") for p in parts]}
    doc = {"name": kind, "tag": "Enemy", "components": [
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1},
        dict({"type": "NavMeshAgent"}, **agent),
        {"type": "DamageManagerKit", "deadbody": ["templates/%sRagdoll.json" % kind], "hitsound": ["synth:noise:0.2"],
         "maxHp": hp, "GiveScore": score, "healthBar": "#bar", "healthBarFiller": "#barFill"},
        dict({"type": "EnemyAI", "mainModel": "#model", "attackSound": "synth:noise:0.3"}, **ai),
    ], "children": [model, health_bar(bar)]}
    write(os.path.join(TEMPLATES, kind + ".json"), doc)
    ragdoll(kind, parts, mass)


def sym(name, x, pivot_yz, size, color, shape="Capsule", deco=()):
    return [Part(name + "L", [-x] + pivot_yz, size, color, shape, deco=deco),
            Part(name + "R", [x] + pivot_yz, size, color, shape, deco=deco)]


def allosaurus():
    skin, belly, crest = [0.62, 0.3, 0.18], [0.85, 0.7, 0.5], [0.9, 0.55, 0.1]
    parts = [
        Part("Body", [0, 2.8, 0.8], [1.4, 1.5, 2.2], skin),
        Part("Pelvis", [0, 2.7, -0.8], [1.3, 1.3, 1.4], skin),
        Part("Neck", [0, 3.4, 2.2], [0.7, 0.8, 1.2], belly, rotation=[-25, 0, 0]),
        Part("Head", [0, 3.7, 3.3], [0.8, 0.9, 1.6], skin,
             deco=[mesh("Crest", "Cube", [0.12, 0.35, 0.9], crest, [0, 0.55, 0]),
                   mesh("Jaw", "Cube", [0.7, 0.25, 1.3], belly, [0, -0.45, 0.1])]),
        Part("Tail", [0, 2.6, -2.9], [0.8, 0.7, 3.0], skin, deco=[mesh("Tip", "Capsule", [0.4, 1.2, 0.4], skin, [0, -0.1, -1.8], [90, 0, 0])]),
    ] + sym("Arm", 0.7, [2.4, 1.6], [0.25, 0.8, 0.25], belly) + sym("Leg", 0.75, [2.4, -0.6], [0.6, 2.4, 0.6], skin)
    ground_creature("Allosaurus", parts, 160, 15,
                    {"walkSpeed": 3, "runSpeed": 9, "detectRange": 40, "attackDistance": 6, "attackDamage": 15,
                     "attackDelay": 2}, {"radius": 1.2, "height": 4.5, "speed": 9, "acceleration": 12}, 5.0, 900)


def raptor():
    skin, stripe, belly = [0.42, 0.55, 0.25], [0.2, 0.25, 0.1], [0.8, 0.78, 0.55]
    stripes = [mesh("Stripe%d" % i, "Cube", [0.62, 0.08, 0.12], stripe, [0, 0.25, 0.35 - 0.3 * i]) for i in range(3)]
    parts = [
        Part("Body", [0, 1.2, 0.3], [0.6, 0.6, 1.0], skin, deco=stripes),
        Part("Pelvis", [0, 1.2, -0.4], [0.55, 0.55, 0.6], skin),
        Part("Neck", [0, 1.55, 0.9], [0.3, 0.45, 0.5], belly, rotation=[-30, 0, 0]),
        Part("Head", [0, 1.8, 1.25], [0.3, 0.35, 0.75], skin,
             deco=[mesh("Eye", "Sphere", [0.34, 0.1, 0.1], [0.9, 0.8, 0.1], [0, 0.08, 0.15])]),
        Part("Tail", [0, 1.25, -1.5], [0.2, 0.2, 1.8], skin),
    ] + sym("Arm", 0.3, [1.05, 0.7], [0.12, 0.5, 0.12], belly) + sym("Leg", 0.3, [1.05, -0.3], [0.25, 1.05, 0.25], skin,
                                                                   deco=[mesh("Claw", "Cube", [0.08, 0.08, 0.3], [0.9, 0.9, 0.85], [0, -1.0, 0.2])])
    ground_creature("Raptor", parts, 60, 8,
                    {"walkSpeed": 4, "runSpeed": 11, "detectRange": 30, "attackDistance": 2.5, "attackDamage": 8,
                     "attackDelay": 1.5}, {"radius": 0.5, "height": 1.8, "speed": 11, "acceleration": 20}, 2.4, 80)


def triceratops():
    skin, frill, horn = [0.68, 0.48, 0.3], [0.9, 0.8, 0.55], [0.95, 0.93, 0.85]
    horns = [mesh("HornL", "Capsule", [0.14, 0.7, 0.14], horn, [-0.35, 0.55, 0.5], [70, 0, 0]),
             mesh("HornR", "Capsule", [0.14, 0.7, 0.14], horn, [0.35, 0.55, 0.5], [70, 0, 0]),
             mesh("NoseHorn", "Capsule", [0.12, 0.4, 0.12], horn, [0, 0.2, 0.75], [60, 0, 0]),
             mesh("Frill", "Cylinder", [2.2, 0.1, 1.8], frill, [0, 0.6, -0.55], [70, 0, 0])]
    parts = [
        Part("Body", [0, 1.9, 0.2], [1.8, 1.6, 3.0], skin),
        Part("Pelvis", [0, 1.9, -1.6], [1.6, 1.5, 1.2], skin),
        Part("Neck", [0, 1.9, 1.9], [1.2, 1.1, 0.6], skin),
        Part("Head", [0, 1.8, 2.7], [1.1, 1.0, 1.3], skin, deco=horns),
        Part("Tail", [0, 1.7, -2.9], [0.6, 0.5, 1.8], skin),
    ] + sym("Arm", 0.7, [1.3, 1.2], [0.45, 1.3, 0.45], skin) + sym("Leg", 0.7, [1.4, -1.5], [0.5, 1.4, 0.5], skin)
    ground_creature("Triceratops", parts, 200, 12,
                    {"walkSpeed": 2.5, "runSpeed": 8, "detectRange": 25, "attackDistance": 4, "attackDamage": 12,
                     "attackDelay": 2.5}, {"radius": 1.2, "height": 3, "speed": 8, "acceleration": 8}, 4.0, 1200)


def stegosaurus():
    skin, plate, spike = [0.35, 0.5, 0.42], [0.85, 0.42, 0.18], [0.9, 0.88, 0.8]
    plates = [mesh("Plate%d" % i, "Cube", [0.12, 0.8 - 0.1 * abs(i - 2), 0.7], plate, [0, 1.1, 1.0 - 0.55 * i],
                   [0, 0, 8 if i % 2 else -8]) for i in range(5)]
    spikes = [mesh("Spike%d" % i, "Capsule", [0.1, 0.6, 0.1], spike, [0.3 * s, 0.3, -0.8], [0, 0, 55 * s])
              for i, s in enumerate((-1, 1))]
    parts = [
        Part("Body", [0, 2.0, 0], [1.4, 1.6, 2.6], skin, deco=plates),
        Part("Pelvis", [0, 2.2, -1.5], [1.3, 1.6, 1.2], skin, deco=[mesh("Plate", "Cube", [0.12, 0.7, 0.6], plate, [0, 1.1, 0])]),
        Part("Neck", [0, 1.5, 1.7], [0.5, 0.5, 0.8], skin, rotation=[20, 0, 0]),
        Part("Head", [0, 1.1, 2.3], [0.4, 0.4, 0.7], skin),
        Part("Tail", [0, 1.8, -3.1], [0.5, 0.45, 2.0], skin, deco=spikes),
    ] + sym("Arm", 0.6, [1.2, 1.0], [0.35, 1.2, 0.35], skin) + sym("Leg", 0.6, [1.6, -1.4], [0.45, 1.6, 0.45], skin)
    ground_creature("Stegosaurus", parts, 180, 12,
                    {"attacker": False, "runner": True, "walkSpeed": 2, "runSpeed": 6, "detectRange": 25},
                    {"radius": 1.1, "height": 3.2, "speed": 6, "acceleration": 6}, 4.0, 1000)


def brachiosaurus():
    skin, belly = [0.5, 0.56, 0.66], [0.75, 0.78, 0.8]
    parts = [
        Part("Body", [0, 4.0, 0], [2.2, 2.2, 3.6], skin),
        Part("Pelvis", [0, 3.7, -2.0], [2.0, 1.9, 1.4], skin),
        Part("Neck", [0, 6.2, 2.8], [0.8, 0.8, 5.0], belly, rotation=[-55, 0, 0]),
        Part("Head", [0, 8.4, 4.3], [0.7, 0.7, 1.2], skin),
        Part("Tail", [0, 3.5, -4.0], [0.7, 0.6, 3.2], skin),
    ] + sym("Arm", 0.9, [3.3, 1.3], [0.7, 3.3, 0.7], skin, "Cylinder") + sym("Leg", 0.9, [2.9, -1.9], [0.8, 2.9, 0.8], skin, "Cylinder")
    ground_creature("Brachiosaurus", parts, 300, 20,
                    {"attacker": False, "runner": True, "walkSpeed": 2, "runSpeed": 5, "detectRange": 30},
                    {"radius": 1.6, "height": 9, "speed": 5, "acceleration": 4}, 9.5, 3000)


def mosasaur():
    """The water attacker: swims by its own velocity on the water layer; its zones take the bullets."""
    skin, belly = [0.2, 0.3, 0.45], [0.8, 0.82, 0.85]
    parts = [
        Part("Body", [0, 0, 0], [1.2, 1.0, 3.0], skin, deco=[mesh("Belly", "Cube", [1.0, 0.3, 2.6], belly, [0, -0.4, 0])]),
        Part("Pelvis", [0, 0, -2.0], [1.0, 0.9, 1.2], skin),
        Part("Neck", [0, 0.05, 1.9], [0.9, 0.8, 0.8], skin),
        Part("Head", [0, 0.1, 2.9], [0.8, 0.6, 1.6], skin, deco=[mesh("Jaw", "Cube", [0.7, 0.2, 1.4], belly, [0, -0.35, 0.05])]),
        Part("Tail", [0, 0, -3.6], [0.4, 0.7, 2.4], skin, deco=[mesh("Fin", "Cube", [0.1, 1.2, 0.8], skin, [0, 0.3, -1.2])]),
    ] + sym("Arm", 0.7, [-0.2, 1.0], [0.9, 0.15, 0.5], skin, "Cube") + sym("Leg", 0.6, [-0.2, -1.6], [0.7, 0.15, 0.4], skin, "Cube")
    model = {"name": "Model", "id": "model",
             "components": [{"type": "Animator", "controller": "anim/Creature.controller.json"}],
             "children": [p.node(True, "Enemy", "SharkHitBody") for p in parts]}
    for child in model["children"]:
        child["components"][1]["damageManage"] = "#life/DamageManagerKit"
    doc = {"name": "Mosasaur", "tag": "Enemy", "layer": 4, "id": "life", "components": [
        {"type": "Rigidbody", "useGravity": False, "mass": 500, "drag": 1, "constraints": 80},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1},
        {"type": "DamageManagerKit", "deadbody": ["templates/MosasaurRagdoll.json"], "hitsound": ["synth:noise:0.2"],
         "maxHp": 150, "GiveScore": 15, "healthBar": "#bar", "healthBarFiller": "#barFill"},
        {"type": "SharkAI", "mainModel": "#model", "walkSpeed": 3, "runSpeed": 8, "detectRange": 60,
         "attackDistance": 5, "attackDamage": 20, "jumpAttack": True, "ignoreYAxis": True,
         "attackSound": "synth:noise:0.3"},
    ], "children": [model, health_bar(2.0)]}
    write(os.path.join(TEMPLATES, "Mosasaur.json"), doc)
    ragdoll("Mosasaur", parts, 500)


def human(shirt, trousers, skin=(0.85, 0.68, 0.55)):
    skin = list(skin)
    return [
        Part("Body", [0, 1.35, 0], [0.5, 0.6, 0.28], shirt),
        Part("Pelvis", [0, 0.95, 0], [0.45, 0.25, 0.26], trousers),
        Part("Neck", [0, 1.72, 0], [0.14, 0.12, 0.14], skin),
        Part("Head", [0, 1.9, 0], [0.24, 0.28, 0.26], skin, "Sphere",
             deco=[mesh("Hat", "Cylinder", [0.3, 0.05, 0.3], trousers, [0, 0.15, 0])]),
        Part("Tail", [0, 1.0, -0.1], [0.05, 0.05, 0.05], trousers),  # the shared clips' tail: a belt knot
    ] + sym("Arm", 0.32, [1.62, 0], [0.13, 0.62, 0.13], shirt) + sym("Leg", 0.12, [0.85, 0], [0.17, 0.85, 0.17], trousers)


def civilian_node(parts):
    # Civilians' bullets zones take damage (their death fails the play) but are not creature zones.
    nodes = []
    for p in parts:
        n = p.node(False, "civilian")
        n["components"].append({"type": "Hit_NormalKit"})
        nodes.append(n)
    return nodes


def villager():
    parts = human([0.2, 0.45, 0.8], [0.3, 0.25, 0.2])
    doc = {"name": "Villager", "tag": "civilian", "components": [
        {"type": "Rigidbody", "mass": 70, "constraints": 112},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.9, "center": [0, 0.95, 0]},
        {"type": "Animator", "controller": "anim/Walker.controller.json"},
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "DamageManagerKit", "deadbody": ["templates/VillagerRagdoll.json"], "hitsound": ["synth:noise:0.15"],
         "maxHp": 100},
        {"type": "CivilianAI", "speed": 4},
    ], "children": civilian_node(parts)}
    write(os.path.join(TEMPLATES, "Villager.json"), doc)
    ragdoll("Villager", parts, 70)
    # The civilian's ragdoll bones sit straight under its root, as its parts do.
    path = os.path.join(TEMPLATES, "VillagerRagdoll.json")
    with open(path) as f:
        ragdoll_doc = json.load(f)
    ragdoll_doc["children"] = ragdoll_doc["children"][0]["children"]
    ragdoll_doc["components"] = []
    write(path, ragdoll_doc)


def walker():
    parts = human([0.85, 0.3, 0.25], [0.2, 0.2, 0.35])
    doc = {"name": "Walker", "tag": "civilian", "id": "me", "components": [
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.9, "center": [0, 0.95, 0]},
        {"type": "Animator", "controller": "anim/Walker.controller.json"},
        {"type": "DamageManagerKit", "hitsound": ["synth:noise:0.15"], "maxHp": 100},
        {"type": "PatrolBehavior", "animator": "#me/Animator", "patrolWalkSpeed": 1.4},
        {"type": "CivilianControllerKit", "animator": "#me/Animator", "patrolBehavior": "#me/PatrolBehavior",
         "AnimSpeed": 2},
    ], "children": civilian_node(parts)}
    write(os.path.join(TEMPLATES, "Walker.json"), doc)


def jeep():
    body, trim, tyre = [0.3, 0.4, 0.2], [0.15, 0.15, 0.15], [0.08, 0.08, 0.08]
    tyres = []
    for i, (x, z) in enumerate(((-0.9, 1.3), (0.9, 1.3), (-0.9, -1.3), (0.9, -1.3))):
        tyres.append({"name": "Tyre%d" % i, "id": "tyre%d" % i, "position": [x, 0.45, z],
                      "components": [{"type": "Rotation", "Speed": [12, 0, 0]}],
                      "children": [mesh("Mesh", "Cylinder", [0.9, 0.3, 0.9], tyre, None, [0, 0, 90])]})
    doc = {"name": "Jeep", "tag": "civilian", "components": [
        {"type": "Rigidbody", "mass": 1200, "constraints": 112},
        {"type": "BoxCollider", "size": [1.9, 1.2, 3.8], "center": [0, 1.0, 0]},
        {"type": "Hit_NormalKit"},
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "DamageManagerKit", "maxHp": 300},
        {"type": "CivilianAI", "speed": 40, "minDistance": 4},
    ], "children": [mesh("Hull", "Cube", [1.9, 0.9, 3.8], body, [0, 1.0, 0]),
                    mesh("Cab", "Cube", [1.7, 0.7, 1.6], trim, [0, 1.8, -0.4]),
                    mesh("Bar", "Cube", [1.8, 0.08, 0.08], trim, [0, 2.2, 0.5])] + tyres}
    write(os.path.join(TEMPLATES, "Jeep.json"), doc)


if __name__ == "__main__":
    allosaurus()
    raptor()
    triceratops()
    stegosaurus()
    brachiosaurus()
    mosasaur()
    villager()
    walker()
    jeep()
