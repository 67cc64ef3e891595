#!/usr/bin/env python3
"""The level generator: the levels it refuses, and that it rewrites only its own parts of the scene."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import json_splice  # noqa: E402
import levels  # noqa: E402
from level_build import Cover, Creature as C, Civilian, FlatGround, Ground, Level, LevelError, check_level  # noqa: E402

GROUND = Ground(FlatGround)
LEVELS_PY = os.path.join(ROOT, "tools", "levels.py")


def level(**kw):
    spec = dict(number=7, env="Desert", targets={"Trex": 1}, creatures=[C("Trex", 200, 0)], story="s")
    spec.update(kw)
    return Level(**spec)


class Refusals(unittest.TestCase):
    def test_each_bad_level_is_refused_with_one_line_naming_it(self):
        cases = [
            ("a target naming no creature", dict(targets={"Raptor": 1}),
             "level 7: target Raptor names no creature in the level"),
            ("more kills than creatures", dict(targets={"Trex": 2}),
             "level 7: target Trex wants 2 kills but the level has 1"),
            ("beyond the field's 700 units", dict(creatures=[C("Trex", 701, 0)]),
             "level 7: Trex at 701 units, bearing 0 is off the field of Desert"),
            ("outside its 35 degrees", dict(creatures=[C("Trex", 300, 36)]),
             "level 7: Trex at 300 units, bearing 36 is off the field of Desert"),
            ("a waypoint off the field", dict(creatures=[C("Trex", 200, 0), C("Raptor", 200, 5,
                                                                             path=[(200, 5), (20, 5)])]),
             "level 7: Raptor's waypoint at 20 units, bearing 5 is off the field of Desert"),
            ("under the terrain", dict(creatures=[C("Trex", 200, 0, y=-1)]),
             "level 7: Trex at 200 units, bearing 0 is under the terrain"),
            ("an environment by a wrong name", dict(env="Jungle"), "level 7: environment 'Jungle' is not one of"),
            ("an environment index out of range", dict(env=5), "level 7: environment 5 is not one of"),
            ("no start point", dict(start=None), "level 7: no start point"),
            ("no targets", dict(targets={}), "level 7: no targets"),
            ("four target kinds", dict(targets={"Trex": 1, "Raptor": 1, "Allosaurus": 1, "Triceratops": 1},
                                       creatures=[C(k, 200, 0) for k in ("Trex", "Raptor", "Allosaurus",
                                                                         "Triceratops")]),
             "level 7: 4 target kinds"),
            ("an attacker that may not be shot back", dict(no_other_kills=True,
                                                            creatures=[C("Trex", 200, 0), C("Raptor", 250, 0)]),
             "level 7: Raptor attacks the player once alerted but may not be killed"),
            ("a villager walking into a raptor's reach", dict(
                targets={"Raptor": 1}, creatures=[C("Raptor", 200, 0)],
                civilians=[Civilian("Villager", [(200, 10), (180, 10)])]),
             "level 7: Villager's path passes 35 units from a Raptor (it must keep 45 away)"),
            ("no such template", dict(creatures=[C("Trex", 200, 0), C("Unicorn", 200, 4)]),
             "level 7: Unicorn is no creature template"),
        ]
        for what, spoil, message in cases:
            with self.subTest(what):
                with self.assertRaises(LevelError) as e:
                    check_level(level(**spoil), GROUND)
                self.assertTrue(str(e.exception).startswith(message), str(e.exception))
                self.assertNotIn("\n", str(e.exception))

    def test_a_target_must_show_its_head_to_the_stand(self):
        # A T-rex 200 units out (head 3.8 over its feet); the eye is 1.9 over the flat ground.
        wall = level(creatures=[C("Trex", 200, 0, face=0)], cover=[Cover(190, 0, size=(8, 3.9, 1))])
        with self.assertRaises(LevelError) as e:
            check_level(wall, GROUND)
        self.assertEqual(str(e.exception),
                         "level 7: Trex at 200 units, bearing 0 is hidden from the stand by cover at 190 units")
        check_level(level(creatures=[C("Trex", 200, 0, face=0)], cover=[Cover(190, 0, size=(8, 3.2, 1))]),
                    GROUND)
        check_level(level(creatures=[C("Trex", 200, 0)], cover=[Cover(190, 10, size=(8, 6, 1))]), GROUND)

        class Ridge(FlatGround):
            @staticmethod
            def height_at(env, x, z):
                return 6.0 if 100 <= z <= 110 else 0.0

        with self.assertRaises(LevelError) as e:
            check_level(level(), Ground(Ridge))
        self.assertEqual(str(e.exception), "level 7: Trex at 200 units, bearing 0 is hidden from the stand by the ground")

    def test_places_just_inside_the_field_are_taken(self):
        for d, b in ((30, 0), (700, 0), (400, 35), (400, -35)):
            with self.subTest(d=d, b=b):
                check_level(level(creatures=[C("Trex", d, b)]), GROUND)


class SceneEdits(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.scene = os.path.join(self.dir, "scene.json")
        self.docs = os.path.join(self.dir, "levels.md")
        shutil.copy(os.path.join(ROOT, "assets", "scenes", "GameplayScene.json"), self.scene)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_tool(self, *args):
        return subprocess.run([sys.executable, LEVELS_PY, "--scene", self.scene, "--docs", self.docs, *args],
                              capture_output=True, text=True)

    def read(self):
        with open(self.scene) as f:
            return f.read()

    def test_a_refused_table_writes_nothing_and_says_one_line(self):
        before = self.read()
        table = os.path.join(self.dir, "table.py")
        with open(table, "w") as f:
            f.write("import levels\n"
                    "from level_build import Creature as C\n"
                    "LEVELS = list(levels.LEVELS)\n"
                    "LEVELS[14].creatures = [C('Trex', 300, 0)]\n"
                    "HUNTER, SURVIVAL = levels.HUNTER, levels.SURVIVAL\n")
        r = self.run_tool("--table", table)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr.strip(), "levels.py: level 15: target Triceratops names no creature in the level")
        self.assertEqual(self.read(), before)
        self.assertFalse(os.path.exists(self.docs))

    def test_other_parts_keep_every_byte_and_a_second_run_changes_nothing(self):
        # Someone else's object in a layout of their own, and a stale level list.
        text = self.read()
        doc = json_splice.Document(text)
        foreign = '{"name": "Foreign",   "position": [1.50, 2e0, -0.0],\n"tag":"x"}'
        objects = doc.root.get("objects")
        text = text[: objects.items[0].start] + foreign + ",\n " + text[objects.items[0].start:]
        text = text.replace('"targetCount": 1', '"targetCount": 9', 1)
        with open(self.scene, "w") as f:
            f.write(text)
        self.assertEqual(self.run_tool().returncode, 0)
        once = self.read()
        self.assertIn(foreign, once)
        self.assertNotIn('"targetCount": 9', once)
        with open(self.docs, "a") as f:
            f.write("\nNotes kept.\n")
        with open(self.docs) as f:
            docs = f.read()
        self.assertEqual(self.run_tool("--check").returncode, 0)
        self.assertEqual(self.run_tool().returncode, 0)
        self.assertEqual(self.read(), once)
        with open(self.docs) as f:
            self.assertEqual(f.read(), docs)
        # Outside what the tool owns, the file is the shipped one with the foreign object in front.
        shipped = json_splice.Document(text)
        now = json_splice.Document(once)
        for name in ("HUD", "Panels", "Player", "World", "Foreign"):
            a, b = json_splice.child_named(shipped.root, name), json_splice.child_named(now.root, name)
            if a is None:
                continue
            if name == "Panels":
                continue  # holds the briefings
            self.assertEqual(text[a.start:a.end], once[b.start:b.end], name)

    def test_play_figures_in_the_docs_table_are_kept(self):
        self.assertEqual(self.run_tool().returncode, 0)
        with open(self.docs) as f:
            docs = f.read()
        row = next(ln for ln in docs.splitlines() if ln.startswith("| 3 |"))
        cells = row.split("|")
        cells[-4:-1] = [" won ", " 2 ", " 14.5 s "]
        docs = docs.replace(row, "|".join(cells))
        with open(self.docs, "w") as f:
            f.write(docs)
        self.assertEqual(self.run_tool().returncode, 0)
        with open(self.docs) as f:
            self.assertIn("| won | 2 | 14.5 s |", f.read())


if __name__ == "__main__":
    unittest.main()
