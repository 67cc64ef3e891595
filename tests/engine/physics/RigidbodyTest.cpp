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
