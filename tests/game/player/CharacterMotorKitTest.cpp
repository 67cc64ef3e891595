// The character motor on separate floor, wall and ceiling boxes, one physics step per frame of 0.02 s.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/player/CharacterMotorKit.h"

using namespace ls;

namespace {

constexpr float kStep = 0.02f;

// Counts the motor's announcements.
class MotorEvents : public Behaviour {
public:
    int falls = 0, lands = 0, jumps = 0;
    void OnFall() { ++falls; }
    void OnLand() { ++lands; }
    void OnJump() { ++jumps; }
    template <class B>
    static void Describe(B& b) {
        b.Method("OnFall", &MotorEvents::OnFall);
        b.Method("OnLand", &MotorEvents::OnLand);
        b.Method("OnJump", &MotorEvents::OnJump);
    }
};
LS_COMPONENT(MotorEvents);

// Carries its object along x at a steady speed every physics step.
class Conveyor : public Behaviour {
public:
    float speed = 2;
    void FixedUpdate() override {
        transform()->setPosition(transform()->position() + Vector3(speed * Time::deltaTime, 0, 0));
    }
};
LS_COMPONENT(Conveyor);

class CharacterMotorKitTest : public ::testing::Test {
protected:
    CharacterMotorKitTest() : world(WorldOptions{.fixedFrameTime = kStep}) { Time::SetFixedDeltaTime(kStep); }

    GameObject* Box(const char* name, Vector3 position, Vector3 size, Vector3 euler = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(position);
        go->transform()->setEulerAngles(euler);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    // A capsule 2 high with its feet at `feet`.
    CharacterMotorKit* Player(Vector3 feet) {
        GameObject* go = GameObject::Create("Player");
        go->transform()->setPosition(feet + Vector3(0, 1.02f, 0));
        go->AddComponent<CharacterController>();
        events = go->AddComponent<MotorEvents>();
        return go->AddComponent<CharacterMotorKit>();
    }
    // Steps until `done` or `max` frames; the frames run.
    template <class F>
    int Until(F done, int max) {
        int n = 0;
        while (!done() && n < max) {
            world.Frame();
            ++n;
        }
        return n;
    }

    World world;
    MotorEvents* events = nullptr;
};

TEST(CharacterMotorKitMath, TopSpeedByDirectionAndBoost) {
    World world;
    auto* m = GameObject::Create("m")->AddComponent<CharacterMotorKit>();
    struct Case {
        const char* what;
        Vector3 dir;
        float boost, sideways, expected;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 1}, 1, 5, 5},
        {"ahead, boosted 1.7: 5 x 1.7^3", {0, 0, 1}, 1.7f, 5, 24.565f},
        {"sideways, boosted 1.7: 5 x 1.7", {1, 0, 0}, 1.7f, 5, 8.5f},
        {"no direction", {0, 0, 0}, 1, 5, 0},
        {"no sideways speed: 0, not NaN", {0, 0, 1}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m->boostMults = c.boost;
        m->maxSidewaysSpeed = c.sideways;
        const float s = m->MaxSpeedInDirection(c.dir);
        EXPECT_FALSE(std::isnan(s));
        EXPECT_NEAR(s, c.expected, 1e-3f);
    }
    // Uphill 45 degrees: 1 - (3u^2 - 2u^3) with u = 0.5 is 0.5; downhill stays 1.
    EXPECT_NEAR(m->slopeSpeedMultiplier.Evaluate(45), 0.5f, 1e-4f);
    EXPECT_NEAR(m->slopeSpeedMultiplier.Evaluate(-30), 1, 1e-4f);
    EXPECT_NEAR(m->CalculateJumpVerticalSpeed(1.6f), 5.657f, 1e-3f);
}

TEST_F(CharacterMotorKitTest, StandingStillStaysGroundedWithNoUpwardSpeed) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    CharacterMotorKit* m = Player({0, 0, 0});
    for (int i = 0; i < 50; ++i) {
        world.Frame();
        ASSERT_TRUE(m->grounded) << "step " << i;
        ASSERT_LE(m->movement.velocity.y, 0) << "step " << i;
    }
    EXPECT_EQ(events->falls, 0);
    EXPECT_NEAR(m->groundNormal.y, 1, 1e-3f);
}

TEST_F(CharacterMotorKitTest, WalkingOffAnEdgeFallsOnceFasterEachStepUpToTheCap) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});  // ends at x = 10
    CharacterMotorKit* m = Player({8, 0, 0});
    m->inputMoveDirection = {1, 0, 0};
    float yBefore = 0;
    for (int i = 0; i < 200 && events->falls == 0; ++i) {
        yBefore = m->transform()->position().y;
        world.Frame();
    }
    ASSERT_EQ(events->falls, 1);
    // Lifted back by the step's push-down (0.3 or more): only its own vertical speed moved it.
    float v = m->movement.velocity.y;
    EXPECT_NEAR(m->transform()->position().y, yBefore + v * kStep, 1e-3f);
    EXPECT_LT(v, 0);
    for (int i = 0; i < 60; ++i) {
        world.Frame();
        const float expected = std::max(v - 2 * 10 * kStep, -20.0f);
        ASSERT_NEAR(m->movement.velocity.y, expected, 1e-3f) << "step " << i << " after the fall";
        v = m->movement.velocity.y;
    }
    EXPECT_NEAR(v, -20, 1e-4f);
    EXPECT_EQ(events->falls, 1);
    EXPECT_EQ(events->lands, 0);
}

TEST_F(CharacterMotorKitTest, AJumpPressedJustBeforeLandingJumpsOnceDownAndOneTooEarlyDoesNot) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    // Where the dropped body lands: the frame of "OnLand".
    int landing = 0;
    {
        CharacterMotorKit* m = Player({0, 3, 0});
        landing = Until([&] { return events->lands > 0; }, 300);
        ASSERT_GT(landing, 20);
        m->gameObject()->SetActive(false);
        Destroy(m->gameObject());
        world.Frame();
    }
    struct Case {
        int framesEarly;  // the press, held, this many frames before the landing frame
        bool jumps;
    };
    // The jump test runs a step after landing: 8 x 0.02 = 0.16 s old (under 0.2), 14 x 0.02 = 0.28 s.
    for (Case c : {Case{7, true}, Case{13, false}}) {
        SCOPED_TRACE(c.framesEarly);
        CharacterMotorKit* m = Player({0, 3, 0});
        world.RunFrames(landing - c.framesEarly);
        m->inputJump = true;
        Until([&] { return events->lands > 0; }, 100);
        EXPECT_EQ(events->jumps, 0) << "the landing step only lands";
        world.Frame();
        EXPECT_EQ(events->jumps, c.jumps ? 1 : 0);
        if (!c.jumps) {
            m->inputJump = false;
            world.Frame();
            m->inputJump = true;
            world.Frame();
            EXPECT_EQ(events->jumps, 1) << "released and pressed again";
        }
        EXPECT_NEAR(m->movement.velocity.y, 5.657f, 0.05f) << "the take-off speed";
        m->gameObject()->SetActive(false);
        Destroy(m->gameObject());
        world.Frame();
    }
}

TEST_F(CharacterMotorKitTest, ACeilingEndsTheHeldJumpsLift) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Box("Ceiling", {5, 2.6f, 0}, {4, 0.2f, 4});  // 0.5 above a head at 2
    CharacterMotorKit* open = Player({-5, 0, 0});
    MotorEvents* openEvents = events;
    CharacterMotorKit* covered = Player({5, 0, 0});
    world.RunFrames(5);
    open->inputJump = covered->inputJump = true;
    Until([&] { return openEvents->jumps > 0 && events->jumps > 0; }, 10);
    world.RunFrames(8);  // 0.16 s: the open lift lasts 0.283 s
    EXPECT_TRUE(open->jumping.holdingJumpButton);
    EXPECT_FALSE(covered->jumping.holdingJumpButton);
    EXPECT_TRUE(covered->IsJumping());
    EXPECT_LT(covered->transform()->position().y + 1, 2.51f) << "held under the ceiling";
}

TEST_F(CharacterMotorKitTest, GroundSteeperThanTheSlopeLimitSlidesDownhillAtSlidingSpeed) {
    // A 60 degree slope falling toward -x; the controller's limit is 45.
    Box("Slope", {0, 0, 0}, {40, 1, 40}, {0, 0, 60});
    CharacterMotorKit* m = Player({1.5f, 4.2f, 0});
    m->inputMoveDirection = {0, 0, 1};  // across the slope: added sideways, not resisted
    int sliding = 0;
    for (int i = 0; i < 36; ++i) {
        world.Frame();
        if (m->IsSliding()) ++sliding;
    }
    ASSERT_EQ(sliding, 36);
    const Vector3 v = m->movement.velocity;
    EXPECT_LT(v.x, -5) << "downhill";
    EXPECT_LT(v.y, -5) << "downhill";
    // (downhill + input across) x 15 along the slope: sqrt(2) x 15.
    EXPECT_NEAR(v.magnitude(), 15 * std::sqrt(2.0f), 0.5f);
}

TEST_F(CharacterMotorKitTest, AMovingPlatformCarriesTheStandingPlayer) {
    GameObject* platform = Box("Platform", {0, -0.5f, 0}, {6, 1, 6});
    platform->AddComponent<Conveyor>()->speed = 2;
    CharacterMotorKit* m = Player({0, 0, 0});
    world.RunFrames(10);
    ASSERT_EQ(m->movingPlatform.activePlatform.get(), platform->transform());
    const float x0 = m->transform()->position().x;
    world.RunFrames(50);  // one second at 2 units per second
    EXPECT_NEAR(m->transform()->position().x - x0, 2, 0.1f);
    EXPECT_TRUE(m->grounded);
    EXPECT_NEAR(m->movingPlatform.platformVelocity.x, 2, 0.05f);
    // Standing on it, the body's own velocity relative to the platform is none.
    EXPECT_NEAR(m->movement.velocity.x, 0, 0.1f);
}

TEST_F(CharacterMotorKitTest, WithoutControlTheAirSpeedKeepsAndTheGroundSpeedDecays) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    CharacterMotorKit* ground = Player({-5, 0, 0});
    CharacterMotorKit* air = Player({5, 0, 0});
    ground->inputMoveDirection = air->inputMoveDirection = {0, 0, 1};
    world.RunFrames(30);
    air->inputJump = true;
    world.RunFrames(2);
    const float airSpeed = air->movement.velocity.z;
    ASSERT_GT(airSpeed, 4);
    ground->SetControllable(false);
    air->SetControllable(false);
    world.RunFrames(5);
    EXPECT_NEAR(air->movement.velocity.z, airSpeed, 1e-3f);
    // 30 units/s^2 for 0.1 s takes 3 of the 5 units/s.
    EXPECT_NEAR(ground->movement.velocity.z, 2, 0.05f);
}

}  // namespace
