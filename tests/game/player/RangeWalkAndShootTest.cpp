// End to end through the real input path: the shipped range and an input script, as a person at the
// keyboard and mouse would play it. The player walks back from the firing bench to a mark and up to the
// bench again, lifts the aim
// onto the head of the creature 120 units down the lane, holds the breath, raises and steps in the scope,
// and fires; the creature dies.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/player/CharacterMotorKit.h"
#include "game/player/FPSControllerKit.h"
#include "game/player/MouseLockKit.h"
#include "game/weapons/GunHanddleKit.h"
#include "game/weapons/WeaponZoomKit.h"

using namespace ls;

TEST(RangeWalkAndShoot, AScriptedPlayerWalksToTheBenchZoomsHoldsTheBreathAndKillsTheCreatureAt120) {
    World world;  // 60 frames a second, as a headless run
    LogCapture log;
    std::string err;
    ASSERT_TRUE(world.LoadSceneNow("Range", err)) << err;
    ASSERT_TRUE(LoadInputScript(LONGSHOT_FIXTURE_DIR "/player/range_walk_zoom_shoot.jsonl", err)) << err;
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* holder = player->GetComponent<GunHanddleKit>();
    auto* fps = player->GetComponent<FPSControllerKit>();
    Ref<DamageManagerKit> trex = GameObject::Find("Trex 120")->GetComponent<DamageManagerKit>();
    const Vector3 bench = GameObject::Find("Firing Bench")->transform()->position();

    const float start = player->transform()->position().z;
    world.RunFrames(85);  // S held for 55 frames, then a stop
    EXPECT_NEAR(player->transform()->position().z, start - 4, 0.6f) << "at the mark";
    world.RunFrames(215 - 85);  // W held for 110 frames
    const Vector3 at = player->transform()->position();
    EXPECT_NEAR(at.x, 0, 0.05f);
    EXPECT_GT(at.z, start - 0.1f) << "back at the bench";
    EXPECT_LT(at.z, bench.z - 0.5f) << "which stopped the walk";
    EXPECT_TRUE(player->GetComponent<CharacterMotorKit>()->IsGrounded());

    world.RunFrames(320 - 215);
    GunKit* gun = holder->currentGunKit.get();
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(MouseLockKit::MouseLocked());
    EXPECT_TRUE(gun->Zooming);
    EXPECT_EQ(gun->IndexZoom, 1) << "raised with the right button, stepped in with the wheel";
    EXPECT_LT(fps->breath(), 0.01f) << "Shift held";
    EXPECT_TRUE(gun->GetComponent<WeaponZoomKit>()->isZoom());
    EXPECT_GT(fps->rotationY, 0.5f) << "aimed up at the head";
    ASSERT_TRUE(trex);

    for (int i = 0; i < 600 && trex; ++i) world.Frame();
    EXPECT_FALSE(trex) << "the creature at 120 units still stands";
    for (const char* other : {"Trex 25", "Trex 300"}) {
        auto* dm = GameObject::Find(other)->GetComponent<DamageManagerKit>();
        EXPECT_EQ(dm->hp, dm->maxHp) << other;
    }
    EXPECT_EQ(log.ErrorCount(), 0);
    MouseLockKit::SetMouseLocked(false);
}

// The same range by touch: a finger on the on-screen stick walks, one dragged on the right half looks, a
// tap on the fire button shoots; the cursor stays free.
TEST(RangeWalkAndShoot, FingersOnTheOnScreenControlsWalkLookAndFire) {
    World world;
    std::string err;
    ASSERT_TRUE(world.LoadSceneNow("Range", err)) << err;
    world.Frame();
    GameObject* player = GameObject::FindWithTag("Player");
    auto* fps = player->GetComponent<FPSControllerKit>();
    const float z0 = player->transform()->position().z;
    // Back from the bench: the stick (canvas centre 150, 150 from the bottom left) pulled down.
    InputInjector::TouchBegan(0, {150, 150});
    world.Frame();
    InputInjector::TouchMoved(0, {150, 90});
    world.RunFrames(40);
    EXPECT_FALSE(MouseLockKit::MouseLocked()) << "a touch screen plays with the cursor free";
    EXPECT_LT(player->transform()->position().z, z0 - 1);
    InputInjector::TouchEnded(0);
    // A drag across the look pad turns the view right.
    InputInjector::TouchBegan(1, {900, 400});
    world.Frame();
    for (int i = 1; i <= 10; ++i) {
        InputInjector::TouchMoved(1, {900.0f + 10 * i, 400});
        world.Frame();
    }
    InputInjector::TouchEnded(1);
    world.RunFrames(5);
    EXPECT_GT(fps->rotationXtemp, 5);
    // A tap on FIRE (canvas 1170, 150).
    GunKit* gun = player->GetComponent<GunHanddleKit>()->currentGunKit.get();
    ASSERT_NE(gun, nullptr);
    const int before = gun->AmmoIn + gun->Clip;
    InputInjector::TouchBegan(2, {1170, 150});
    world.RunFrames(2);
    InputInjector::TouchEnded(2);
    world.RunFrames(2);
    EXPECT_LT(gun->AmmoIn + gun->Clip, before) << "the shot spent a cartridge";
}
