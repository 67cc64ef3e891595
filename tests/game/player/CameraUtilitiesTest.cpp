// The small camera and animation helpers: look-at, camera and animation clones, the arrow-key mover and
// the key-up effect.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/input/CnInputManager.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/AnimationCloneKit.h"
#include "game/player/CameraCloneKit.h"
#include "game/player/CameraLookAt.h"
#include "game/player/PlayAnimOnKeyUp.h"
#include "game/player/SimpleControllerKit.h"

using namespace ls;

namespace {
// Puts one small component at a time into a simulated world and reads the outcome from the
// transforms, cameras, animations and active flags it touches. A test creates its objects, sets
// the component's public fields, steps the world and then compares. Frames last 0.02 s, so 50 of
// them make one second and a speed can be checked as a plain distance.
constexpr float kFrame = 0.02f;

// Googletest builds a new fixture for every test, and the world member exists before the body
// calls GameObject::Create, which takes no world.
class CameraUtilities : public ::testing::Test {
protected:
    World world{WorldOptions{.fixedFrameTime = kFrame}};
};

// Looping and of length 1, so the 0.22 s played below stays inside the first pass and a state's
// time can be compared without wrapping.
std::shared_ptr<AnimationClip> Clip(const char* name) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = 1;
    c->wrapMode = WrapMode::Loop;
    return c;
}
}  // namespace

TEST_F(CameraUtilities, LookAtFollowsAMovingTargetAndIgnoresAMissingOne) {
    GameObject* cam = GameObject::Create("DeathCam");
    cam->transform()->setPosition({0, 5, 0});
    GameObject* body = GameObject::Create("Body");
    auto* look = cam->AddComponent<CameraLookAt>();
    look->target = body;
    // The first and third targets lie 5 below the camera and the second is level with it, so pitch
    // must follow as well as yaw. The dot product of unit vectors nears 1 only when they align;
    // 1e-4 allows less than one degree.
    for (Vector3 p : {Vector3{10, 0, 0}, Vector3{-3, 5, -4}, Vector3{0, 0, 20}}) {
        body->transform()->setPosition(p);
        world.Frame();
        Vector3 want = (p - cam->transform()->position()).normalized();
        EXPECT_NEAR(Vector3::Dot(cam->transform()->forward(), want), 1, 1e-4f) << p.x << " " << p.z;
    }
    Destroy(body);
    world.Frame();
    // The target field was not cleared, and one frame has passed since the Destroy, so the
    // comparison covers two further frames with the target gone.
    const Quaternion q = cam->transform()->rotation();
    world.RunFrames(2);
    EXPECT_NEAR(Quaternion::Angle(cam->transform()->rotation(), q), 0, 1e-4f);
}

TEST_F(CameraUtilities, CameraCloneLimitsLayerTenToFifteenUnitsAndCopiesTheSourceEveryPhysicsStep) {
    GameObject* main = GameObject::Create("Main");
    auto* src = main->AddComponent<Camera>();
    src->fieldOfView = 25;
    src->cullingMask = 0x0F0;
    main->transform()->setPosition({4, 5, 6});
    main->transform()->setEulerAngles({10, 20, 0});

    struct Case {
        bool copyFov;
        float fovAfter;
    };
    for (Case c : {Case{false, 60}, Case{true, 25}}) {
        SCOPED_TRACE(c.copyFov ? "CopyFOV" : "own field of view");
        GameObject* go = GameObject::Create("Clone");
        auto* own = go->AddComponent<Camera>();
        auto* clone = go->AddComponent<CameraCloneKit>();
        clone->Source = src;
        clone->CopyFOV = c.copyFov;
        world.RunFrames(3);
        // An assert, not an expect: the loop below indexes 32 entries and must not run on a
        // shorter list.
        ASSERT_EQ(own->layerCullDistances.size(), 32u);
        for (int layer = 0; layer < 32; ++layer)
            EXPECT_EQ(own->layerCullDistances[layer], layer == 10 ? 15.0f : 0.0f) << "layer " << layer;
        EXPECT_EQ(own->fieldOfView, c.fovAfter);
        EXPECT_EQ(own->cullingMask, 0x0F0);
        EXPECT_EQ(go->transform()->position(), main->transform()->position());
        EXPECT_NEAR(Quaternion::Angle(go->transform()->rotation(), main->transform()->rotation()), 0, 1e-3f);
        Destroy(go);
    }
}

TEST_F(CameraUtilities, CameraCloneAppliesTheSourcesLocalPoseLastUnderADifferentParent) {
    GameObject* rig = GameObject::Create("Rig");
    rig->transform()->setPosition({100, 0, 0});
    GameObject* main = GameObject::Create("Main", rig->transform());
    auto* src = main->AddComponent<Camera>();
    main->transform()->setLocalPosition({1, 2, 3});
    main->transform()->setLocalEulerAngles({0, 45, 0});

    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->setPosition({0, 10, 0});
    holder->transform()->setEulerAngles({0, 90, 0});
    GameObject* go = GameObject::Create("Clone", holder->transform());
    go->AddComponent<Camera>();
    // Under the holder, local (1, 2, 3) is world (3, 12, -1), while the source stands at world
    // (101, 2, 3). A clone that ended on the source's world pose would have other local values and
    // fail.
    go->AddComponent<CameraCloneKit>()->Source = src;
    world.RunFrames(3);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(Quaternion::Angle(go->transform()->localRotation(), Quaternion::Euler(0, 45, 0)), 0, 1e-3f);
}

TEST_F(CameraUtilities, CameraCloneWithoutACameraOrSourceDoesNothing) {
    GameObject* bare = GameObject::Create("Bare");
    // Bare has neither camera nor source and no expectation of its own: the frames must simply run
    // through. Lone has a camera but no source, so its pose and mask must keep the values set
    // here.
    bare->AddComponent<CameraCloneKit>();
    GameObject* lone = GameObject::Create("Lone");
    lone->transform()->setPosition({1, 1, 1});
    auto* cam = lone->AddComponent<Camera>();
    cam->cullingMask = 7;
    lone->AddComponent<CameraCloneKit>();
    world.RunFrames(3);
    EXPECT_EQ(lone->transform()->position(), Vector3(1, 1, 1));
    EXPECT_EQ(cam->cullingMask, 7);
}

TEST_F(CameraUtilities, AnimationCloneTakesTheSourceClipAndPlaysWhileTheSourcePlays) {
    auto idle = Clip("Idle"), shoot = Clip("Shoot");
    GameObject* rifle = GameObject::Create("Rifle");
    auto* src = rifle->AddComponent<Animation>();
    src->playAutomatically = false;
    src->clip = idle;
    GameObject* arms = GameObject::Create("Arms");
    auto* own = arms->AddComponent<Animation>();
    own->playAutomatically = false;
    arms->AddComponent<AnimationCloneKit>()->Source = src;

    world.Frame();
    EXPECT_EQ(own->clip, idle);
    EXPECT_FALSE(own->isPlaying()) << "the source is not playing";

    src->clip = shoot;
    src->Play();
    world.Frame();
    EXPECT_EQ(own->clip, shoot);
    EXPECT_TRUE(own->IsPlaying("Shoot"));
    // With the frame above this makes 11 frames, or 0.22 s. A clone restarted in each frame would
    // stay near 0, while the limit of 0.15 leaves room for a few frames of delay.
    world.RunFrames(10);
    const AnimationState* st = (*own)["Shoot"];
    ASSERT_NE(st, nullptr);
    EXPECT_GT(st->time, 0.15f) << "asked every frame, the clip carries on rather than restarting";

    // A missing source leaves the animation as it is.
    arms->GetComponent<AnimationCloneKit>()->Source = nullptr;
    // The source gets a different clip so that a copy, if one still happened, would show.
    src->clip = idle;
    world.Frame();
    EXPECT_EQ(own->clip, shoot);
}

TEST_F(CameraUtilities, SimpleControllerMovesAlongWorldAxesForEachHeldArrowKey) {
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        Vector3 perSecond;
    };
    const Case cases[] = {
        {"up", {KeyCode::UpArrow}, {0, 0, 3}},
        {"down", {KeyCode::DownArrow}, {0, 0, -3}},
        {"left", {KeyCode::LeftArrow}, {-3, 0, 0}},
        {"up and right: diagonal", {KeyCode::UpArrow, KeyCode::RightArrow}, {3, 0, 3}},
        {"up and down cancel", {KeyCode::UpArrow, KeyCode::DownArrow}, {0, 0, 0}},
    };
    GameObject* go = GameObject::Create("Mover");
    go->transform()->setEulerAngles({0, 135, 0});  // turned: the world axes still rule
    go->AddComponent<SimpleControllerKit>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (KeyCode k : c.keys) InputInjector::KeyDown(k);
        const Vector3 start = go->transform()->position();
        // 50 frames are one second, so the distance equals the speed in the table. The diagonal
        // case expects 3 on each axis, about 4.24 in length: the sum is not normalized.
        world.RunFrames(50);
        for (KeyCode k : c.keys) InputInjector::KeyUp(k);
        // The release lands at the start of the next frame; measure the held second only.
        const Vector3 moved = go->transform()->position() - start;
        EXPECT_NEAR(moved.x, c.perSecond.x, 1e-3f);
        EXPECT_NEAR(moved.z, c.perSecond.z, 1e-3f);
        EXPECT_EQ(moved.y, 0);
        // Lets the release take effect, so this case's keys are not held into the next one.
        world.Frame();
    }
    // An on-screen key counts as the key.
    VirtualButton right(KeyCode::RightArrow);
    right.Press();
    const Vector3 start = go->transform()->position();
    world.RunFrames(50);
    EXPECT_NEAR((go->transform()->position() - start).x, 3, 1e-3f);
}

TEST_F(CameraUtilities, KeyUpOfSpaceShowsTheProjectileUntilItsEffectDiesOut) {
    GameObject* projectile = GameObject::Create("Projectile");
    GameObject* effect = GameObject::Create("Effect");
    auto* ps = effect->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.1f;
    ps->startLifetime = 0.1f;
    ps->emissionRate = 100;
    GameObject* host = GameObject::Create("Launcher");
    auto* kit = host->AddComponent<PlayAnimOnKeyUp>();
    kit->mainProjectile = projectile;
    kit->mainParticleSystem = ps;

    world.Frame();
    ASSERT_TRUE(ps->IsAlive());
    EXPECT_TRUE(projectile->activeSelf()) << "nothing hides it while the effect lives";
    // Hidden by hand so that the release has something to change. Three frames, 0.06 s, have run
    // when it is checked again, so the effect of 0.2 s is still alive and does not hide it.
    projectile->SetActive(false);

    InputInjector::KeyDown(KeyCode::Space);
    world.Frame();
    EXPECT_FALSE(projectile->activeSelf()) << "pressing is not releasing";
    InputInjector::KeyUp(KeyCode::Space);
    world.Frame();
    EXPECT_TRUE(projectile->activeSelf());

    world.RunFrames(30);  // the effect runs out: 0.1 s of emission, 0.1 s lives
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(projectile->activeSelf());

    // Without a particle system the projectile stays shown; without a projectile nothing happens.
    kit->mainParticleSystem = nullptr;
    // The projectile starts hidden here, left so by the finished effect. The release shows it, and
    // with no particle system to run out it must still be shown three frames later.
    InputInjector::KeyDown(KeyCode::Space);
    world.Frame();
    InputInjector::KeyUp(KeyCode::Space);
    world.RunFrames(3);
    EXPECT_TRUE(projectile->activeSelf());
    kit->mainProjectile = nullptr;
    world.RunFrames(2);
}
