/*
 * Checks how a MouseLook component turns its object from mouse, finger and gamepad input. The
 * fixture poses a camera and runs one frame; the tests then inject input, run frames and compare
 * yaw and pitch in degrees, and in places the forward vector, with hand-worked values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/input/MouseLook.h"
#include "engine/math/Mathf.h"

using namespace ls;

namespace {

class MouseLookTest : public ::testing::Test {
protected:
    World world;
    MouseLook* look = nullptr;
    void SetUp() override {
        GameObject* go = GameObject::Create("Camera");
        // Set before the component is added, because yaw and pitch start from this pose.
        go->transform()->setRotation(Quaternion::Euler(10, 30, 0));  // 10 degrees down, turned 30 right
        look = go->AddComponent<MouseLook>();
        world.Frame();
    }
    Vector3 forward() const { return look->transform()->forward(); }
};

TEST_F(MouseLookTest, StartsFromTheScenePoseAndTurnsOnlyWhileTheRightButtonIsHeld) {
    EXPECT_NEAR(look->yaw(), 30, 1e-3);
    // Pitch counts upward, so 10 degrees down is -10.
    EXPECT_NEAR(look->pitch(), -10, 1e-3);
    InputInjector::MoveMouseBy({100, 0});
    world.Frame();
    EXPECT_NEAR(look->yaw(), 30, 1e-3) << "a plain mouse move does not turn the view";

    InputInjector::MouseButton(1, true);
    world.Frame();
    InputInjector::MoveMouseBy({100, 50});  // right and up
    world.Frame();
    // 0.15 degrees per unit: 100 gives 15 and 50 gives 7.5.
    EXPECT_NEAR(look->yaw(), 30 + 15, 1e-3);
    EXPECT_NEAR(look->pitch(), -10 + 7.5f, 1e-3);
    // The forward vector's y is the sine of the pitch, which shows that the transform follows.
    EXPECT_NEAR(std::asin(forward().y) * Mathf::Rad2Deg, look->pitch(), 1e-2);
}

TEST_F(MouseLookTest, FingerDragsTheViewAndPitchStaysWithinItsLimits) {
    InputInjector::TouchBegan(0, {600, 300});
    world.Frame();
    InputInjector::TouchMoved(0, {600, 300 - 2000});  // a long drag downward looks up
    world.Frame();
    EXPECT_NEAR(look->pitch(), look->maxPitch, 1e-3);
    EXPECT_NEAR(look->yaw(), 30, 1e-3);
    EXPECT_NEAR(std::asin(forward().y) * Mathf::Rad2Deg, look->maxPitch, 1e-2);
}

TEST_F(MouseLookTest, GamePadStickTurnsAtItsSpeed) {
    InputInjector::GamepadConnected(true);
    InputInjector::GamepadAxisValue(GamepadAxis::RightX, 1);
    world.RunFrames(60);  // one second at full deflection
    EXPECT_NEAR(look->yaw(), 30 + look->stickSpeed, 1e-2);
}

}  // namespace
