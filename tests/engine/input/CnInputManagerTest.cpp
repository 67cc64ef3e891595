/*
 * Checks the input layer that merges on-screen controls with the real devices under shared names.
 * Virtual buttons and axes stand for the screen, the injector plays keyboard, mouse and touch, and
 * both take effect when the world runs its next frame. Buttons count as held if either source
 * holds them, and axes take the value furthest from zero. The engine's own Input still sees the
 * devices alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/CnInputManager.h"
#include "engine/input/InputInjector.h"

using namespace ls;

namespace {

class CnInputManagerTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(CnInputManagerTest, OnScreenButtonAndKeyboardUnderOneNameBothReadAsHeld) {
    // Shares its name with a device button that left control triggers, so both sources can be
    // tried in all four combinations.
    VirtualButton fire("Fire1");
    struct Case {
        bool onScreen, keyboard;
    };
    for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string("on-screen ") + (c.onScreen ? "held" : "free") + ", left control " +
                     (c.keyboard ? "held" : "free"));
        if (c.onScreen) fire.Press();
        InputInjector::Key(KeyCode::LeftControl, c.keyboard);
        world.Frame();
        EXPECT_EQ(CnInputManager::GetButton("Fire1"), c.onScreen || c.keyboard);
        // The engine's own input sees the devices only.
        EXPECT_EQ(Input::GetButton("Fire1"), c.keyboard);
        // Both sources are let go and a frame is run, so the next combination starts from a free
        // button.
        fire.Release();
        InputInjector::Key(KeyCode::LeftControl, false);
        world.Frame();
        EXPECT_FALSE(CnInputManager::GetButton("Fire1"));
    }
}

TEST_F(CnInputManagerTest, OnScreenButtonIsDownInOneFrameAndUpInOne) {
    VirtualButton jump("Jump");
    jump.Press();
    EXPECT_FALSE(CnInputManager::GetButton("Jump"));  // read from the next frame on, like a device
    world.Frame();
    EXPECT_TRUE(CnInputManager::GetButtonDown("Jump"));
    world.Frame();
    EXPECT_TRUE(CnInputManager::GetButton("Jump"));
    EXPECT_FALSE(CnInputManager::GetButtonDown("Jump"));
    jump.Release();
    world.Frame();
    EXPECT_TRUE(CnInputManager::GetButtonUp("Jump"));
    EXPECT_FALSE(CnInputManager::GetButton("Jump"));

    jump.Press();
    jump.Release();  // a tap inside one frame
    world.Frame();
    // Press and release both fall between two frames, yet neither is lost: the frame reports down
    // and up together, and the button does not count as held.
    EXPECT_TRUE(CnInputManager::GetButtonDown("Jump"));
    EXPECT_TRUE(CnInputManager::GetButtonUp("Jump"));
    EXPECT_FALSE(CnInputManager::GetButton("Jump"));
}

TEST_F(CnInputManagerTest, OnScreenKeysMergeWithTheKeyboard) {
    // Made from a key code instead of a name, so it is read through the key functions; its name
    // comes from the key.
    VirtualButton reload(KeyCode::R);
    EXPECT_EQ(reload.name(), "R");
    reload.Press();
    world.Frame();
    EXPECT_TRUE(CnInputManager::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(CnInputManager::GetKey(KeyCode::R));
    EXPECT_FALSE(CnInputManager::GetButton("R"));  // a key is not a named button
    EXPECT_FALSE(Input::GetKey(KeyCode::R));
    reload.Release();
    InputInjector::KeyDown(KeyCode::Q);
    world.Frame();
    EXPECT_TRUE(CnInputManager::GetKeyUp(KeyCode::R));
    EXPECT_TRUE(CnInputManager::GetKeyDown(KeyCode::Q));
}

TEST_F(CnInputManagerTest, AxisGivesTheSourcePushedFurthest) {
    VirtualAxis stick("Horizontal");
    VirtualAxis look("Mouse X");
    InputInjector::KeyDown(KeyCode::D);
    stick.Update(-0.7f);
    look.Update(0.25f);
    world.Frame();
    EXPECT_FLOAT_EQ(CnInputManager::GetAxis("Horizontal"), -0.7f);  // the keyboard has only eased to 0.05
    // Raw values skip the easing, so the keyboard gives its full 1.0 at once and outweighs the
    // stick's -0.7.
    EXPECT_FLOAT_EQ(CnInputManager::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(CnInputManager::GetAxis("Mouse X"), 0.25f);
    InputInjector::MoveMouseBy({-10, 0});
    world.Frame();
    // The mouse movement reads as -1.0, further from zero than the 0.25 that the look axis still
    // holds.
    EXPECT_FLOAT_EQ(CnInputManager::GetAxis("Mouse X"), -1.0f);

    // Names only on-screen controls give are fine too; nothing is logged for them.
    VirtualAxis zoom("Zoom");
    zoom.Update(0.4f);
    world.Frame();
    EXPECT_FLOAT_EQ(CnInputManager::GetAxis("Zoom"), 0.4f);
    EXPECT_TRUE(CnInputManager::AxisExists("Zoom"));
}

TEST_F(CnInputManagerTest, ControlsLeaveWithTheirOwners) {
    // Held by pointer so that the control can be destroyed in the middle of the test, while it is
    // still pressed.
    auto button = std::make_unique<VirtualButton>("Fire2");
    button->Press();
    world.Frame();
    EXPECT_TRUE(CnInputManager::GetButton("Fire2"));
    button.reset();
    world.Frame();
    // Nobody called Release; the press has to vanish together with the control, or the button
    // would stay stuck.
    EXPECT_FALSE(CnInputManager::GetButton("Fire2"));
    EXPECT_TRUE(CnInputManager::ButtonExists("Fire2"));  // still a device button
    EXPECT_FALSE(CnInputManager::ButtonExists("Crouch"));
}

TEST_F(CnInputManagerTest, TouchesAreTheDevicesOwn) {
    // On-screen controls add no touches of their own, so count, position and phase are those of
    // the injected finger.
    InputInjector::TouchBegan(4, {20, 700});
    world.Frame();
    ASSERT_EQ(CnInputManager::touchCount(), 1);
    EXPECT_EQ(CnInputManager::GetTouch(0).position, Vector2(20, 700));
    EXPECT_EQ(CnInputManager::GetTouch(0).phase, TouchPhase::Began);
}

}  // namespace
