// The on-screen controls write the control package's axes and buttons under their names, one finger each.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/CnInputManager.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenLookPad.h"
#include "engine/ui/OnScreenStick.h"

using namespace ls;

namespace {

class OnScreenControlsTest : public ls::testing::UiFixture {
protected:
    OnScreenControlsTest() {
        // Stick at the left, look pad at the right, fire button above the pad, Shift as a key button.
        stick = Element("Stick", nullptr, {-440, -160}, {200, 200})->gameObject()->AddComponent<Image>();
        stickControl = stick->gameObject()->AddComponent<OnScreenStick>();
        knob = Element("Knob", stick->transform(), {0, 0}, {60, 60});
        stickControl->knob = knob;
        Image* pad = MakeImage("Look", {300, -160}, {400, 300});
        look = pad->gameObject()->AddComponent<OnScreenLookPad>();
        look->sensitivity = 0.01f;
        fire = MakeImage("Fire", {440, 150}, {120, 120})->gameObject()->AddComponent<OnScreenButton>();
        shift = MakeImage("Breath", {280, 150}, {120, 120})->gameObject()->AddComponent<OnScreenButton>();
        shift->key = KeyCode::LeftShift;
        world.Frame();
        // OnEnable ran before the key was set: take the button again under its key.
        shift->gameObject()->SetActive(false);
        shift->gameObject()->SetActive(true);
        world.Frame();
    }
    Image* stick = nullptr;
    OnScreenStick* stickControl = nullptr;
    RectTransform* knob = nullptr;
    OnScreenLookPad* look = nullptr;
    OnScreenButton* fire = nullptr;
    OnScreenButton* shift = nullptr;
};

TEST_F(OnScreenControlsTest, TheStickPushesItsAxesByTheFingersTravelAndCentresOnRelease) {
    FingerDown(0, Centre({-440, -160}));
    FingerMove(0, Centre({-440 + 30, -160 + 60 + 40}));  // right 30, up 100: past the 60 range
    world.Frame();
    const float len = std::sqrt(30.0f * 30 + 100 * 100);
    EXPECT_NEAR(CnInputManager::GetAxis("Horizontal"), 30 / len, 1e-3f);
    EXPECT_NEAR(CnInputManager::GetAxis("Vertical"), 100 / len, 1e-3f);
    EXPECT_NEAR(knob->anchoredPosition.y, 60 * 100 / len, 1e-2f);
    FingerUp(0);
    world.Frame();
    EXPECT_EQ(CnInputManager::GetAxis("Horizontal"), 0);
    EXPECT_EQ(knob->anchoredPosition, Vector2());
}

TEST_F(OnScreenControlsTest, TheLookPadGivesThisFramesMovementAndTheButtonsHoldWithOtherFingers) {
    FingerDown(1, Centre({300, -160}));
    FingerDown(2, Centre({440, 150}));
    world.Frame();
    EXPECT_TRUE(CnInputManager::GetButton("Fire1"));
    FingerMove(1, Centre({320, -170}));  // right 20, down 10, in this frame
    EXPECT_EQ(CnInputManager::GetVirtualAxis("Mouse X"), 0) << "read from the next frame, like a device";
    world.Frame();
    EXPECT_NEAR(CnInputManager::GetAxis("Mouse X"), 0.2f, 1e-4f);
    EXPECT_NEAR(CnInputManager::GetVirtualAxis("Mouse Y"), -0.1f, 1e-4f) << "down is negative";
    world.Frame();
    EXPECT_EQ(CnInputManager::GetVirtualAxis("Mouse X"), 0) << "a still finger looks nowhere";
    EXPECT_TRUE(CnInputManager::GetButton("Fire1")) << "still held by the other finger";
    FingerUp(2);
    world.Frame();
    EXPECT_FALSE(CnInputManager::GetButton("Fire1"));

    FingerDown(3, Centre({280, 150}));
    world.Frame();
    EXPECT_TRUE(CnInputManager::GetKey(KeyCode::LeftShift));
    // A button turned off while held lets go.
    shift->gameObject()->SetActive(false);
    world.Frame();
    EXPECT_FALSE(CnInputManager::GetKey(KeyCode::LeftShift));
}

}  // namespace
