/*
 * Checks how a follow camera eases its yaw and height toward a target while keeping a fixed
 * horizontal distance from it. Rig loads a target and a camera from a scene document, and the
 * tests then step its world frame by frame and compare the camera with values worked out by hand.
 * The last test also covers the shared instance pointer and a target that is cleared or destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/player/SmoothFollowKit.h"

using namespace ls;

namespace {

constexpr float kFrame = 0.02f;

// A target and a follow camera from scene data, so the private dampings are set the way scenes set them.
struct Rig {
    World world{WorldOptions{.fixedFrameTime = kFrame}};
    Transform* target = nullptr;
    Transform* cam = nullptr;
    SmoothFollowKit* follow = nullptr;

    Rig(float damping, float ownYaw, float targetYaw, Vector3 camPos = {}, Vector3 targetPos = {}) {
        // The camera's "#t" refers to the target object's id "t". Yaw and height get the same
        // damping, so one easing factor describes both.
        Json doc = {{"objects",
                     {{{"name", "Target"},
                       {"id", "t"},
                       {"position", {targetPos.x, targetPos.y, targetPos.z}},
                       {"rotation", {0, targetYaw, 0}}},
                      {{"name", "Cam"},
                       {"position", {camPos.x, camPos.y, camPos.z}},
                       {"rotation", {0, ownYaw, 0}},
                       {"components",
                        {{{"type", "SmoothFollowKit"},
                          {"target", "#t"},
                          {"rotationDamping", damping},
                          {"heightDamping", damping}}}}}}}};
        std::string err;
        // A fatal ASSERT cannot be used in a constructor, so a failed load is recorded with
        // EXPECT.
        EXPECT_TRUE(world.LoadSceneDocument(doc, "follow.json", err)) << err;
        target = GameObject::Find("Target")->transform();
        cam = GameObject::Find("Cam")->transform();
        follow = cam->GetComponent<SmoothFollowKit>();
    }
};

// Leaves out y, because the follow distance is kept in the ground plane while height is eased
// separately.
float HorizontalDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

TEST(SmoothFollowKit, DampingOfHalfAtFiftyFramesASecondEasesOnePercentPerFrame) {
    Rig r(0.5f, 0, 90);  // camera at the origin, height 0; wanted yaw 90, wanted height 0 + 5
    // These are running totals, not run lengths: the loop below adds only the missing frames, 1,
    // then 9, then 50.
    for (int n : {1, 10, 60}) {
        SCOPED_TRACE(n);
        while (Time::frameCount < n) r.world.Frame();
        // A frame closes 0.5 x 0.02 = 1% of the gap, so 0.99^n of it remains. After 10 frames
        // 9.56% is closed: height 0.478, yaw 8.6.
        const float eased = 1 - std::pow(0.99f, static_cast<float>(n));
        EXPECT_NEAR(r.cam->position().y, 5 * eased, 1e-3f);
        EXPECT_NEAR(r.cam->eulerAngles().y, 90 * eased, 1e-2f);
        // Always `distance` out along the eased yaw, looking back at the target.
        EXPECT_NEAR(HorizontalDistance(r.cam->position(), r.target->position()), 10, 1e-3f);
        Vector3 toTarget = (r.target->position() - r.cam->position()).normalized();
        EXPECT_NEAR(Vector3::Dot(r.cam->forward(), toTarget), 1, 1e-4f);
    }
}

TEST(SmoothFollowKit, YawEasesTheShorterWayAroundTheCircle) {
    struct Case {
        float own, wanted, afterOneFrame;
    };
    // From 350 to 10 the short way is +20 through zero, and 1% of that gives 350.2. From 270 to 45
    // it is +135, which gives 271.35.
    for (Case c : {Case{350, 10, 350.2f}, Case{10, 350, 9.8f}, Case{0, 90, 0.9f}, Case{270, 45, 271.35f}}) {
        SCOPED_TRACE(testing::Message() << c.own << " toward " << c.wanted);
        Rig r(0.5f, c.own, c.wanted);
        r.world.Frame();
        EXPECT_NEAR(Mathf::DeltaAngle(r.cam->eulerAngles().y, c.afterOneFrame), 0, 1e-2f);
    }
}

TEST(SmoothFollowKit, WithoutDampingKeepsItsYawAndHeightAndTrailsTheTargetAtDistance) {
    Rig r(0, 30, 120, {3, 7, -2}, {10, 0, 10});
    // The camera's own yaw of 30 fixes this offset, about (5, 0, 8.66); the target's yaw of 120
    // must have no effect. The 10 is the distance the component has when the scene does not set
    // one.
    const Vector3 back = Quaternion::Euler(0, 30, 0) * Vector3::forward() * 10;
    for (Vector3 step : {Vector3{0, 0, 0}, Vector3{5, 0, 0}, Vector3{-2, 3, 8}}) {
        // The steps add up, and the last one also lifts the target by 3, yet the camera must stay
        // at height 7.
        r.target->setPosition(r.target->position() + step);
        r.world.Frame();
        Vector3 want = r.target->position() - back;
        EXPECT_NEAR(r.cam->position().x, want.x, 1e-3f);
        EXPECT_NEAR(r.cam->position().z, want.z, 1e-3f);
        EXPECT_NEAR(r.cam->position().y, 7, 1e-4f);
        EXPECT_NEAR(Mathf::DeltaAngle(r.cam->eulerAngles().y, 30), 0, 1e-2f);
    }
}

TEST(SmoothFollowKit, DistanceSetThroughTheInstanceTakesEffectAndNoTargetLeavesTheCameraAlone) {
    Rig r(0, 0, 0, {1, 2, 3});
    EXPECT_EQ(SmoothFollowKit::instance.get(), r.follow);
    auto* later = GameObject::Create("Preview")->AddComponent<SmoothFollowKit>();
    EXPECT_EQ(SmoothFollowKit::instance.get(), later) << "the one created last";

    r.follow->distance = 30;  // the shop's whole-rifle view
    // Distance is not eased: one frame is enough to reach 30.
    r.world.Frame();
    EXPECT_NEAR(HorizontalDistance(r.cam->position(), r.target->position()), 30, 1e-3f);

    r.follow->target = nullptr;
    const Vector3 before = r.cam->position();
    const Quaternion turned = r.cam->rotation();
    r.world.RunFrames(3);
    EXPECT_EQ(r.cam->position(), before);
    EXPECT_NEAR(Quaternion::Angle(r.cam->rotation(), turned), 0, 1e-3f);

    // A destroyed target reads as none from the end of its frame on.
    r.follow->target = r.target;
    r.follow->distance = 12;
    // Destruction takes effect at the end of the frame, so the camera may still move to distance
    // 12 during it. That is why the resting position is read only after that frame.
    Destroy(r.target->gameObject());
    r.world.Frame();
    EXPECT_FALSE(r.follow->target);
    const Vector3 last = r.cam->position();
    r.world.RunFrames(2);
    EXPECT_EQ(r.cam->position(), last);
}
