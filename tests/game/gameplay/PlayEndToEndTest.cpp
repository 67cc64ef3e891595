// Whole plays of the shipped gameplay scene with the real player, headless at a fixed step: from the
// mission panel's OK to the end of the play through injected input, and the rifle's kills in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonAsset.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Collider.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/bot/SniperBot.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/GameComplete.h"
#include "game/gameplay/GameplayTestKit.h"
#include "game/player/FPSInputControllerKit.h"
#include "game/player/MouseLockKit.h"
#include "game/player/PlayerView.h"
#include "game/state/SingleClass.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunHanddleKit.h"
#include "game/weapons/GunKit.h"
#include "game/weapons/Hit_BodyKit.h"
#include "support/ResultHandOver.h"

namespace ls {
namespace {

using testing::GameplayTest;

class PlayEndToEndTest : public GameplayTest {
protected:
    PlayEndToEndTest() {
        GameComplete::leveldone = GameComplete::levelfail = false;
        GameComplete::Score = 0;
    }
    ~PlayEndToEndTest() override { MouseLockKit::SetMouseLocked(false); }
    // The shipped scene, with the testing set-up switched as asked.
    void Load(bool testing) {
        std::string text, err;
        ASSERT_TRUE(Assets::ReadText("scenes/GameplayScene.json", text, err)) << err;
        Json doc;
        ASSERT_TRUE(ParseJsonText(text, doc, err)) << err;
        for (Json& o : doc["objects"])
            if (o["name"] == "GamePlay") o["components"][0]["testing"] = testing;
        ASSERT_TRUE(world.LoadSceneDocument(doc, "GameplayScene", err)) << err;
        Frames(1);
        game = GamePlayScene::instance.get();
        ASSERT_TRUE(game);
    }
    // Frames with the bot stepping after each, until `done` (or a long play's worth of frames).
    void PlayUntil(SniperBot& bot, const std::function<bool()>& done) {
        for (int f = 0; f < 40000 && !done(); ++f) {
            world.Frame();
            if (bot.outcome() == SniperBot::Outcome::Playing) bot.Step();
        }
    }
    // A mouse click at a point on the screen (origin bottom left), through the device path.
    void ClickAt(Vector2 p) {
        InputInjector::MoveMouse(p);
        InputInjector::MouseButton(0, true);
        Frames(1);
        InputInjector::MouseButton(0, false);
    }
    static Vector2 ScreenCentre(GameObject* go) {
        auto* rect = go ? go->GetComponent<RectTransform>() : nullptr;
        if (!rect) return {};
        const Rect r = rect->screenRect();  // top-left origin
        return {r.x + r.width / 2, Screen::height() - (r.y + r.height / 2)};
    }
    void PressOk() {
        GameObject* ok = GameObject::Find("OK");
        ASSERT_TRUE(ok && ok->GetComponent<Button>());
        ok->GetComponent<Button>()->onClick.Invoke();
    }
    // The living creatures of the play, tagged "Enemy".
    std::vector<DamageManagerKit*> Creatures() {
        std::vector<DamageManagerKit*> out;
        for (DamageManagerKit* dm : world.FindObjectsOfType<DamageManagerKit>())
            if (dm->CompareTag("Enemy") && dm->hp > 0) out.push_back(dm);
        return out;
    }
};

// The whole of Campaign level 1 as a player plays it: the bot clicks the mission panel's OK at its place
// on the screen, turns with the mouse, holds its breath and fires through the real player (input
// controller, first-person controller, weapon holder, the equipped rifle copied from the gun list).
TEST_F(PlayEndToEndTest, CampaignLevelOneFromTheMissionPanelToTheResultScreenThroughInput) {
    Load(true);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(game->IsPause);
    ASSERT_EQ(Creatures().size(), 1u) << "only level 1's creature is out";
    Frames(2);
    ASSERT_TRUE(FPSInputControllerKit::instance && FPSInputControllerKit::instance->mygun);
    EXPECT_FALSE(FPSInputControllerKit::instance->mygun->showCrosshair) << "no crosshair over the panel";
    SniperBot bot;
    PlayUntil(bot, [&] { return game && !game->IsPause && Time::timeScale > 0; });
    GunKit* gun = FPSInputControllerKit::instance ? FPSInputControllerKit::instance->mygun.get() : nullptr;
    ASSERT_TRUE(gun) << "the player holds a rifle";
    EXPECT_EQ(gun->AmmoIn, 50);
    EXPECT_TRUE(gun->transform()->IsChildOf(Camera::main()->transform())) << "held in the player's view";
    EXPECT_EQ(world.FindObjectsOfType<GunKit>().size(), 1u) << "the equipped rifle alone";
    Frames(1);
    EXPECT_TRUE(gun->showCrosshair) << "the play shows the crosshair, and the input controller keeps it";
    PlayUntil(bot, [&] { return world.activeSceneName() == "GameOver"; });
    EXPECT_EQ(world.activeSceneName(), "GameOver") << bot.why();
    EXPECT_EQ(bot.kills(), 1);
    EXPECT_GT(bot.shots(), 0);
    EXPECT_TRUE(ls::testing::HandedOverCompletion());
    EXPECT_FALSE(ls::testing::HandedOverFailure());
}

// The rifle equipped in the save is copied into the player's weapon holder and is the one in hand, aiming
// through the player's camera; the rifles the player template carries for the range are gone.
TEST_F(PlayEndToEndTest, TheEquippedRifleIsTheOneInTheHolder) {
    GameObject* progress = GameObject::Create("Progress");
    DontDestroyOnLoad(progress);
    auto* save = progress->AddComponent<SingleClass>();
    save->data.equipedGun = 3;
    SingleClass::Instance = save;
    Holders(ModeType::Campaign, 1);
    Load(false);
    Frames(1);
    auto* holder = game->player->GetComponent<GunHanddleKit>();
    ASSERT_TRUE(holder && holder->currentGunKit);
    GunKit* gun = holder->currentGunKit.get();
    EXPECT_EQ(gun->gameObject()->name(), "Longbow(Clone)");
    EXPECT_EQ(holder->Guns.size(), 1u);
    EXPECT_EQ(gun->transform()->parent()->gameObject(), game->parent.get());
    EXPECT_EQ(gun->NormalCamera.get(), Camera::main());
    EXPECT_EQ(game->fpsCamera.get(), Camera::main()->gameObject());
    EXPECT_TRUE(gun->CrosshairImg && gun->AimingCrosshair);
    EXPECT_EQ(FPSInputControllerKit::instance->mygun.get(), gun);
    SingleClass::Instance.reset();
}

// Once the play runs the view is the game's: the OK takes the cursor for play, and after Esc a click
// anywhere on the view takes it back (the HUD's pictures, the full-screen pain and hit-direction ones
// included, take no pointer input; the look pad is the view's own touch surface). The pause button stays
// the topmost thing at its place.
TEST_F(PlayEndToEndTest, TheViewTakesTheCursorForPlayAndThePauseButtonStaysClickable) {
    Load(true);
    Frames(2);
    ClickAt(ScreenCentre(GameObject::Find("OK")));
    Frames(2);
    ASSERT_FALSE(game->IsPause);
    EXPECT_TRUE(MouseLockKit::MouseLocked()) << "the OK took the cursor for play";
    for (Vector2 p : {Vector2(640, 360), Vector2(300, 200), Vector2(1000, 500), Vector2(60, 660)}) {
        InputInjector::KeyDown(KeyCode::Escape);
        Frames(1);
        InputInjector::KeyUp(KeyCode::Escape);
        Frames(1);
        ASSERT_FALSE(MouseLockKit::MouseLocked());
        ClickAt(p);
        Frames(2);
        EXPECT_TRUE(MouseLockKit::MouseLocked()) << "a click at " << p.x << ", " << p.y;
    }
    GameObject* pause = GameObject::Find("Pause");
    ASSERT_TRUE(pause);
    Graphic* g = UISystem::Get()->Raycast(ScreenCentre(pause));
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->gameObject() == pause || g->transform()->IsChildOf(pause->transform()))
        << "the pause button's place shows " << g->gameObject()->name();
}

// The real rifle, aimed at each head in turn: the first kill goes through the kill-shot camera and the
// freeze, and the creatures after it, standing in the same level group, must still take their own hits.
TEST_F(PlayEndToEndTest, TwoRifleKillsInARowThroughTheKillShotCamera) {
    Holders(ModeType::Campaign, 14);  // two T-rex, 285 and 320 units out
    Load(false);
    PressOk();
    Frames(1);
    Camera* cam = TakeOverPlayerView();
    ASSERT_TRUE(cam);
    GunKit* gun = cam->GetComponentInChildren<GunKit>();
    ASSERT_TRUE(gun);
    auto alive = Creatures();
    ASSERT_GE(alive.size(), 2u);
    const Vector3 eye = cam->transform()->position();
    std::sort(alive.begin(), alive.end(), [&](DamageManagerKit* a, DamageManagerKit* b) {
        return Vector3::Distance(eye, a->transform()->position()) <
               Vector3::Distance(eye, b->transform()->position());
    });
    std::vector<Ref<DamageManagerKit>> targets(alive.begin(), alive.begin() + 2);
    Seconds(1);
    for (size_t i = 0; i < targets.size(); ++i) {
        DamageManagerKit* dm = targets[i].get();
        ASSERT_TRUE(dm) << "creature " << i << " went before its shot";
        Vector3 head = dm->transform()->position();
        for (Hit_BodyKit* zone : dm->gameObject()->GetComponentsInChildren<Hit_BodyKit>())
            if (zone->hitPoint == "Head")
                if (Collider* c = zone->GetComponent<Collider>()) head = c->bounds().center;
        cam->transform()->LookAt(head);
        if (i > 0) {
            // The kill-shot camera keeps the view for a while after its impact, with the rifle put away in
            // the player's camera: a shot then leaves no bullet (the demo's first shot after each kill
            // came too early). Once the view is back the rifle fires at once.
            ASSERT_FALSE(cam->isActiveAndEnabled()) << "the kill-shot camera has the view";
            const size_t before = world.FindObjectsOfType<Bullet>().size();
            gun->Shoot();
            Frames(1);
            EXPECT_EQ(world.FindObjectsOfType<Bullet>().size(), before)
                << "a blind shot during the kill camera";
            for (int f = 0; f < 1200 && !cam->isActiveAndEnabled(); ++f) world.Frame();
            ASSERT_TRUE(cam->isActiveAndEnabled()) << "the view never came back after kill " << i;
            Frames(1);
        }
        gun->Shoot();
        Frames(1);
        EXPECT_FALSE(world.FindObjectsOfType<Bullet>().empty()) << "shot " << i + 1 << " left no bullet";
        for (int f = 0; f < 1200 && targets[i] && targets[i]->hp > 0; ++f) world.Frame();
        EXPECT_TRUE(!targets[i] || targets[i]->hp <= 0) << "shot " << i + 1 << " did not kill";
    }
}

// Hunter from the mode screen: the intro cutscene puts the player away before its parts have started;
// the skip button brings it back with the mission panel, and the OK starts the play with the player's
// view and rifle, 100 rounds and the cursor taken for play.
TEST_F(PlayEndToEndTest, HunterFromItsIntroThroughTheSkipButtonToAPlayWithThePlayer) {
    PlayerPrefs::SetInt("Cutscene", 1);
    Holders(ModeType::Hunter, 1);
    Load(false);
    Frames(1);
    ASSERT_FALSE(game->player->activeSelf()) << "the intro has the view";
    GameObject* skip = GameObject::Find("Skip");
    ASSERT_TRUE(skip);
    Seconds(0.5f);
    ClickAt(ScreenCentre(skip));
    Frames(2);
    EXPECT_TRUE(game->player->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("Cutscene"));
    GameObject* ok = GameObject::Find("OK");
    ASSERT_TRUE(ok) << "the mission panel is up";
    ClickAt(ScreenCentre(ok));
    Frames(3);
    EXPECT_FALSE(game->IsPause);
    EXPECT_EQ(Camera::main(), game->fpsCamera->GetComponent<Camera>());
    ASSERT_TRUE(FPSInputControllerKit::instance && FPSInputControllerKit::instance->mygun);
    EXPECT_EQ(FPSInputControllerKit::instance->mygun->AmmoIn, 100);
    EXPECT_TRUE(MouseLockKit::MouseLocked());
}

// Survival's first wave through the input path: the bot shoots the wave's three attackers as they come.
TEST_F(PlayEndToEndTest, SurvivalCompletesWaveOneThroughInput) {
    Holders(ModeType::Survival, 1);
    Load(false);
    SniperBot bot;
    PlayUntil(bot, [&] { return Shown(game->uiContainer.survivalWaveCompletePanel); });
    ASSERT_TRUE(Shown(game->uiContainer.survivalWaveCompletePanel)) << bot.why();
    EXPECT_EQ(TextOf(game->uiContainer.wavesPanel), "Wave  1");
    EXPECT_EQ(game->survivalMode.enemyGenerate, 3) << "wave 1 is 3 creatures";
    EXPECT_EQ(game->survivalMode.enemyKilled, 3);
    EXPECT_EQ(bot.kills(), 3);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(game->IsPause);
    EXPECT_GT(game->survivalSeconds(), 0) << "the stopped timer reported the time";
}

}  // namespace
}  // namespace ls
