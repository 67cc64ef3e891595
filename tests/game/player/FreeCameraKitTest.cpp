/*
 * Flies a camera for one simulated second and compares its displacement with the expected speed.
 * The first test feeds axes and shift either through InputInjector or through virtual on-screen
 * controls. The second takes the speed from scene data, then stops time. Input is set once, before
 * the frames run, and stays in force throughout them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/CnInputManager.h"
#include "engine/input/InputInjector.h"
#include "game/player/FreeCameraKit.h"

using namespace ls;

namespace {
// Fifty frames of 0.02 s make one second, so the displacement after a run equals the speed per
// second; change both constants together.
constexpr float kFrame = 0.02f;
constexpr int kFramesPerSecond = 50;
}  // namespace

// A camera turned 90 degrees about y looks along +x with its right toward -z, so each expected move also
// shows that the camera's own axes are used, not the world's.
TEST(FreeCameraKit, FliesAlongItsOwnAxesAtSpeedAndTwiceThatWithLeftShift) {
    enum class Via { Engine, OnScreen };
    struct Case {
        const char* what;
        float vertical, horizontal;
        bool shift;
        Via via;
        Vector3 perSecond;
    };
    const Case cases[] = {
        {"forward", 1, 0, false, Via::Engine, {10, 0, 0}},
        {"strafe right", 0, 1, false, Via::Engine, {0, 0, -10}},
        {"forward, shift held", 1, 0, true, Via::Engine, {20, 0, 0}},
        {"diagonal: sqrt 2 x Speed", 1, 1, false, Via::Engine, {10, 0, -10}},
        {"diagonal, shift held", 1, 1, true, Via::Engine, {20, 0, -20}},
        {"back and left from an on-screen stick and shift key", -1, -1, true, Via::OnScreen, {-20, 0, 20}},
        {"shift alone", 0, 0, true, Via::Engine, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world(WorldOptions{.fixedFrameTime = kFrame});
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->setPosition({1, 2, 3});
        cam->transform()->setEulerAngles({0, 90, 0});
        cam->AddComponent<FreeCameraKit>();

        // Declared outside the branch so that the controls made for the on-screen case live until
        // the frames have run; otherwise they stay empty.
        std::optional<VirtualAxis> stickV, stickH;
        std::optional<VirtualButton> shiftKey;
        if (c.via == Via::OnScreen) {
            stickV.emplace("Vertical");
            stickH.emplace("Horizontal");
            stickV->Update(c.vertical);
            stickH->Update(c.horizontal);
            shiftKey.emplace(KeyCode::LeftShift);
            if (c.shift) shiftKey->Press();
        } else {
            InputInjector::SetAxis("Vertical", c.vertical);
            InputInjector::SetAxis("Horizontal", c.horizontal);
            InputInjector::Key(KeyCode::LeftShift, c.shift);
        }
        world.RunFrames(kFramesPerSecond);
        Vector3 moved = cam->transform()->position() - Vector3{1, 2, 3};
        EXPECT_NEAR(moved.x, c.perSecond.x, 1e-3f);
        EXPECT_NEAR(moved.y, c.perSecond.y, 1e-3f);
        EXPECT_NEAR(moved.z, c.perSecond.z, 1e-3f);
    }
}

TEST(FreeCameraKit, SpeedIsASceneSettingAndAPausedGameHoldsTheCameraStill) {
    World world(WorldOptions{.fixedFrameTime = kFrame});
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(
        Json::parse(
            R"({"objects": [{"name": "Cam", "components": [{"type": "FreeCameraKit", "Speed": 4}]}]})"),
        "free.json", err))
        << err;
    Transform* cam = GameObject::Find("Cam")->transform();
    InputInjector::SetAxis("Vertical", 1);
    world.RunFrames(kFramesPerSecond);
    // This camera is not turned, so forward is +z: Speed 4 for one second ends at z = 4.
    EXPECT_NEAR(cam->position().z, 4, 1e-3f);

    Time::SetTimeScale(0);
    // The axis is still held at 1, so it is the time scale of 0 that keeps z at 4.
    world.RunFrames(10);
    EXPECT_NEAR(cam->position().z, 4, 1e-3f);
    // The scale is set by a static call, not on this world, so it is put back to 1.
    Time::SetTimeScale(1);
}
