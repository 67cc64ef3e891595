// The bullet's side of the action camera: the preset each bullet chooses, the registry, and the base
// bookkeeping a preset does when the bullet reports a hit or is spent.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/bulletcam/Environment.h"
#include "game/bulletcam/SniperManager.h"
#include "game/weapons/BulletTestKit.h"

using namespace ls;
using ls::testing::LoggingReceiver;
using ls::testing::RangeTest;
using ls::testing::RecordingPreset;

namespace {

class ActionCameraTest : public RangeTest {};

TEST_F(ActionCameraTest, PresetChoiceFollowsIndexAndRandomModeAndAlwaysDrawsOnce) {
    GameObject* go = GameObject::Create("ActionCamera");
    auto* ac = go->AddComponent<ActionCamera>();
    EXPECT_EQ(ac->GetPresets(), nullptr);
    std::vector<ActionPreset*> presets;
    for (int i = 0; i < 3; ++i) {
        presets.push_back(GameObject::Create("P" + std::to_string(i))->AddComponent<ActionPreset>());
        ac->ActionPresets.emplace_back(presets.back());
    }
    struct Case {
        bool random;
        int index;
        int expected;  // -1: the drawn one
    };
    for (Case c :
         {Case{false, 1, 1}, Case{false, 0, 0}, Case{false, 7, -1}, Case{false, -1, -1}, Case{true, 2, -1}}) {
        SCOPED_TRACE(::testing::Message() << c.random << " " << c.index);
        ac->RandomIndex = c.random;
        ac->PresetIndex = c.index;
        Random::InitState(42);
        ActionPreset* chosen = ac->GetPresets();
        const float after = Random::value();
        Random::InitState(42);
        const int drawn = Random::Range(0, 3);
        EXPECT_EQ(Random::value(), after) << "exactly one draw per choice";
        EXPECT_EQ(chosen, presets[c.expected >= 0 ? c.expected : drawn]);
    }
}

TEST_F(ActionCameraTest, RegistryHoldsTheSceneWindAndTheActionCamera) {
    GameObject* wind = GameObject::Create("Wind");
    wind->AddComponent<Environment>()->WindSpeed = {2, 0, 1};
    wind->AddComponent<SniperManager>();
    ASSERT_TRUE(AS_SniperKit::Environment);
    RecordingPreset* preset = ActionCam();
    ASSERT_TRUE(AS_SniperKit::ActionCam);
    Ref<Bullet> b = Fire({0, 0, 0}, Vector3::forward(), false, false);
    EXPECT_EQ(b->WindSpeed, Vector3(2, 0, 1));
    EXPECT_EQ(b->preset(), preset);
    EXPECT_EQ(preset->shots, 1);
    EXPECT_EQ(AS_SniperKit::ActionCam->CurrentBullet.get(), b->gameObject());
    Destroy(wind);
    Destroy(preset->gameObject());
    Frames(1);
    EXPECT_FALSE(AS_SniperKit::Environment);
    EXPECT_FALSE(AS_SniperKit::ActionCam);
}

// A bullet spent in the ground without striking a receiver ends the action and asks for normal speed; one
// spent on a receiver in flight has reported the impact and leaves the action running.
TEST_F(ActionCameraTest, SpentBulletEndsTheActionOnlyWithoutAReceiverImpact) {
    struct Case {
        const char* what;
        bool receiverInFlight;
        bool actionKept;
    };
    for (Case c : {Case{"into the ground", false, false}, Case{"into a receiver", true, true}}) {
        SCOPED_TRACE(c.what);
        RecordingPreset* preset = ActionCam();
        preset->BaseDistance = 3;
        ActionCamera* ac = preset->ActionCam.get();
        Ground();
        // Level from one unit up: the birth ray misses everything and the bullet drops into the ground.
        Bullet* raw = Fire({0, 1, 0}, Vector3::forward(), true, false, 50);
        Ref<Bullet> b = raw;
        Frames(1);
        ac->Detected = true;  // as a preset's detection would have left it
        if (c.receiverInFlight) {
            // Appears after the birth cast, between the bullet and the ground.
            LoggingReceiver* r = Box("Receiver", {0, 0.75f, 14}, {2, 0.6f, 0.4f});
            r->BaseActionDistance = 7;
        }
        for (int i = 0; i < 30 && b && !b->isDestroyed(); ++i) Frames(1);
        EXPECT_EQ(preset->destroys, 1);
        EXPECT_EQ(ac->HitTarget, c.actionKept);
        EXPECT_EQ(ac->Detected, c.actionKept);
        EXPECT_EQ(preset->targetHited.size(), c.receiverInFlight ? 1u : 0u);
        EXPECT_EQ(ac->BaseDistance, preset->BaseDistance);
        if (c.receiverInFlight) {
            EXPECT_EQ(preset->BaseDistance, 7);
        }
        for (GameObject* go : world.RootObjects()) Destroy(go);
        Frames(1);
        hits.clear();
    }
}

}  // namespace
