#!/usr/bin/env python3
"""Writes the weapon catalogue (assets/data/weapons.json) and the templates of rifles 1 to 4 with their
bullets (assets/templates/Rifle<i>.json, Bullet<i>.json), derived from rifle 0's Rifle.json and Bullet.json,
which stay as they are. Each rifle differs in damage, clip, ammunition, zoom steps, stability, muzzle
velocity, cycle times and action, and has its own colours in the shop's preview."""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
T = os.path.join(ROOT, "assets", "templates")

# name, damage, clip, ammo pack, zoom steps (fov), semi-auto, cooldown, bolt, kick, velocity,
# stock colour, barrel colour, scope colour, barrel length
RIFLES = [
    ("Rifle", 10, 5, 20, [30, 15, 8, 4], False, 0.8, 0.35, 10, 790, None, None, None, 0.8),
    ("Ranger", 14, 6, 24, [30, 14, 7, 3.5], False, 0.75, 0.32, 9, 830, [0.5, 0.36, 0.2], [0.22, 0.24, 0.26],
     [0.15, 0.18, 0.12], 0.9),
    ("Marksman", 18, 10, 40, [28, 12, 6, 3], True, 0.35, 0.0, 7, 860, [0.18, 0.22, 0.16], [0.1, 0.1, 0.1],
     [0.05, 0.05, 0.05], 0.95),
    ("Longbow", 26, 4, 16, [25, 10, 5, 2.5], False, 1.0, 0.45, 12, 900, [0.62, 0.6, 0.55], [0.3, 0.3, 0.34],
     [0.2, 0.2, 0.22], 1.1),
    ("Tyrant", 36, 8, 32, [24, 9, 4, 2], True, 0.45, 0.0, 14, 940, [0.55, 0.12, 0.1], [0.12, 0.12, 0.14],
     [0.7, 0.55, 0.15], 1.05),
]
PRICES = [0, 600, 1200, 2500, 4000]
ADS = [0, 3, 4, 5, 6]


def catalogue():
    items = []
    for i, r in enumerate(RIFLES):
        _, dmg, clip, ammo, zoom, semi, cool, *_ = r
        step = i + 1
        items.append({
            "GoldPrice": PRICES[i], "AdsPrice": ADS[i],
            "Damage": dmg, "Damageupgrdes": [dmg + 3 * step * (k + 1) for k in range(4)],
            "DamageUpgradeprice": [250 * step * (k + 1) // 2 + 125 * step for k in range(4)],
            "DamageUpgradeDiamond": [1 + k + i for k in range(4)],
            "clipsize": clip, "clipsizeupgrdes": [clip + k + 1 for k in range(4)],
            "ClipSizeUpgradeprice": [200 * step + 100 * k for k in range(4)],
            "ClipSizeUpgradeDiamond": [1 + k for k in range(4)],
            "AmmoPack": ammo, "AmmoPackupgrdes": [ammo + 5 * (k + 1) for k in range(4)],
            "AmmoPackUpgradeprice": [150 * step + 100 * k for k in range(4)],
            "AmmoPackUpgradeDiamond": [1 + k for k in range(4)],
            "zoomLenth": 4, "ZoomLengthValues": [4 + k for k in range(5)],
            "ZoomUpgradeprice": [300 * step + 150 * k for k in range(4)],
            "ZoomUpgradeDiamond": [2 + k for k in range(4)],
            "Stability": 50 + 5 * i, "Stabilityupgrdes": [55 + 5 * i + 5 * k for k in range(4)],
            "StabilityUpgradeprice": [200 * step + 100 * k for k in range(4)],
            "StabilityUpgradeDiamond": [1 + k for k in range(4)],
            "Range": 600 + 150 * i, "Rangeupgrdes": [650 + 150 * i + 50 * k for k in range(4)],
            "RangeUpgradeprice": [220 * step + 110 * k for k in range(4)],
            "RangeUpgradeDiamond": [1 + k for k in range(4)],
            "Reloadtime": int(cool * 10), "Reloadtimeupgrdes": [max(1, int(cool * 10) - k) for k in range(4)],
            "ReloadtimeUpgradeprice": [180 * step + 90 * k for k in range(4)],
            "ReloadtimeUpgradeDiamond": [1 + k for k in range(4)],
        })
    return {"Items": items}


def main():
    rifle0 = json.load(open(os.path.join(T, "Rifle.json")))
    bullet0 = json.load(open(os.path.join(T, "Bullet.json")))
    for i, r in enumerate(RIFLES[1:], start=1):
        name, dmg, clip, ammo, zoom, semi, cool, bolt, kick, vel, stock, barrel, scope, length = r
        b = copy.deepcopy(bullet0)
        b["name"] = "Bullet%d" % i
        for c in b["components"]:
            if c["type"] == "Bullet":
                c["Damage"] = dmg
                c["MuzzleVelocity"] = vel
        g = copy.deepcopy(rifle0)
        g["name"] = name
        for c in g["components"]:
            if c["type"] == "GunKitMecanimKit":
                c.update({"Bullets": "templates/Bullet%d.json" % i, "ZoomFOVLists": zoom, "SemiAuto": semi,
                          "CooldownTime": cool, "BoltTime": bolt, "KickPower": kick, "Clip": clip,
                          "ClipSize": clip, "AmmoPack": ammo, "AmmoPackMax": ammo,
                          "FireRate": 0.12 if semi else 0.2})
        body = g["children"][0]["children"]
        colours = {"Stock": stock, "Barrel": barrel, "Scope": scope}
        for part in body:
            if colours.get(part["name"]):
                part["components"][1]["materials"]["color"] = colours[part["name"]]
            if part["name"] == "Barrel":
                part["scale"][2] = length
                part["position"][2] = 0.35 + (length - 0.8) / 2
        for child in g["children"]:
            if child["name"] == "Muzzle":
                child["position"][2] = 0.76 + (length - 0.8)
        json.dump(g, open(os.path.join(T, "Rifle%d.json" % i), "w"), indent=1)
        json.dump(b, open(os.path.join(T, "Bullet%d.json" % i), "w"), indent=1)
    os.makedirs(os.path.join(ROOT, "assets", "data"), exist_ok=True)
    json.dump(catalogue(), open(os.path.join(ROOT, "assets", "data", "weapons.json"), "w"), indent=1)


if __name__ == "__main__":
    main()
