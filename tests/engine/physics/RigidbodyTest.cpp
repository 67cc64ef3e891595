#include "PhysicsFixture.h"
#include "engine/physics/Rigidbody.h"

using namespace ls;
using ls::testing::PhysicsTest;

namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallingBodyLandsAndRestsOnBox) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = Ball("Ball", {0, 5, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    Steps(10);
    EXPECT_LT(ball->transform()->position().y, 5.0f) << "gravity pulls the body down";
    EXPECT_LT(rb->velocity.y, -1.0f);
    Steps(240);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << "rests on the box top";
    EXPECT_NEAR(ball->transform()->position().x, 0.0f, 0.01f);
    EXPECT_LT(rb->velocity.magnitude(), 0.05f);
}

}  // namespace

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    struct Case {
        CollisionDetectionMode mode;
        bool stopped;
    };
    // 790 units per second covers 15.8 units a step; the wall is 0.3 thick.
    for (const Case& c :
         {Case{CollisionDetectionMode::Discrete, false}, Case{CollisionDetectionMode::Continuous, true},
          Case{CollisionDetectionMode::ContinuousDynamic, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* wall = Box("Wall", {0, 0, 20}, {4, 4, 0.3f});
        GameObject* shot = Ball("Shot", {0, 0, 0.3f}, 0.05f);
        auto* rb = shot->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->mass = 0.01f;
        rb->collisionDetectionMode = c.mode;
        rb->velocity = {0, 0, 790};
        Steps(5);
        const float z = shot->transform()->position().z;
        if (c.stopped) {
            EXPECT_LT(z, 20.0f - 0.15f) << "still in front of the wall";
            EXPECT_GT(z, 15.0f);
            EXPECT_LT(rb->velocity.z, 790) << "the wall took its speed";
        } else {
            EXPECT_GT(z, 20.0f + 0.15f) << "a discrete body tunnels through";
        }
        Destroy(wall);
        Destroy(shot);
        Steps(1);
    }
}
