#!/usr/bin/env python3
"""Writes the menu scenes (terms, splash, main menu, mode and level selection, result screen) into
assets/scenes/. Layout is for a landscape phone screen on the 1280 x 720 reference canvas: touch targets at
least 72 units tall, text 26 units and up, nothing essential in the top-right banner corner."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
WHITE = [1, 1, 1, 1]
PANEL = [0.1, 0.13, 0.1, 0.96]
BUTTON = [0.2, 0.42, 0.22, 1]
LOCKED = [0.3, 0.3, 0.3, 1]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": [0.5, 0.5], "anchoredPosition": list(pos), "sizeDelta": list(size)}


def ui(name, comps, children=(), active=True, oid=None):
    o = {"name": name, "layer": 5, "components": comps}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    if oid:
        o["id"] = oid
    return o


def text(name, value, pos=(0, 0), size=(600, 60), font=28, oid=None, anchor=(0.5, 0.5), align="MiddleCenter",
         active=True, color=WHITE):
    return ui(name, [rect(pos, size, anchor), {"type": "Text", "text": value, "fontSize": font, "color": color,
                                               "alignment": align, "raycastTarget": False}],
              active=active, oid=oid)


def call(target, comp, method, arg=None):
    c = {"target": "#" + target, "type": comp, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, label, pos, size=(300, 84), calls=(), oid=None, color=BUTTON, anchor=(0.5, 0.5),
           interactable=True, children=(), font=30, active=True, cancel=False):
    # A cancel button (back, no, cancel) is also pressed by Escape or the pad's B while it can be reached.
    b = {"type": "Button", "onClick": list(calls)}
    if not interactable:
        b["interactable"] = False
    if cancel:
        b["cancel"] = True
    kids = [text("Label", label, (0, 0), size, font)] + list(children)
    return ui(name, [rect(pos, size, anchor), {"type": "Image", "color": color}, b], kids, active=active, oid=oid)


def panel(name, children, active=False, oid=None, size=None, color=PANEL):
    r = rect(stretch=True) if size is None else rect((0, 0), size)
    return ui(name, [r, {"type": "Image", "color": color}], children, active=active, oid=oid)


def loading():
    # Full screen and on top: while it shows, every tap lands on it and reaches no button.
    return panel("Loading", [text("Text", "Loading...", (0, 0), (600, 80), 40)], oid="loading",
                 color=[0, 0, 0, 0.85])


def canvas(children):
    # Menus are played with the keys and the pad as well: arrows or the d-pad move the focus, Enter or A
    # presses, Escape or B goes back.
    return {"name": "Canvas", "layer": 5,
            "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "navigation": True},
                           {"type": "RectTransform"}],
            "children": children}


def camera(color=(0.06, 0.09, 0.07, 1)):
    return {"name": "Camera", "tag": "MainCamera", "position": [0, 1, -10],
            "components": [{"type": "Camera", "backgroundColor": list(color), "clearFlags": "SolidColor"},
                           {"type": "AudioListener"}]}


# Each rifle's bullet template and rifle template, by rifle index: the objects a play copies, into which
# the shop writes upgrades.
TEMPLATES = {"bullet": ["templates/Bullet.json"] + ["templates/Bullet%d.json" % i for i in range(1, 5)],
             "cars": [{"Gun": "templates/Rifle.json"}] + [{"Gun": "templates/Rifle%d.json" % i} for i in range(1, 5)]}


def kept():
    # The progress holder and the ad manager: the first ones created are kept for the run, so any scene
    # the game starts in has them. The run's holder also writes the saved upgrades into the templates.
    return [{"name": "Progress", "components": [
                {"type": "SingleClass"},
                {"type": "SavedUpgrades", "jsonFile": "data/weapons.json", "data1": TEMPLATES}]},
            {"name": "Ads", "components": [{"type": "ADS_HUB"}]}]


def controller(name, comp, fields):
    c = {"type": comp}
    c.update(fields)
    return {"name": name, "id": "ctl", "components": [{"type": "AudioSource", "playOnAwake": False}, c]}


def scene(name, objects):
    return {"name": name, "objects": kept() + [camera()] + objects}


def terms():
    body = ("By playing Longshot you accept its terms of use and privacy policy.\n"
            "The game keeps your progress on this device only.")
    return scene("Terms", [
        controller("Terms", "termandcondition", {}),
        canvas([text("Title", "Terms and conditions", (0, 200), (1000, 80), 48),
                text("Body", body, (0, 20), (1000, 200), 30),
                text("Hint", "Starting...", (0, -220), (600, 60), 26)])])


def splash():
    return scene("Splash", [
        controller("Splash", "SplashScene", {}),
        canvas([text("Title", "LONGSHOT", (0, 40), (1000, 140), 96),
                text("Tagline", "Dinosaur sniper", (0, -70), (800, 60), 34)])])


def mainmenu():
    M = "MainMenuScene"
    quit_panel = panel("Quit Panel", [
        text("Question", "Quit the game?", (0, 80), (800, 80), 40),
        button("Yes", "Yes", (-170, -60), calls=[call("ctl", M, "quit")]),
        button("No", "No", (170, -60), calls=[call("ctl", M, "NoQuit")], cancel=True)], oid="quitPanel")
    return scene("Mainmenu", [
        controller("Main Menu", M, {
            "deviceInfo": "#deviceInfo", "coinsText": "#coins/Text", "diamondText": "#diamonds/Text",
            "soundoff": "#soundoff", "soundon": "#soundon", "quitPanel": "#quitPanel",
            "playButtonClickPanel": "#playHint", "loading": "#loading"}),
        canvas([
            text("Title", "LONGSHOT", (0, 200), (900, 110), 80),
            text("Coins", "0", (180, -50), (260, 60), 32, oid="coins", anchor=(0, 1), align="MiddleLeft"),
            text("Coins Label", "Coins", (180, -95), (260, 40), 24, anchor=(0, 1), align="MiddleLeft"),
            text("Diamonds", "0", (440, -50), (260, 60), 32, oid="diamonds", anchor=(0, 1), align="MiddleLeft"),
            text("Diamonds Label", "Diamonds", (440, -95), (260, 40), 24, anchor=(0, 1), align="MiddleLeft"),
            button("Play", "PLAY", (0, 60), (380, 110), [call("ctl", M, "Play")], font=44),
            button("Shop", "WEAPON SHOP", (0, -80), (380, 90), [call("ctl", M, "GunSelection")]),
            button("Sound Off", "Sound: on", (-460, -280), (260, 80), [call("ctl", M, "soundoffun")], oid="soundoff"),
            button("Sound On", "Sound: off", (-460, -280), (260, 80), [call("ctl", M, "soundonfun")], oid="soundon",
                   active=False),
            button("Privacy", "Privacy policy", (-170, -280), (280, 80), [call("ctl", M, "PrivacyPolicy")], font=26),
            button("Graphics Low", "Graphics: low", (140, -280), (260, 80), [call("ctl", M, "SetGraphics", 1)], font=26),
            button("Graphics High", "Graphics: high", (420, -280), (260, 80), [call("ctl", M, "SetGraphics", 2)],
                   font=26),
            button("Quit", "Quit", (-500, 40), (200, 72), [call("ctl", M, "QuitPanel")], cancel=True),
            button("Device", "Device", (-500, -60), (200, 72), [call("ctl", M, "SetQuality")], font=26),
            text("Device Info", "", (-500, -130), (300, 50), 24, oid="deviceInfo"),
            text("Play Hint", "Tap PLAY to start hunting", (0, 135), (700, 50), 28, oid="playHint", active=False,
                 color=[1, 0.85, 0.3, 1]),
            quit_panel, loading()])])


def modeselection():
    M = "ModesSelection"

    def mode(name, label, x, calls, ad_calls, prefix, oid, interactable=True):
        lock = ui("Lock", [rect((0, -140), (280, 120)), {"type": "Image", "color": [0, 0, 0, 0]}], [
            text("Locked", "Locked: watch 3 ads", (0, 30), (300, 40), 24),
            button("Watch Ad", "Watch ad", (-50, -30), (180, 72), ad_calls, font=26),
            text("Ads", "0/3", (100, -30), (100, 60), 28, oid=prefix + "Ads")], oid=prefix + "Lock",
            active=not interactable)
        unlock = text("Unlocked", "Unlocked", (0, -110), (300, 40), 24, oid=prefix + "Unlock",
                      active=interactable)
        return button(name, label, (x, 60), (320, 200), calls, oid=oid, interactable=interactable, font=40,
                      children=[lock, unlock])

    select_panel = panel("Select Panel", [
        text("Description", "", (0, 90), (1000, 160), 30, oid="selectText"),
        button("Play", "PLAY", (-170, -120), calls=[call("ctl", M, "Select")]),
        button("Cancel", "Cancel", (170, -120), calls=[call("ctl", M, "CancelSelect")], cancel=True)],
        oid="selectPanel")
    return scene("ModeSelection", [
        controller("Mode Selection", M, {
            "selectedModes": [
                {"modeDesc": "SURVIVAL: waves of attacking creatures grow stronger. Stay alive as long as you can."},
                {"modeDesc": "HUNTER: track the herds and complete each objective without a wrong kill."}],
            "hunterButton": "#hunter/Button", "survivalButton": "#survival/Button",
            "huntingModeAdsText": "#hunterAds/Text", "survivalModeAdsText": "#survivalAds/Text",
            "selectPanelText": "#selectText/Text", "selectPanel": "#selectPanel", "Loading": "#loading",
            "campaignClickPanel": "#campaignHint", "huntingLock": "#hunterLock", "huntingUnlock": "#hunterUnlock",
            "survivalLock": "#survivalLock", "survivalUnlock": "#survivalUnlock"}),
        canvas([
            text("Title", "Choose a mode", (0, 260), (900, 80), 48),
            mode("Campaign", "CAMPAIGN", -380, [call("ctl", M, "SelectCampaign")], [], "campaign", "campaign"),
            mode("Hunter", "HUNTER", 0, [call("ctl", M, "SelectHunterMode")],
                 [call("ctl", M, "HuntingModeShowRewardAd")], "hunter", "hunter", interactable=False),
            mode("Survival", "SURVIVAL", 380, [call("ctl", M, "SelectSurvivalMode")],
                 [call("ctl", M, "SurvivalModeShowRewardAd")], "survival", "survival", interactable=False),
            button("Back", "Back", (-500, -290), (200, 80), [call("ctl", M, "BackBtn")], cancel=True),
            text("Campaign Hint", "Start with the Campaign", (-380, 190), (500, 50), 28, oid="campaignHint",
                 active=False, color=[1, 0.85, 0.3, 1]),
            select_panel, loading()])])


def levelselection():
    M = "LevelsSelection"
    spacing = 220
    buttons = []
    for i in range(30):
        marker = text("Next", "NEXT", (0, 110), (200, 40), 26, active=False, color=[1, 0.85, 0.3, 1])
        label = text("Number", str(i + 1), (0, 10), (200, 100), 56)
        lock = text("Lock", "LOCKED", (0, -60), (200, 40), 24, color=[0.9, 0.4, 0.3, 1])
        buttons.append(ui("Level %d" % (i + 1), [
            rect((200 + spacing * i, 0), (200, 200), anchor=(0, 0.5)), {"type": "Image", "color": BUTTON},
            {"type": "Button", "interactable": False, "onClick": [call("ctl", M, "PlayLevel", i + 1)]}],
            [marker, label, lock], oid="level%d" % (i + 1)))
    content = ui("Level Content", [rect((0, 0), (1280, 260), anchor=(0.5, 0.5))], buttons, oid="content")
    return scene("LevelSelection", [
        controller("Level Selection", M, {
            "levelContent": "#content", "levels": ["#level%d/Button" % (i + 1) for i in range(30)],
            "Loading": "#loading", "levelClickPanel": "#levelHint"}),
        canvas([
            text("Title", "Choose a level", (0, 260), (900, 80), 48),
            content,
            button("Back", "Back", (-500, -290), (200, 80), [call("ctl", M, "back")], cancel=True),
            text("Level Hint", "Tap level 1 to play", (0, -200), (600, 50), 28, oid="levelHint", active=False,
                 color=[1, 0.85, 0.3, 1]),
            loading()])])


def gameover():
    M = "GameComplete"

    def rows():
        out = []
        for i, (label, oid) in enumerate([("Coins", "levelReward"), ("Diamonds", "diamondReward"),
                                          ("Bullets", "bulletReward"), ("Total", "total")]):
            y = 110 - 60 * i
            out.append(text(label + " Label", label, (-120, y), (260, 56), 30, align="MiddleRight"))
            out.append(text(label, "0", (120, y), (260, 56), 30, oid=oid, align="MiddleLeft"))
        return out

    return scene("GameOver", [
        controller("Result", M, {
            "LevelcompleteDialouge": "#complete", "LevelfailedDialouge": "#failed", "diamondReward": 2,
            "LevelRewardText": "#levelReward/Text", "diamondrewardText": "#diamondReward/Text",
            "bulletRewardText": "#bulletReward/Text", "totalEarningText": "#total/Text",
            "doubleRewardButton": "#double", "nextbutton": "#next", "Loading": "#loading"}),
        canvas([
            text("Complete", "LEVEL COMPLETE", (0, 250), (1000, 90), 56, oid="complete", active=False,
                 color=[0.5, 1, 0.5, 1]),
            text("Failed", "LEVEL FAILED", (0, 250), (1000, 90), 56, oid="failed", active=False,
                 color=[1, 0.45, 0.4, 1]),
            *rows(),
            button("Double Reward", "Double reward (ad)", (0, -150), (420, 80),
                   [call("ctl", M, "ShowAdForDoubleReward")], oid="double"),
            button("Next Level", "Next level", (-450, -280), (260, 84), [call("ctl", M, "NextLevel")], oid="next"),
            button("Restart", "Restart", (-150, -280), (260, 84), [call("ctl", M, "Restart")]),
            button("Shop", "Shop", (150, -280), (260, 84), [call("ctl", M, "VehicleSelection")]),
            button("Main Menu", "Main menu", (450, -280), (260, 84), [call("ctl", M, "mainmenu")], cancel=True),
            loading()])])


# The preview stage: the rifle on show lies along x, muzzle to the right, seen from -z by the shop's
# follow camera: from 30 units for the whole rifle, from 10 for a close-up of one part. Models are built at
# RIFLE_SCALE from unit-sized parts; a part's close-up target sits PART_LEFT units left of the part, so the
# part shows right of the upgrade panel's rows.
RIFLE_SCALE = 20
RIFLE_X = -4.5
PART_LEFT = 5
BULLET_AT = [40, 0, 0]


def cube(name, pos, scale, colour, mesh="Cube", rotation=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshFilter", "mesh": "primitive:" + mesh},
                        {"type": "MeshRenderer", "materials": {"color": colour}}]}
    if rotation:
        o["rotation"] = rotation
    return o


def preview(i, colours, length):
    stock, barrel, scope = colours
    return {"name": "Rifle %d" % i, "id": "rifle%d" % i, "active": i == 0, "position": [RIFLE_X, 0, 0],
            "rotation": [0, 90, 0], "scale": [RIFLE_SCALE] * 3, "children": [
                cube("Stock", [0, -0.02, -0.25], [0.05, 0.09, 0.35], stock),
                cube("Barrel", [0, 0.03, 0.35 + (length - 0.8) / 2], [0.025, 0.025, length], barrel),
                cube("Scope", [0, 0.09, 0.05], [0.045, 0.045, 0.3], scope),
                cube("Magazine", [0, -0.08, 0.05], [0.03, 0.08, 0.06], [0.2, 0.2, 0.2])]}


def bullet_model():
    # A cartridge lying along x: brass case, copper tip.
    return {"name": "Bullet Model", "position": BULLET_AT, "children": [
        cube("Case", [-0.6, 0, 0], [1.1, 1.6, 1.1], [0.78, 0.6, 0.22], "Cylinder", [0, 0, 90]),
        cube("Tip", [1.3, 0, 0], [1.0, 1.4, 1.0], [0.72, 0.38, 0.2], "Capsule", [0, 0, 90])]}


def camera_targets():
    # Entry i of gunpartcam is the close-up of attribute i: the bullet (damage), the magazine (clip), the
    # stock (ammunition pack), the scope (zoom), the grip (stability), the barrel (range), the bolt
    # (reload time); then the whole rifle.
    s, x = RIFLE_SCALE, RIFLE_X
    parts = [("Bullet", [BULLET_AT[0], 0, 0]), ("Magazine", [x + 0.05 * s, -0.08 * s, 0]),
             ("Stock", [x - 0.3 * s, -0.02 * s, 0]), ("Scope", [x + 0.05 * s, 0.09 * s, 0]),
             ("Grip", [x - 0.12 * s, -0.02 * s, 0]), ("Barrel", [x + 0.6 * s, 0.03 * s, 0]),
             ("Bolt", [x - 0.05 * s, 0.05 * s, 0])]
    out = [{"name": "View " + name, "id": "part%d" % i, "position": [at[0] - PART_LEFT, at[1], at[2]]}
           for i, (name, at) in enumerate(parts)]
    out.append({"name": "View Rifle", "id": "wholeRifle", "position": [x + 0.3 * s, 0, 0]})
    return out


RIFLE_LOOKS = [([0.35, 0.22, 0.12], [0.15, 0.15, 0.17], [0.1, 0.1, 0.1], 0.8),
               ([0.5, 0.36, 0.2], [0.22, 0.24, 0.26], [0.15, 0.18, 0.12], 0.9),
               ([0.18, 0.22, 0.16], [0.1, 0.1, 0.1], [0.05, 0.05, 0.05], 0.95),
               ([0.62, 0.6, 0.55], [0.3, 0.3, 0.34], [0.2, 0.2, 0.22], 1.1),
               ([0.55, 0.12, 0.1], [0.12, 0.12, 0.14], [0.7, 0.55, 0.15], 1.05)]
RIFLE_NAMES = ["Rifle", "Ranger", "Marksman", "Longbow", "Tyrant"]
ATTRIBUTES = [("Damage", "damage", False), ("Clip size", "clip", True), ("Ammo pack", "ammo", True),
              ("Zoom", "zoom", True), ("Stability", "stability", False), ("Range", "Range", False),
              ("Reload time", "Reload", False)]


def upgrade_panels(M):
    """The rifle's upgrade panel (six attributes) and the bullet-upgrade panel (damage, which the bullet
    carries), each a column of attribute rows on the left; the chosen attribute's buy buttons show at the
    bottom right, under the close-up of its part."""
    rows, bullet_rows, row_fields = [], [], []
    for i, (label, key, has_value) in enumerate(ATTRIBUTES):
        y = 130 if i == 0 else 200 - 62 * (i - 1)
        out = bullet_rows if i == 0 else rows
        bar = ui("Bar %d" % i, [rect((-300, y), (150, 22)), {"type": "Image", "color": [0.9, 0.75, 0.2, 1],
                                                            "imageType": "Filled", "fillMethod": "Horizontal",
                                                            "fillAmount": 0}], oid="bar%d" % i)
        group = ui("Buy %d" % i, [rect((300, -215), (440, 120))], [
            text("Caption", label + " upgrade", (0, 40), (440, 40), 26),
            button("Coins", "", (-110, -20), (210, 70), [call("ctl", M, "UpdateButton", key + "withprice")],
                   children=[text("Price", "", (0, 0), (210, 70), 26, oid="coin%d" % i)]),
            button("Diamonds", "", (110, -20), (210, 70), [call("ctl", M, "UpdateButton", key + "withDiamond")],
                   color=[0.2, 0.3, 0.5, 1], children=[text("Price", "", (0, 0), (210, 70), 26, oid="dia%d" % i)])],
            oid="buy%d" % i, active=i in (0, 1))
        out += [button(label, label, (-510, y), (210, 58), [call("ctl", M, "SelectUpgrade", i)], font=26),
                ui("Bar Back %d" % i, [rect((-300, y), (150, 22)), {"type": "Image", "color": [0.2, 0.2, 0.2, 1]}]),
                bar, group]
        f = {"bar": "#bar%d/Image" % i, "coinText": "#coin%d/Text" % i, "diamondText": "#dia%d/Text" % i,
             "buyButtons": "#buy%d" % i}
        if has_value:
            out.append(text("Value %d" % i, "", (-175, y), (80, 50), 26, oid="val%d" % i))
            f["valueText"] = "#val%d/Text" % i
        row_fields.append(f)
    column = ui("Column", [rect((-390, -10), (520, 500)), {"type": "Image", "color": [0.05, 0.07, 0.05, 0.85]}])
    upgrade = ui("Upgrade Panel", [rect(stretch=True)], [column] + rows + [
        button("Bullet", "Bullet upgrades", (-250, -290), (240, 80),
               [call("ctl", M, "openBulletUpdatepannel"), call("ctl", M, "SelectUpgrade", 0)], font=26),
        button("Done", "Done", (-540, -290), (180, 80), [call("ctl", M, "backtogunselection")], cancel=True)],
        oid="upgradePanel", active=False)
    # Full screen, so while it shows the rifle panel's controls take no tap and no key.
    bullet = ui("Bullet Panel", [rect(stretch=True), {"type": "Image", "color": [0, 0, 0, 0]}], [
        ui("Column", [rect((-390, -60), (520, 600)), {"type": "Image", "color": [0.05, 0.07, 0.1, 1]}]),
        text("Heading", "Bullet", (-390, 195), (480, 60), 34),
        *bullet_rows,
        text("Note", "Damage rides on the bullet:\nevery shot of this rifle hits harder.", (-390, 30), (480, 100),
             24),
        button("Done", "Done", (-540, -290), (180, 80),
               [call("ctl", M, "closeBulletUpdatepannel"), call("ctl", M, "SelectUpgrade", 1)], cancel=True)],
        oid="bulletPanel", active=False)
    return upgrade, bullet, row_fields


def vehicleselection():
    M = "GunsSelection"
    upgrade, bullet, row_fields = upgrade_panels(M)
    browse = ui("Selection Panel", [rect(stretch=True)], [
        button("Previous", "<", (-540, 0), (110, 140), [call("ctl", M, "PrevsPlayer")], font=56),
        button("Next", ">", (540, 0), (110, 140), [call("ctl", M, "NextPlayer")], font=56),
        text("Locked", "LOCKED", (0, 210), (400, 60), 36, oid="lock", color=[0.9, 0.4, 0.3, 1]),
        text("Price", "0", (-300, -190), (240, 50), 30, oid="price"),
        button("Buy", "Buy with coins", (-300, -270), (320, 84), [call("ctl", M, "BuyPlayer")], oid="buy"),
        ui("Ads Buy", [rect((60, -270), (320, 84)), {"type": "Image", "color": [0.2, 0.3, 0.5, 1]},
                       {"type": "Button", "onClick": [call("ctl", M, "ShowAdToBuyWeapon")]}], [
            text("Label", "Watch ad", (0, 12), (320, 40), 28),
            text("Watched", "0", (-40, -22), (60, 36), 24, oid="adWatched"),
            text("Of", "/", (0, -22), (20, 36), 24),
            text("Required", "0", (40, -22), (60, 36), 24, oid="requiredAds"),
            ui("Fade", [rect((0, 0), (320, 84)), {"type": "Image", "color": [0, 0, 0, 0.6]}], [
                text("Countdown", "", (0, 0), (320, 84), 28, oid="countdown")], active=False, oid="adFade")],
           oid="adsBuy"),
        button("Select", "Equip", (-300, -270), (320, 84), [call("ctl", M, "SelectPlayer")], oid="select",
               active=False),
        text("Equipped", "EQUIPPED", (-300, -270), (320, 84), 32, oid="equipped", active=False,
             color=[0.5, 1, 0.5, 1]),
        button("Upgrade", "Upgrade", (60, -270), (320, 84),
               [call("ctl", M, "openGunUpdatepannel"), call("ctl", M, "SelectUpgrade", 1)], oid="upgrade",
               active=False)], oid="browse")
    no_cash = panel("No Cash", [text("Message", "Not enough coins or diamonds", (0, 60), (900, 80), 36),
                                button("OK", "OK", (0, -80), calls=[call("ctl", M, "NoCashOkButton")], cancel=True)],
                    oid="noCash", size=(900, 400))
    error = panel("Catalogue Error", [text("Message", "The shop is closed: its catalogue could not be read",
                                           (0, 0), (1000, 80), 32),
                                      button("Back", "Back", (-540, -290), (180, 80), [call("ctl", M, "back")],
                                             cancel=True)], oid="catalogueError")
    light = {"name": "Light", "rotation": [40, 30, 0],
             "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.2}]}
    cam = camera((0.17, 0.21, 0.19, 1))
    cam["position"] = [RIFLE_X + 0.3 * RIFLE_SCALE, 1.5, -30]
    cam["components"].append({"type": "SmoothFollowKit", "target": "#wholeRifle", "distance": 30, "height": 1.5,
                              "heightDamping": 6})
    stage = [light] + [preview(i, RIFLE_LOOKS[i][:3], RIFLE_LOOKS[i][3]) for i in range(5)] + [bullet_model()]
    return {"name": "VehicleSelection", "objects": kept() + [cam] + stage + camera_targets() + [
        controller("Shop", M, {
            "UPgradebutton": "#upgrade", "Loading": "#loading", "DiamondText": "#diamonds/Text",
            "balanceText": "#coins/Text", "Players": ["#rifle%d" % i for i in range(5)],
            "Prices": [0, 600, 1200, 2500, 4000], "price": "#price/Text", "adWatched": "#adWatched/Text",
            "requiredAds": "#requiredAds/Text", "timeToWatchAd": "#countdown/Text", "_time": 9,
            "NoCashDialouge": "#noCash", "BuyButton": "#buy", "adsBuyButton": "#adsBuy",
            "adsBuyButtonFade": "#adFade", "LockImage": "#lock", "selectButton": "#select",
            "equipedButton": "#equipped",
            "data1": TEMPLATES,
            "GunUpgradePannel": "#upgradePanel", "GunSelectionPannel": "#browse", "BulletUpgradePannel": "#bulletPanel",
            "gunpartcam": ["#part%d" % i for i in range(len(ATTRIBUTES))], "Gunscameras": "#wholeRifle",
            "jsonFile": "data/weapons.json", "upgradeRows": row_fields, "catalogueError": "#catalogueError"}),
        canvas([
            text("Title", "Weapon shop", (0, 300), (600, 70), 44),
            text("Coins", "0", (180, -50), (260, 60), 32, oid="coins", anchor=(0, 1), align="MiddleLeft"),
            text("Coins Label", "Coins", (180, -95), (260, 40), 24, anchor=(0, 1), align="MiddleLeft"),
            text("Diamonds", "0", (440, -50), (260, 60), 32, oid="diamonds", anchor=(0, 1), align="MiddleLeft"),
            text("Diamonds Label", "Diamonds", (440, -95), (260, 40), 24, anchor=(0, 1), align="MiddleLeft"),
            browse,
            button("Back", "Back", (-540, -290), (180, 80), [call("ctl", M, "back")], cancel=True),
            upgrade, bullet, no_cash, error, loading()])]}


def main():
    for name, build in [("Terms", terms), ("Splash", splash), ("Mainmenu", mainmenu),
                        ("ModeSelection", modeselection), ("LevelSelection", levelselection),
                        ("GameOver", gameover), ("VehicleSelection", vehicleselection)]:
        with open(os.path.join(ROOT, "assets", "scenes", name + ".json"), "w") as f:
            json.dump(build(), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
