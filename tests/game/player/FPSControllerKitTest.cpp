// The first-person controller on a player standing on a floor: movement scaling, look easing, clamps and
// wrap, a paused game, sway and the breath hold, the recoil kick, the head bob, and a player without parts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/player/CharacterMotorKit.h"
#include "game/player/FPSControllerKit.h"

using namespace ls;

namespace {

// Stands a player with a motor, a head and a camera on a floor and checks how input becomes a move
// direction and a turned head. Aim adds to a target angle, held in the fields ending in temp, and
// a running frame moves the applied angle a third of the way there. Move reaches the motor at
// once, without a frame. Tests that need an exact view set target and applied angle alike, which
// leaves nothing to ease.
constexpr float kStep = 0.02f;

class FPSControllerKitTest : public ::testing::Test {
protected:
    // The floor is 1 thick and centred at -0.5, so its top is at 0. The controller is added after
    // the motor and camera it works with, and FPSmain is set before the first frame runs.
    FPSControllerKitTest() : world(WorldOptions{.fixedFrameTime = kStep}) {
        Time::SetFixedDeltaTime(kStep);
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {100, 1, 100};
        player = GameObject::Create("Player");
        player->transform()->setPosition({0, 1.02f, 0});
        player->AddComponent<CharacterController>();
        motor = player->AddComponent<CharacterMotorKit>();
        head = GameObject::Create("FPSmain", player->transform());
        head->transform()->setLocalPosition({0, 0.6f, 0});
        cam = GameObject::Create("FPSCamera", head->transform())->AddComponent<Camera>();
        fps = player->AddComponent<FPSControllerKit>();
        fps->FPSmain = head;
        world.Frame();
    }
    // Frames with the same look input in each.
    void Look(Vector2 input, int frames) {
        for (int i = 0; i < frames; ++i) {
            fps->Aim(input);
            world.Frame();
        }
    }

    World world;
    GameObject* player = nullptr;
    GameObject* head = nullptr;
    CharacterMotorKit* motor = nullptr;
    Camera* cam = nullptr;
    FPSControllerKit* fps = nullptr;
};

TEST_F(FPSControllerKitTest, MoveScalesShortInputByItsSquareAndTurnsItByTheHeadsYaw) {
    struct Case {
        Vector3 input;
        float yaw;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0.5f, 0, 0}, 0, {0.25f, 0, 0}},    {{2, 0, 0}, 0, {1, 0, 0}},
        {{0, 0, 0}, 0, {0, 0, 0}},           {{0, 0, 1}, 90, {1, 0, 0}},  // facing +x, ahead is +x
        {{0, 0, 0.5f}, 180, {0, 0, -0.25f}},
    };
    for (const Case& c : cases) {
        // The head is turned directly and no frame runs in this loop, so the controller does not
        // ease it away. A length of 0.5 gives 0.5 x 0.5 = 0.25, while 2 is held at 1.
        head->transform()->setLocalRotation(Quaternion::Euler(10, c.yaw, 0));  // the pitch is dropped
        fps->Move(c.input);
        EXPECT_EQ(fps->direction, c.input);
        const Vector3 d = motor->inputMoveDirection;
        EXPECT_NEAR(d.x, c.expected.x, 1e-4f) << c.yaw;
        EXPECT_NEAR(d.y, c.expected.y, 1e-4f) << c.yaw;
        EXPECT_NEAR(d.z, c.expected.z, 1e-4f) << c.yaw;
    }
}

TEST_F(FPSControllerKitTest, LookEasesAThirdPerFrameClampsPitchAndWrapsYaw) {
    Look({1, 0}, 1);  // 15 degrees of target
    EXPECT_FLOAT_EQ(fps->rotationXtemp, 15);
    EXPECT_FLOAT_EQ(fps->rotationX, 5);
    // The target stays at 15 with 10 still to go, so this frame adds a third of 10.
    Look({0, 0}, 1);
    EXPECT_NEAR(fps->rotationX, 5 + 10.0f / 3, 1e-4f);
    // Turned 90 to the right, the head looks along +x; pitch up raises the view.
    fps->rotationX = fps->rotationXtemp = 90;
    fps->rotationYtemp = fps->rotationY = 30;
    Look({0, 0}, 1);
    const Vector3 f = head->transform()->forward();
    EXPECT_NEAR(f.x, std::cos(30 * Mathf::Deg2Rad), 1e-3f);
    EXPECT_NEAR(f.y, 0.5f, 1e-3f);

    // Pushing up far past the limit holds both pitch and its target at 60; reversing moves at once.
    Look({0, 1}, 40);
    EXPECT_FLOAT_EQ(fps->rotationY, 60);
    EXPECT_FLOAT_EQ(fps->rotationYtemp, 60);
    // The target falls by 0.1 x 15 = 1.5, and a third of that, 0.5, shows at once. Had the target
    // run on past 60, so small an input would not have lowered the pitch.
    Look({0, -0.1f}, 1);
    EXPECT_NEAR(fps->rotationY, 60 - 1.5f / 3, 1e-4f);
    Look({0, -1}, 40);
    EXPECT_FLOAT_EQ(fps->rotationY, -60);

    // Turning on and on: the applied yaw reaching 360 resets yaw and its target to 0 in that frame.
    fps->rotationX = fps->rotationXtemp = 0;
    float previous = 0;
    bool wrapped = false;
    // At 15 degrees per frame the applied yaw comes to trail its target by about 30, so it reaches
    // 360 in frame 26, with the target at 390, after standing near 345. The input only adds yaw,
    // so a value smaller than the last one means the wrap.
    for (int i = 0; i < 60 && !wrapped; ++i) {
        Look({1, 0}, 1);
        if (fps->rotationX < previous) {
            wrapped = true;
            EXPECT_EQ(fps->rotationX, 0);
            EXPECT_EQ(fps->rotationXtemp, 0);
            EXPECT_GT(previous, 340) << "it wrapped on reaching 360, not before";
        }
        previous = fps->rotationX;
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(FPSControllerKitTest, LookGatheredWhilePausedMovesTheViewOnceTimeRuns) {
    Time::SetTimeScale(0);
    Look({1, 0}, 3);
    // Three inputs of 15 are gathered while the applied yaw stands still; the first running frame
    // then covers a third of 45.
    EXPECT_FLOAT_EQ(fps->rotationXtemp, 45);
    EXPECT_FLOAT_EQ(fps->rotationX, 0);
    Time::SetTimeScale(1);
    Look({0, 0}, 1);
    EXPECT_FLOAT_EQ(fps->rotationX, 15);
    Look({0, 0}, 30);
    EXPECT_NEAR(fps->rotationX, 45, 1e-3f);
}

TEST_F(FPSControllerKitTest, ScopeSwayDriftsTheAimAndHoldingTheBreathStillsIt) {
    fps->Noise = true;
    Look({0, 0}, 100);
    EXPECT_NE(fps->sway(), Vector2());
    const float drifted = fps->rotationXtemp;
    fps->Holdbreath(0);
    Look({0, 0}, 1);
    // Holding multiplies the breath by 0.9 per frame: ten frames leave about 0.35, and ninety
    // leave less than 0.0001, too little for the sway to move the target noticeably.
    EXPECT_FLOAT_EQ(fps->breath(), 0.9f);
    Look({0, 0}, 9);
    EXPECT_NEAR(fps->breath(), std::pow(0.9f, 10), 1e-4f);
    Look({0, 0}, 80);
    const float held = fps->rotationXtemp;
    Look({0, 0}, 20);
    EXPECT_NEAR(fps->rotationXtemp, held, 1e-3f) << "the breath held stills the drift";
    EXPECT_NE(drifted, 0);
    // The look itself is unaffected.
    Look({1, 0}, 1);
    EXPECT_NEAR(fps->rotationXtemp, held + 15, 1e-3f);
    fps->Noise = false;
    Look({0, 0}, 1);
    EXPECT_EQ(fps->sway(), Vector2());
}

TEST_F(FPSControllerKitTest, AKickRaisesThePitchAndFallsATwentiethEachFrame) {
    fps->Stun(5);
    world.Frame();
    // The first frame already takes its twentieth, 5 x 0.95 = 4.75, and the view is pitched by
    // what remains.
    EXPECT_FLOAT_EQ(fps->stun(), 4.75f);
    EXPECT_NEAR(head->transform()->forward().y, std::sin(4.75f * Mathf::Deg2Rad), 1e-4f);
    world.Frame();
    EXPECT_NEAR(fps->stun(), 4.75f * 0.95f, 1e-5f);
    EXPECT_FLOAT_EQ(fps->rotationY, 0) << "the kick does not move the aim it returns to";
}

TEST_F(FPSControllerKitTest, StandingTheCameraSettlesAboveItsRestAndWalkingBobsIt) {
    world.RunFrames(300);
    const Vector3 rest = cam->transform()->localPosition();
    EXPECT_NEAR(rest.y, 0.3f, 1e-3f);
    EXPECT_NEAR(rest.x, 0, 1e-4f);
    motor->inputMoveDirection = {0, 0, 1};  // 5 units per second: v = 2.5, F = 1, A = 1
    // Both values start outside the expected swing, so the first sample replaces them. Measuring
    // from lowest to highest needs no knowledge of the bob's phase.
    float lo = 1, hi = -1;
    for (int i = 0; i < 150; ++i) {
        world.Frame();
        lo = std::min(lo, cam->transform()->localPosition().x);
        hi = std::max(hi, cam->transform()->localPosition().x);
    }
    EXPECT_GT(hi - lo, 0.1f);
    EXPECT_LT(hi - lo, 0.41f);
}

TEST(FPSControllerKitSpawn, ASpawnTurnedAwayReadsNoTurnOnItsFirstFrame) {
    World world;
    GameObject* player = GameObject::Create("Player");
    player->transform()->setEulerAngles({0, 120, 0});
    player->AddComponent<CharacterController>();
    player->AddComponent<CharacterMotorKit>();
    GameObject::Create("Cam", player->transform())->AddComponent<Camera>();
    auto* fps = player->AddComponent<FPSControllerKit>();
    world.Frame();
    // If the previous rotation were taken as zero, the first frame would read a turn of 120
    // degrees.
    EXPECT_NEAR(fps->rotationDif.magnitude(), 0, 1e-3f);
}

TEST(FPSControllerKitSpawn, WithoutACameraOrAMotorItSaysSoOnceAndStaysStill) {
    // The first pass lacks both camera and motor, the second only the motor. Each must give one
    // log line over five frames of input, not one per frame or per missing part.
    for (bool withCamera : {false, true}) {
        SCOPED_TRACE(withCamera);
        World world;
        LogCapture log;
        GameObject* player = GameObject::Create("Player");
        player->transform()->setEulerAngles({0, 30, 0});
        if (withCamera) GameObject::Create("Cam", player->transform())->AddComponent<Camera>();
        auto* fps = player->AddComponent<FPSControllerKit>();
        fps->Move({0, 0, 1});
        for (int i = 0; i < 5; ++i) {
            fps->Aim({1, 0});
            world.Frame();
        }
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_NEAR(player->transform()->eulerAngles().y, 30, 1e-3f);
    }
}

}  // namespace
