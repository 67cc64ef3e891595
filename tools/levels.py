#!/usr/bin/env python3
"""The thirty Campaign levels, the Hunter grounds and the Survival arena, from one table.

Run from anywhere: tools/levels.py rewrites, in assets/scenes/GameplayScene.json, only what it owns:
the "Levels" object, the "Hunter Start", "Hunter Spawner" and "Objectives" objects under "Hunter", the
"Survival Start" and "Survival Spawner" objects under "Survival", the wind holder "Wind" (each level and
mode brings its own), `GamePlayScene.level`, `survivalMode.enemyWaveCount`, `MissionsTextTyping.story`
and `EnvironmentSetting.levelEnvironment`. Every other byte of the file stays as it was, and running it
twice changes nothing. It also rewrites the level table in docs/levels.md, keeping any columns after
"Story" (play figures) as they are.

  tools/levels.py            write the scene and the docs
  tools/levels.py --check    write nothing; exit 1 when either file is not what the table gives
  --table FILE               take LEVELS, HUNTER and SURVIVAL from another Python file

A level the game could not play (targets naming no creature in it, a creature off the field or under
the terrain, an environment out of range, no start point, ...) is refused with one line naming it,
exit status 1, and nothing written.

Places are (distance, bearing) from the player's stand: units along the ground, degrees from the
facing, negative to the left. Wind is (speed, direction): the acceleration in units/s^2 every bullet
takes, blowing toward `direction` degrees from the facing (90: from left to right).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from level_build import Civilian, Cover, Creature as C, Herd, Level  # noqa: E402

# fmt: off
LEVELS = [
    Level(1, "Desert", {"Trex": 1}, [C("Trex", 60, 0)],
          story="A lone T-rex dozes in the dry wash below the ridge, 60 metres out. Breathe out, squeeze, "
                "and the valley is safe again."),
    Level(2, "Desert", {"Trex": 1}, [C("Trex", 85, -8, face=60)],
          story="The herders lost two goats last night. The culprit is standing in the open by the "
                "dead tree. One clean shot."),
    Level(3, "Tropical", {"Trex": 1}, [C("Trex", 115, 10)],
          story="A T-rex has made the riverbank its own. The ferry cannot cross until it is gone."),
    Level(4, "African", {"Trex": 1}, [C("Trex", 150, -5, face=110)], wind=(0.5, 90),
          story="Out on the savanna the distances grow. The scope is already zoomed in for you: use it."),
    Level(5, "Desert", {"Raptor": 1}, [C("Raptor", 140, 5, path=[(150, -8), (125, 12), (145, 18)])],
          wind=(0.5, 90),
          story="A raptor is pacing the old track. It will not stand still for you: lead it and fire "
                "as it turns."),
    Level(6, "Tropical", {"Triceratops": 1},
          [C("Triceratops", 170, -10, path=[(185, -15), (160, 2), (175, 8)])], wind=(1, -90),
          story="A triceratops is trampling the terraces on its daily round. Catch it on the move. "
                "Mind the breeze from the right."),
    Level(7, "Volcanic", {"Trex": 2}, [C("Trex", 190, -12), C("Trex", 230, 9, face=120)], wind=(1, 90),
          story="Two T-rex wait on the ash flats. The scope starts zoomed: take the near one, then the "
                "far one before it comes for you."),
    Level(8, "African", {"Triceratops": 1},
          [C("Triceratops", 205, 3)] + Herd("Stegosaurus", 4, 200, 0, spread=14), no_other_kills=True,
          wind=(1, 90),
          story="One triceratops has joined a peaceful stegosaurus herd. Only the triceratops. Hit a "
                "stegosaurus and the rangers call the hunt off."),
    Level(9, "DesertNight", {"Trex": 1}, [C("Trex", 240, 6, face=70)], wind=(1.5, -90),
          story="Night. The T-rex hunts by the camp fires' glow, 240 metres out. The scope is zoomed "
                "for you; the wind comes from the right."),
    Level(10, "Tropical", {"Raptor": 2},
          [C("Raptor", 185, 12, path=[(195, 6), (175, 18), (200, 22)]),
           C("Raptor", 220, 20, path=[(230, 14), (210, 26)])],
          civilians=[Civilian("Villager", [(110, -28), (130, -20), (120, -17)]),
                     Civilian("Villager", [(140, -30), (125, -22)])],
          wind=(1.5, 90),
          story="Villagers are fetching water on the left bank while two raptors stalk the right. "
                "Take the raptors. Do not touch the villagers."),
    Level(11, "African", {"Stegosaurus": 2},
          Herd("Stegosaurus", 2, 255, -6, spread=8) + Herd("Brachiosaurus", 3, 270, 8, spread=18),
          no_other_kills=True, wind=(1.5, 60),
          story="The reserve wants two stegosaurs culled. The brachiosaurs beside them are protected: "
                "one stray bullet and the licence is gone."),
    Level(12, "Desert", {"Allosaurus": 1}, [C("Allosaurus", 240, -4, face=100)],
          cover=[Cover(228, -4, size=(9, 3.3, 1.5))], wind=(2, 90),
          story="An allosaurus rests behind the old stone wall. Its head shows above the top: that is "
                "your window."),
    Level(13, "Volcanic", {"Raptor": 3},
          [C("Raptor", 200, -15), C("Raptor", 245, 4, path=[(250, -4), (235, 10)]), C("Raptor", 280, 16)],
          wind=(2, -90),
          story="Three raptors on the lava field. The first shot will bring the others running: be "
                "quick with the second and third."),
    Level(14, "DesertNight", {"Trex": 2}, [C("Trex", 285, 10), C("Trex", 320, 18, face=120)],
          civilians=[Civilian("Jeep", [(150, -26), (185, -14), (160, -6), (130, -18)])], wind=(2, 90),
          story="A supply jeep makes its night rounds on the left. Two T-rex watch it from the right. "
                "Spare the jeep."),
    Level(15, "Tropical", {"Triceratops": 2, "Raptor": 1},
          [C("Triceratops", 255, -10), C("Triceratops", 290, -2, path=[(300, -6), (280, 4)]),
           C("Raptor", 320, 12, path=[(330, 8), (310, 16), (325, 20)])], wind=(2.5, 90),
          story="The valley farms ask for two triceratops and the raptor that follows them. Three "
                "shots, three kinds of movement."),
    Level(16, "African", {"Allosaurus": 1},
          [C("Allosaurus", 325, 14)] + Herd("Stegosaurus", 4, 315, 8, spread=16),
          civilians=[Civilian("Villager", [(140, -28), (165, -20), (150, -12)])], no_other_kills=True,
          wind=(2.5, -60),
          story="An allosaurus walks among the stegosaurus herd, villagers watch from the left. Only "
                "the allosaurus: nothing else may fall."),
    Level(17, "Volcanic", {"Trex": 2}, [C("Trex", 330, -8), C("Trex", 345, 10, face=60)],
          cover=[Cover(318, -8, size=(7, 3.6, 5), shape="rock"), Cover(333, 10, size=(6, 3.6, 5), shape="rock")],
          wind=(3, 90),
          story="Two T-rex shelter among the boulders. Wait for a head or a flank to clear the rock."),
    Level(18, "DesertNight", {"Raptor": 2},
          [C("Raptor", 300, -6, path=[(310, -12), (290, 0), (305, 4)]),
           C("Raptor", 320, 12, path=[(330, 6), (315, 18)])], wind=(3, -90),
          story="Raptors circle the pump station in the dark. Both of them, before they find the "
                "night shift."),
    Level(19, "Desert", {"Allosaurus": 2}, [C("Allosaurus", 350, -14), C("Allosaurus", 370, 6, face=120)],
          civilians=[Civilian("Jeep", [(200, 24), (235, 30), (255, 22), (215, 16)]),
                     Civilian("Jeep", [(240, 28), (210, 20)])], wind=(3, 90),
          story="The convoy is coming through on the right. Two allosaurs wait at the far end of the "
                "pass. Keep your bullets off the jeeps."),
    Level(20, "Tropical", {"Brachiosaurus": 1},
          [C("Brachiosaurus", 365, 4)] + Herd("Stegosaurus", 4, 350, -6, spread=16), no_other_kills=True,
          wind=(3.5, 90),
          story="A sick brachiosaurus must be put down before the fever spreads. The stegosaurs around "
                "it are healthy. One shot, one animal."),
    Level(21, "African", {"Triceratops": 3},
          [C("Triceratops", 375, -12, path=[(385, -16), (365, -6)]),
           C("Triceratops", 390, 0, path=[(400, -4), (380, 6), (395, 10)]),
           C("Triceratops", 410, 14, path=[(420, 10), (400, 18)])], wind=(3.5, -90),
          story="Three triceratops are on the move across the grass. The wind is picking up: aim into "
                "it."),
    Level(22, "Volcanic", {"Trex": 2}, [C("Trex", 400, -6), C("Trex", 425, 10, face=130)], wind=(4, 90),
          story="400 metres across the caldera. The scope starts zoomed; the heat shimmer does not "
                "help. Two T-rex."),
    Level(23, "DesertNight", {"Allosaurus": 2},
          [C("Allosaurus", 400, -10), C("Allosaurus", 420, 8, face=60)],
          cover=[Cover(388, -10, size=(10, 3.4, 1.5)), Cover(407, 8, size=(10, 3.3, 1.5))], wind=(4, -90),
          story="Two allosaurs behind the ruined walls, in the dark. Heads only."),
    Level(24, "Tropical", {"Raptor": 3},
          [C("Raptor", 400, 10), C("Raptor", 430, 18, path=[(440, 14), (420, 22)]), C("Raptor", 455, -4)],
          civilians=[Civilian("Villager", [(160, -30), (185, -22), (170, -14)]),
                     Civilian("Villager", [(220, -28), (200, -20)])], wind=(4.5, 90),
          story="A raptor pack on the far bank, fishermen on the near one. Three raptors, and the "
                "fishermen go home."),
    Level(25, "Desert", {"Allosaurus": 1, "Triceratops": 1},
          [C("Allosaurus", 435, -8), C("Triceratops", 460, 10)] + Herd("Stegosaurus", 4, 450, 0, spread=18),
          no_other_kills=True, wind=(4.5, 60),
          story="An allosaurus and a triceratops have taken over the oasis from its stegosaurs. Only "
                "those two."),
    Level(26, "African", {"Stegosaurus": 2, "Triceratops": 2},
          Herd("Stegosaurus", 2, 455, -14, spread=10) + [C("Triceratops", 480, 4), C("Triceratops", 500, 14)],
          civilians=[Civilian("Jeep", [(230, -30), (270, -22), (250, -12), (215, -20)])], wind=(5, 90),
          story="The game warden's jeep patrols the near plain. Far out: two stegosaurs and two "
                "triceratops on the cull list."),
    Level(27, "Volcanic", {"Allosaurus": 1, "Trex": 1},
          [C("Allosaurus", 480, -6), C("Trex", 505, 10, face=60)],
          cover=[Cover(468, -6, size=(10, 3.2, 1.5)), Cover(492, 10, size=(8, 3.6, 6), shape="rock")],
          wind=(5, -90),
          story="Half a kilometre. An allosaurus behind a wall, a T-rex behind a boulder. Patience."),
    Level(28, "DesertNight", {"Raptor": 2, "Allosaurus": 1},
          [C("Raptor", 500, -10, path=[(510, -14), (490, -4)]), C("Raptor", 520, 4, path=[(530, 0), (510, 8)]),
           C("Allosaurus", 540, 14, path=[(550, 10), (530, 18)])], wind=(5.5, 90),
          story="The night pack: two raptors and their allosaurus, 500 metres and moving. Strong wind "
                "from the left."),
    Level(29, "Tropical", {"Trex": 1, "Triceratops": 2, "Raptor": 1},
          [C("Trex", 520, -12), C("Triceratops", 545, -2), C("Triceratops", 560, 6), C("Raptor", 580, 14)]
          + Herd("Stegosaurus", 3, 545, -24, spread=14),
          civilians=[Civilian("Villager", [(180, -30), (205, -22), (190, -14)])], no_other_kills=True,
          wind=(5.5, -60),
          story="The last farms of the valley: a T-rex, two triceratops and a raptor among the "
                "protected stegosaurs. Nothing else may fall."),
    Level(30, "African", {"Trex": 1, "Allosaurus": 1, "Triceratops": 2},
          [C("Trex", 550, -14), C("Allosaurus", 570, -4), C("Triceratops", 585, 6), C("Triceratops", 600, 12)]
          + Herd("Stegosaurus", 3, 575, 20, spread=14) + Herd("Brachiosaurus", 2, 590, -22, spread=12),
          no_other_kills=True, wind=(6, 90),
          story="The great hunt. Six hundred metres, a gale from the left, a T-rex, an allosaurus and "
                "two triceratops among the protected herds. Make every shot count."),
]

# The Hunter herd: kinds the spawner makes (column j of the objective table is objective_kinds[j]), its
# spawn points and the point the runners flee to.
HUNTER = {
    "kinds": ["Triceratops", "Stegosaurus", "Raptor"],
    "objective_kinds": ["Triceratops", "Stegosaurus", "Raptor"],
    "points": [(160, -20), (190, 8), (230, -10), (260, 22), (300, -26), (340, 4), (390, -14), (440, 18)],
    "flee": (620, 24),
    "wind": (1.5, 90),
}

# The Survival arena: attackers from points in front of the stand and on its flanks, and creatures per
# wave.
SURVIVAL = {
    "kinds": ["Raptor", "Allosaurus"],
    "points": [(300, -30), (340, -18), (380, -6), (360, 6), (320, 18), (400, 30), (440, -24), (460, 0),
               (480, 24), (420, 12)],
    "around": [(130, -60), (130, 60), (120, -80), (130, 80)],  # from the flanks, beside the field
    "waves": [3, 5, 7, 9, 11, 13, 15, 18, 21, 25],
    "wind": (1, 90),
}
# fmt: on

if __name__ == "__main__":
    import level_write

    sys.exit(level_write.main(sys.argv[1:], LEVELS, HUNTER, SURVIVAL))
