// The rifle's effects: the muzzle flash fading, the spent case sounding and puffing at every contact, and
// the laser dot on the first surface ahead.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "game/weapons/LaserPointerKit.h"
#include "game/weapons/MuzzleFlashKit.h"
#include "game/weapons/ShellDropKit.h"

using namespace ls;

namespace {

// Used for both the frame time and the physics step, so the two advance at the same rate and frame
// counts convert directly to seconds.
constexpr float kFrame = 0.02f;

class RifleEffectsTest : public ::testing::Test {
protected:
    RifleEffectsTest() : world(WorldOptions{.fixedFrameTime = kFrame}) { Time::SetFixedDeltaTime(kFrame); }
    // The box is 1 unit high and centred at -0.5, which puts its top face at y = 0.
    GameObject* Ground() {
        GameObject* g = GameObject::Create("Ground");
        g->transform()->setPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {50, 1, 50};
        return g;
    }
    World world;
};

// Intensity falls by Speed each second, so here it is 1 - 4t. It reaches the cut-off of 0.05 at
// 0.95 / 4 = 0.2375 s; the frame at 0.24 s would give 0.04 and is set to 0 instead.
TEST_F(RifleEffectsTest, FlashOfSpeedFourGoesDarkInTheFirstFrameEndingAfter0_2375Seconds) {
    GameObject* flash = GameObject::Create("Flash");
    auto* light = flash->AddComponent<Light>();
    light->intensity = 1;
    flash->AddComponent<MuzzleFlashKit>()->Speed = 4;
    world.RunFrames(11);  // 0.22 s: 1 - 0.88
    EXPECT_NEAR(light->intensity, 0.12f, 1e-4f);
    world.Frame();  // 0.24 s: below 0.05, so dark
    EXPECT_EQ(light->intensity, 0);
    // Further frames must not take the intensity below zero.
    world.RunFrames(5);
    EXPECT_EQ(light->intensity, 0);
}

// Counts the contacts independently on the same object, giving the number that clips and puffs are
// compared with.
struct ContactCounter : Behaviour {
    int n = 0;
    void OnCollisionEnter(const Collision&) override { ++n; }
};

TEST_F(RifleEffectsTest, SpentCasePlaysOneClipAndLeavesOnePuffPerContact) {
    Ground();
    std::string err;
    GameObject* tpl = world.LoadTemplate("templates/RifleShell.json", err);
    ASSERT_NE(tpl, nullptr) << err;
    GameObject* puff = world.LoadTemplate("templates/MuzzleFlash.json", err);
    ASSERT_NE(puff, nullptr) << err;
    // The case drops tilted, so how often it touches the ground depends on the physics. The test
    // therefore compares against the counter and not a fixed number.
    GameObject* shell = Instantiate(tpl, Vector3(0, 0.6f, 0), Quaternion::Euler(20, 0, 35));
    shell->GetComponent<ShellDropKit>()->ParticleHit = puff;
    auto* contacts = shell->AddComponent<ContactCounter>();
    auto* audio = world.GetSubsystem<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    audio->ClearPlayLog();

    int puffs = 0;
    for (int i = 0; i < 100; ++i) {
        world.Frame();
        // A puff counts only while its light is at exactly 1. The second loop lowers it to 0.5, so
        // a puff that lasts several frames is not counted again.
        for (GameObject* go : world.RootObjects())
            if (go->name() == "MuzzleFlash(Clone)" && go->GetComponent<Light>()->intensity == 1) ++puffs;
        // Each puff is counted in the frame it appears, before its own light fades.
        for (GameObject* go : world.RootObjects())
            if (go->name() == "MuzzleFlash(Clone)") go->GetComponent<Light>()->intensity = 0.5f;
    }
    int plays = 0;
    for (const AudioPlayRecord& r : audio->playLog())
        if (r.source == shell->name()) ++plays;
    // Without at least one contact, both equalities below would hold as 0 = 0 and prove nothing.
    ASSERT_GE(contacts->n, 1);
    EXPECT_EQ(plays, contacts->n);
    EXPECT_EQ(puffs, contacts->n);
}

TEST_F(RifleEffectsTest, LaserDotSitsJustBeforeTheSurfaceAndStaysWhenAimedAtTheSky) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->setPosition({0, 0, 10});
    wall->AddComponent<BoxCollider>()->size = {10, 10, 1};
    GameObject* dot = GameObject::Create("Dot");
    GameObject* laser = GameObject::Create("Laser");
    laser->AddComponent<LaserPointerKit>()->PointerObject = dot;
    world.Frame();
    EXPECT_LT(Vector3::Distance(dot->transform()->position(), {0, 0, 9.3f}), 1e-4f);
    EXPECT_GT(Vector3::Dot(dot->transform()->forward(), Vector3::back()), 0.9999f);

    // Nothing lies above the laser, so its ray finds no surface and the dot keeps its last
    // position.
    laser->transform()->setRotation(Quaternion::Euler(-90, 0, 0));  // straight up
    world.RunFrames(3);
    EXPECT_LT(Vector3::Distance(dot->transform()->position(), {0, 0, 9.3f}), 1e-4f);
}

}  // namespace
