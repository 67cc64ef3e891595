// The action camera's time and view: slow motion eased per frame in real-time windows, the physics step
// in proportion (never 0, and the scene's own again once the camera goes), the pause, the cameras it
// switches off and gives back, the obstacle pull-in, the five presets' reactions, the help overlay's
// preset cycling and the skip control.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioListener.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "game/bulletcam/APP_BulletFollowPreset.h"
#include "game/bulletcam/APP_FastHit.h"
#include "game/bulletcam/APP_HitSlowPreset.h"
#include "game/bulletcam/APP_SlowHitPreset.h"
#include "game/bulletcam/APP_Slowmotion.h"
#include "game/bulletcam/HowToKit.h"
#include "game/bulletcam/KillCamPrefs.h"
#include "game/bulletcam/KillCamSkipKit.h"
#include "game/weapons/BulletTestKit.h"
#include "support/TempDataFolder.h"

using namespace ls;
using ls::testing::RangeTest;

namespace {

class ActionCameraTimeTest : public RangeTest {
protected:
    ActionCameraTimeTest() { AddGameplay(); }

    // The rig: a disabled camera with a listener, the action camera, and one preset of type P.
    template <class P = ActionPreset>
    ActionCamera* Rig() {
        GameObject* go = GameObject::Create("ActionCamera");
        go->AddComponent<Camera>()->setEnabled(false);
        go->AddComponent<AudioListener>()->setEnabled(false);
        auto* ac = go->AddComponent<ActionCamera>();
        preset = go->AddComponent<P>();
        ac->ActionPresets = {preset};
        Frames(1);  // starts: the presets find the camera, the base step is taken
        return ac;
    }

    // The player's camera with its listener, both on.
    Camera* PlayerCamera(const std::string& name = "Player") {
        GameObject* go = GameObject::Create(name);
        auto* cam = go->AddComponent<Camera>();
        go->AddComponent<AudioListener>();
        return cam;
    }

    // A bullet that never flies: a transform to report from, at `at` looking along +z.
    Bullet* StillBullet(Vector3 at = {0, 1, 0}) {
        GameObject* go = GameObject::Create("Bullet");
        go->SetActive(false);
        go->transform()->setPosition(at);
        return go->AddComponent<Bullet>();
    }

    BulletHiter* Receiver(const std::string& tag, Vector3 at = {0, 1, 50}) {
        GameObject* go = GameObject::Create("Target");
        go->setTag(tag);
        go->transform()->setPosition(at);
        go->AddComponent<BoxCollider>()->size = {2, 2, 2};
        return go->AddComponent<BulletHiter>();
    }

    ls::testing::TempDataFolder data;  // its own folder: test processes run side by side
    ActionPreset* preset = nullptr;
};

// The worked values: halfway per frame toward the target, 1.6 real seconds at 0.1 before climbing back.
TEST_F(ActionCameraTimeTest, SlowMotionEasesHalfwayPerFrameInRealTimeWindows) {
    ActionCamera* ac = Rig();
    const float start = Time::realtimeSinceStartup;
    ac->SlowmotionNow(0.1f, 1.6f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.1f * 0.02f);
    std::vector<float> scales;
    float firstRise = 0;
    for (int i = 0; i < 200 && scales.size() < 3; ++i) {
        Frames(1);
        if (Time::timeScale > 0.1f + 1e-6f) {
            if (scales.empty()) firstRise = Time::realtimeSinceStartup;
            scales.push_back(Time::timeScale);
        }
    }
    ASSERT_EQ(scales.size(), 3u);
    EXPECT_NEAR(scales[0], 0.55f, 1e-5f);
    EXPECT_NEAR(scales[1], 0.775f, 1e-5f);
    EXPECT_NEAR(scales[2], 0.8875f, 1e-5f);
    EXPECT_GE(firstRise - start, 1.6f - 1e-3f);
    EXPECT_LE(firstRise - start, 1.6f + 0.02f + 0.02f);  // the frame after the window ends

    ac->ClearTime();
    Frames(2);
    ac->Slowmotion(0.03f, 2);
    Frames(1);
    EXPECT_NEAR(Time::timeScale, 0.515f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(Time::timeScale, 0.2725f, 1e-5f);
}

// While the pause holds the game, the scale stays as the pause put it and the step follows it, but a
// stopped game keeps a step it can run with.
TEST_F(ActionCameraTimeTest, PauseHoldsTheScaleAndTheStepNeverBecomesZero) {
    ActionCamera* ac = Rig();
    ac->Slowmotion(0.1f, 10);
    game->IsPause = true;
    for (float held : {0.0f, 0.3f}) {
        SCOPED_TRACE(held);
        Time::SetTimeScale(held);
        Frames(5);
        EXPECT_FLOAT_EQ(Time::timeScale, held);
        EXPECT_GT(Time::fixedDeltaTime, 0);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime, held > 0 ? held * 0.02f : 0.02f);
    }
    game->IsPause = false;
    Frames(1);
    EXPECT_NEAR(Time::timeScale, 0.2f, 1e-5f);
}

// A play that ends during slow motion hands the next one the scene's own step and normal speed.
TEST_F(ActionCameraTimeTest, SceneReloadDuringSlowMotionKeepsTheBasePhysicsStep) {
    const Json scene = Json::parse(R"({"name": "Slow", "objects": [{"name": "ActionCamera", "components": [
        {"type": "Camera", "enabled": false}, {"type": "ActionCamera"}]}]})");
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(scene, "slow.json", err)) << err;
    Frames(1);
    AS_SniperKit::ActionCam->SlowmotionNow(0.1f, 5);
    Frames(3);
    ASSERT_FLOAT_EQ(Time::fixedDeltaTime, 0.002f);
    ASSERT_TRUE(world.LoadSceneDocument(scene, "slow.json", err)) << err;
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_FLOAT_EQ(ActionCamera::baseFixedTimeStep(), 0.02f);
}

// With another time system, the end of a slow motion still eases all the way back before handing over.
TEST_F(ActionCameraTimeTest, AnotherTimeSystemGetsTheTimeBackAtNormalSpeed) {
    ActionCamera* ac = Rig();
    ac->HaveAnotherTimeSytem = true;
    ac->SlowmotionNow(0.1f, 0.5f);
    Frames(60);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    Time::SetTimeScale(0);  // the other system's panel
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
}

// Every camera saved at the switch-off gets its state back by its own handle, whatever came or went.
TEST_F(ActionCameraTimeTest, ActionWindowRestoresEverySavedCameraAndListener) {
    struct Case {
        const char* what;
        bool addDuring, removeDuring;
    };
    for (Case c : {Case{"unchanged", false, false}, Case{"a camera appears", true, false},
                   Case{"a camera vanishes", false, true}}) {
        SCOPED_TRACE(c.what);
        for (GameObject* go : world.RootObjects())
            if (go->name() != "GamePlay") Destroy(go);
        Frames(1);
        ActionCamera* ac = Rig();
        Camera* player = PlayerCamera();
        Camera* off = PlayerCamera("Off");
        off->setEnabled(false);
        off->GetComponent<AudioListener>()->setEnabled(false);
        Camera* spare = PlayerCamera("Spare");
        Camera* ui = PlayerCamera("UI");
        ui->gameObject()->setLayer(5);
        ac->ActionBullet(2);
        EXPECT_FALSE(player->enabled());
        EXPECT_FALSE(player->GetComponent<AudioListener>()->enabled());
        EXPECT_TRUE(ui->enabled());
        EXPECT_TRUE(ac->GetComponent<Camera>()->enabled());
        Frames(10);
        if (c.addDuring) PlayerCamera("Kill cam");
        if (c.removeDuring) Destroy(spare->gameObject());
        Frames(90);  // 2 real seconds in all
        EXPECT_FALSE(ac->cameraTemp);
        EXPECT_TRUE(player->enabled());
        EXPECT_TRUE(player->GetComponent<AudioListener>()->enabled());
        EXPECT_FALSE(off->enabled());
        EXPECT_FALSE(off->GetComponent<AudioListener>()->enabled());
        EXPECT_FALSE(ac->GetComponent<Camera>()->enabled());
        if (!c.removeDuring) {
            EXPECT_TRUE(spare->enabled());
        }
    }
}

// From the point looked at toward the camera 10 units back: a wall at 4.5 units pulls the camera in, but
// only in a physics step while InAction is set, and never a wall on layer 11 or a receiver.
TEST_F(ActionCameraTimeTest, ObstaclePullsTheCameraInOnlyInActionAndNotByLayer11OrAReceiver) {
    struct Case {
        const char* what;
        int layer;
        bool receiver;
        bool inAction;
        bool pulled;
    };
    for (Case c : {Case{"wall", 0, false, true, true}, Case{"outside an action", 0, false, false, false},
                   Case{"layer 11", 11, false, true, false}, Case{"receiver", 0, true, true, false}}) {
        SCOPED_TRACE(c.what);
        for (GameObject* go : world.RootObjects())
            if (go->name() != "GamePlay") Destroy(go);
        Frames(1);
        ActionCamera* ac = Rig();
        GameObject* wall = GameObject::Create("Wall");
        wall->setLayer(c.layer);
        wall->transform()->setPosition({0, 0, -5});
        wall->AddComponent<BoxCollider>()->size = {4, 4, 1};
        if (c.receiver) wall->AddComponent<BulletHiter>();
        ac->SetLookAtPosition({0, 0, 0});
        ac->SetPosition({0, 0, -10}, false);
        ac->Length = 10;
        ac->LengthMult = 1;
        Frames(1);
        if (c.inAction) ac->ActionBullet(2);
        Frames(1);
        EXPECT_EQ(ac->onWallCollision, c.pulled);
        EXPECT_NEAR(ac->followDistance(), c.pulled ? 4.5f : 10, 1e-3f);
    }
}

TEST_F(ActionCameraTimeTest, FastHitChangesOnlyTimeForOneSecond) {
    ActionCamera* ac = Rig<APP_FastHit>();
    Camera* player = PlayerCamera();
    Bullet* b = StillBullet();
    BulletHiter* t = Receiver("Enemy");
    preset->Shoot(b->gameObject());
    preset->FirstDetected(b, t, {0, 1, 49});
    preset->TargetDetected(b, t, {0, 1, 49});
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    preset->TargetHited(b, t, {0, 1, 49});
    EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
    EXPECT_FLOAT_EQ(ac->SlowTimeDuration, 1);
    Frames(1);
    EXPECT_FALSE(ac->cameraTemp);
    EXPECT_TRUE(player->enabled());
    Frames(60);
    EXPECT_GT(Time::timeScale, 0.9f);
}

TEST_F(ActionCameraTimeTest, BulletFollowTakesTheViewForEnemiesOnlyAndCutsToTheImpact) {
    ActionCamera* ac = Rig<APP_BulletFollowPreset>();
    Camera* player = PlayerCamera();
    Bullet* b = StillBullet();
    BulletHiter* scenery = Receiver("Untagged");
    preset->Shoot(b->gameObject());
    preset->FirstDetected(b, scenery, {0, 1, 49});
    EXPECT_TRUE(ac->Detected);
    EXPECT_FALSE(ac->cameraTemp) << "a target that is no creature takes no view";
    EXPECT_FLOAT_EQ(Time::timeScale, 1);

    BulletHiter* enemy = Receiver("Enemy");
    preset->Shoot(b->gameObject());
    preset->FirstDetected(b, enemy, {0, 1, 49});
    EXPECT_TRUE(ac->cameraTemp);
    EXPECT_FALSE(player->enabled());
    EXPECT_FLOAT_EQ(ac->TimeDuration, 10);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
    EXPECT_FLOAT_EQ(ac->SlowTimeDuration, 3);
    EXPECT_EQ(ac->ObjectLookAt.get(), b->gameObject());
    Frames(2);
    EXPECT_NEAR(ac->followDistance(), 1.5f, 1e-5f);
    preset->TargetHited(b, enemy, {0, 1, 49});
    EXPECT_FLOAT_EQ(ac->TimeDuration, 2);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
    EXPECT_FLOAT_EQ(ac->SlowTimeDuration, 1.6f);
    EXPECT_FALSE(ac->Follow);
    EXPECT_EQ(ac->ObjectLookAt.get(), nullptr);
    EXPECT_EQ(ac->lookAtPosition, Vector3(0, 1, 49));
    Frames(110);
    EXPECT_TRUE(player->enabled());
}

TEST_F(ActionCameraTimeTest, BulletSpentWithoutImpactClearsTheActionAndAsksForNormalSpeed) {
    ActionCamera* ac = Rig<APP_BulletFollowPreset>();
    Bullet* b = StillBullet();
    BulletHiter* enemy = Receiver("Enemy");
    preset->Shoot(b->gameObject());
    preset->FirstDetected(b, enemy, {0, 1, 49});
    ASSERT_TRUE(ac->cameraTemp);
    preset->OnBulletDestroy();
    EXPECT_FALSE(ac->cameraTemp);
    EXPECT_FALSE(ac->Detected);
    EXPECT_FLOAT_EQ(ac->timeScaleGoal(), 1);
}

TEST_F(ActionCameraTimeTest, SlowHitImpactAfterADetectionOnlyRestartsTheWindow) {
    for (bool detected : {true, false}) {
        SCOPED_TRACE(detected);
        ActionCamera* ac = Rig<APP_SlowHitPreset>();
        Bullet* b = StillBullet();
        BulletHiter* t = Receiver("Enemy");
        preset->Shoot(b->gameObject());
        if (detected) {
            preset->TargetDetected(b, t, {0, 1, 49});
            EXPECT_FLOAT_EQ(Time::timeScale, 0.02f);
            EXPECT_FLOAT_EQ(ac->TimeDuration, 10);
        }
        const float before = Time::timeScale;
        preset->TargetHited(b, t, {0, 1, 49});
        EXPECT_FLOAT_EQ(ac->TimeDuration, 3);
        EXPECT_TRUE(ac->cameraTemp);
        EXPECT_FLOAT_EQ(Time::timeScale, detected ? before : 0.03f);
        if (!detected) {
            EXPECT_FLOAT_EQ(ac->SlowTimeDuration, 2);
        }
        Destroy(ac->gameObject());
        Frames(1);
    }
}

TEST_F(ActionCameraTimeTest, HitSlowCutsBehindTheImpactAndSlowmotionClearsOnImpact) {
    {
        ActionCamera* ac = Rig<APP_HitSlowPreset>();
        Bullet* b = StillBullet();
        BulletHiter* t = Receiver("Enemy");
        preset->Shoot(b->gameObject());
        preset->TargetHited(b, t, {0, 1, 49});
        EXPECT_TRUE(ac->cameraTemp);
        EXPECT_FLOAT_EQ(Time::timeScale, 0.03f);
        EXPECT_FLOAT_EQ(ac->FOVTarget, 20);
        EXPECT_NEAR(ac->transform()->position().z, 44, 1e-4f);  // 5 units behind, along the bullet
        Destroy(ac->gameObject());
        Frames(1);
    }
    ActionCamera* ac = Rig<APP_Slowmotion>();
    Bullet* b = StillBullet();
    BulletHiter* t = Receiver("Enemy");
    preset->Shoot(b->gameObject());
    preset->FirstDetected(b, t, {0, 1, 49});
    EXPECT_FLOAT_EQ(ac->timeScaleGoal(), 0.1f);
    EXPECT_FLOAT_EQ(ac->SlowTimeDuration, 1);
    EXPECT_TRUE(ac->Follow);
    preset->TargetHited(b, t, {0, 1, 49});
    EXPECT_FALSE(ac->Follow);
    EXPECT_FALSE(ac->cameraTemp);
}

TEST_F(ActionCameraTimeTest, HowToKitCyclesThreePresetsThroughRandom) {
    ActionCamera* ac = Rig();
    ac->ActionPresets = {preset, GameObject::Create("P2")->AddComponent<ActionPreset>(),
                         GameObject::Create("P3")->AddComponent<ActionPreset>()};
    auto* help = GameObject::Create("Help")->AddComponent<HowToKit>();
    Frames(1);
    const std::pair<int, const char*> expected[] = {
        {1, "Preset 1"}, {2, "Preset 2"}, {-1, "Random Presets"}, {0, "Preset 0"}};
    for (const auto& [index, name] : expected) {
        InputInjector::KeyDown(KeyCode::F);
        Frames(1);
        InputInjector::KeyUp(KeyCode::F);
        Frames(1);
        EXPECT_EQ(ac->PresetIndex, index);
        EXPECT_EQ(help->presetName(), name);
    }
}

// A key mid-flight: the kill lands at once, the world wakes, the view returns at normal speed.
TEST_F(ActionCameraTimeTest, SkipEndsAKillShotFlightAndTheActionWindow) {
    ActionCamera* ac = Rig();
    GameObject::Create("Skip")->AddComponent<KillCamSkipKit>();
    GameObject* view = GameObject::Create("FPS Camera");
    game->fpsCamera = view;
    Target victim = Creature({0, 0, 120}, 10);
    Ref<DamageManagerKit> manager = victim.manager;
    Ref<EnemyAI> bystander = Creature({40, 0, 40}, 100).ai;
    Ref<Bullet> b = Fire({0, 0, 0}, Vector3::forward());
    Frames(10);
    ASSERT_TRUE(b && b->isBulletCam());
    ac->SlowmotionNow(0.1f, 5);
    ac->ActionBullet(5);
    InputInjector::KeyDown(KeyCode::Space);
    Frames(1);
    InputInjector::KeyUp(KeyCode::Space);
    Frames(1);
    EXPECT_FALSE(b);
    EXPECT_TRUE(!manager || manager->hp <= 0);
    EXPECT_TRUE(bystander->enabled());
    EXPECT_TRUE(view->activeSelf());
    EXPECT_FALSE(ac->cameraTemp);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

// Every kind of press ends an action window and its slow motion; none does while the game is paused.
TEST_F(ActionCameraTimeTest, SkipAnswersKeyMouseTouchAndPadButNotUnderThePause) {
    ActionCamera* ac = Rig();
    Camera* player = PlayerCamera();
    GameObject::Create("Skip")->AddComponent<KillCamSkipKit>();
    struct Case {
        const char* what;
        std::function<void(bool)> press;
        bool paused;
    };
    const Case cases[] = {
        {"key", [](bool d) { InputInjector::Key(KeyCode::Return, d); }, false},
        {"mouse", [](bool d) { InputInjector::MouseButton(0, d); }, false},
        {"touch",
         [](bool d) {
             if (d)
                 InputInjector::TouchBegan(1, {640, 360});
             else
                 InputInjector::TouchEnded(1);
         },
         false},
        {"pad", [](bool d) { InputInjector::GamepadButton(0, d); }, false},
        {"key under the pause", [](bool d) { InputInjector::Key(KeyCode::Return, d); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ac->ActionBullet(5);
        ac->SlowmotionNow(0.1f, 5);
        game->IsPause = c.paused;
        Frames(1);
        c.press(true);
        Frames(1);
        c.press(false);
        Frames(1);
        EXPECT_EQ(ac->cameraTemp, c.paused);
        EXPECT_EQ(player->enabled(), !c.paused);
        EXPECT_FLOAT_EQ(Time::timeScale, c.paused ? 0.1f : 1);
        game->IsPause = false;
        ac->SkipAction();
        Frames(1);
    }
}

// The stored choice of when the kill-shot camera runs: a kill at 120 units is filmed only when allowed,
// a kill at 25 units also when always chosen.
TEST_F(ActionCameraTimeTest, StoredKillCamModeDecidesWhichKillsAreFilmed) {
    struct Case {
        KillCamMode mode;
        float dist;
        bool filmed;
    };
    for (Case c : {Case{KillCamMode::LongShots, 120, true}, Case{KillCamMode::LongShots, 25, false},
                   Case{KillCamMode::Never, 120, false}, Case{KillCamMode::Always, 25, true}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " at " << c.dist);
        for (GameObject* go : world.RootObjects())
            if (go->name() != "GamePlay") Destroy(go);
        Frames(1);
        KillCamPrefs::SetMode(c.mode);
        game->fpsCamera = GameObject::Create("FPS Camera");
        Ref<DamageManagerKit> victim = Creature({0, 0, c.dist}, 10).manager;
        Ref<Bullet> b = Fire({0, 0, 0}, Vector3::forward());
        Frames(1);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->isBulletCam(), c.filmed);
        EXPECT_EQ(!victim || victim->hp <= 0, !c.filmed) << "an unfilmed kill lands at once";
    }
}

TEST_F(ActionCameraTimeTest, PresetsAreNotToldOfNonKillingShotsWhenThePlayerSaysSo) {
    KillCamPrefs::SetFilmNonKillingShots(false);
    ActionCamera* ac = Rig<ls::testing::RecordingPreset>();
    auto* rec = static_cast<ls::testing::RecordingPreset*>(preset);
    // A practice box (no health) on the line of sight, and a killable creature zone behind it.
    Box("Practice", {0, 0, 30}, {2, 2, 0.2f});
    Ref<Bullet> b = Fire({0, 0, 0}, Vector3::forward(), false, false);
    Frames(1);
    EXPECT_TRUE(rec->firstDetected.empty());
    EXPECT_TRUE(rec->targetHited.empty());
    EXPECT_EQ(hits.size(), 1u) << "the hit itself is unchanged";
    (void)ac;
}

}  // namespace
