// The rifle from its template: rate of fire and the bolt-action cycle, reloads, zoom steps and field of
// view, the shot's direction, putting the rifle away, and a rifle missing its optional parts.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/GUI.h"
#include "game/player/FPSControllerKit.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunKitMecanimKit.h"

using namespace ls;

namespace {

// Length of every frame in seconds, also set as the fixed time step, so frame counts convert
// directly to game time: 150 frames are 3 seconds.
constexpr float kFrame = 0.02f;

// Builds a player with a camera two units up and hangs a rifle from the template below that
// camera. The tests call the gun directly and then step the world, since its cool-down, bolt and
// reload advance only as frames run.
class GunKitTest : public ::testing::Test {
protected:
    GunKitTest() : world(WorldOptions{.fixedFrameTime = kFrame}) {
        Time::SetFixedDeltaTime(kFrame);
        GameObject* player = GameObject::Create("Player");
        GameObject* camObj = GameObject::Create("View", player->transform());
        camObj->transform()->setPosition({0, 2, 0});
        cam = camObj->AddComponent<Camera>();
        cam->fieldOfView = 60;
        std::string err;
        GameObject* tpl = world.LoadTemplate("templates/Rifle.json", err);
        EXPECT_NE(tpl, nullptr) << err;
        GameObject* rifle = Instantiate(tpl, camObj->transform());
        gun = rifle->GetComponent<GunKitMecanimKit>();
        gun->NormalCamera = cam;  // as the weapon holder does, after creation
        // Past the first FireRate of the game, which refuses shots like any other.
        world.RunFrames(15);
    }

    // Counts the bullets alive now, not the shots fired, so tests read it right after a shot or
    // compare it with an earlier count.
    int Bullets() const { return static_cast<int>(world.FindObjectsOfType<Bullet>().size()); }

    // Frames until `done` holds, at most `seconds`; the game time at which it held, or -1.
    template <class F>
    float Until(F done, float seconds) {
        // The condition is tested before each frame, so one that already holds returns the current
        // time without advancing the game.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return Time::time;
            world.Frame();
        }
        // One more look after the last frame, so that a condition met by that frame still counts.
        // Callers tell the -1 of a timeout from a real time by asserting a result above 0.
        return done() ? Time::time : -1;
    }

    World world;
    Camera* cam = nullptr;
    GunKitMecanimKit* gun = nullptr;
};

// Follows one cartridge through the cycle: 1 chambered and 5 in the magazine, then 0 and 5 after
// the shot, 0 and 4 while bolting, and 1 and 4 when ready again.
TEST_F(GunKitTest, BoltActionShotCoolsDownBoltsAndChambersTheNextCartridge) {
    ASSERT_EQ(gun->AmmoIn, 1);
    ASSERT_EQ(gun->Clip, 5);
    gun->Shoot();
    const float shot = Time::time;
    EXPECT_EQ(gun->state(), GunKit::kCooling);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(Bullets(), 1);
    gun->Shoot();  // nothing chambered and cooling: refused
    EXPECT_EQ(Bullets(), 1);

    const float boltStart = Until([&] { return gun->state() == GunKit::kBolting; }, 2);
    ASSERT_GT(boltStart, 0);
    EXPECT_GE(boltStart - shot, gun->CooldownTime);
    // The state is polled once a frame, so the change may be seen a little late; three frames
    // allow 0.06 seconds.
    EXPECT_LT(boltStart - shot, gun->CooldownTime + 3 * kFrame);
    // The cartridge leaves the magazine when the bolt starts but is chambered only near its end,
    // so during the bolt neither count includes it.
    EXPECT_EQ(gun->Clip, 4);
    EXPECT_EQ(gun->AmmoIn, 0);

    const float ready = Until([&] { return gun->state() == GunKit::kReady; }, 2);
    ASSERT_GT(ready, 0);
    EXPECT_EQ(gun->AmmoIn, 1);
    // Past 90 % of the 0.6-second bolt animation, and a case was ejected on the way.
    EXPECT_GE(ready - boltStart, 0.54f);
    EXPECT_LT(ready - boltStart, 0.7f);
    bool caseOut = false;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test and lets the name carry a suffix.
    for (GameObject* go : world.RootObjects()) caseOut |= go->name().rfind("RifleShell", 0) == 0;
    EXPECT_TRUE(caseOut);
}

TEST_F(GunKitTest, HoldingTheTriggerFiresNoFasterThanTheRifleAllows) {
    struct Case {
        const char* what;
        bool semiAuto;
        float minGap, maxGap;
    };
    for (Case c : {Case{"bolt action with a stock of cartridges", false, 0.8f, 0.8f + 2 * kFrame},
                   Case{"semi-automatic", true, 0.2f, 0.2f + 2 * kFrame}}) {
        SCOPED_TRACE(c.what);
        gun->SemiAuto = c.semiAuto;
        // The supply exceeds what 3 seconds of firing can use, so no reload stretches the gaps and
        // only the rate limit is measured. At 0.8 seconds a shot the bolt-action case still fires
        // four times, enough for the three shots required below.
        gun->AmmoIn = 100;
        gun->Clip = gun->ClipSize = 30;
        std::vector<float> shots;
        for (int i = 0; i < 150; ++i) {
            // Shoot is called every frame and mostly refused; a changed lastShotTime marks the
            // calls that really fired.
            const float before = gun->lastShotTime();
            gun->Shoot();
            if (gun->lastShotTime() != before) shots.push_back(Time::time);
            world.Frame();
        }
        ASSERT_GE(shots.size(), 3u);
        for (size_t i = 1; i < shots.size(); ++i) {
            EXPECT_GT(shots[i] - shots[i - 1], c.minGap - 1e-4f);
            EXPECT_LE(shots[i] - shots[i - 1], c.maxGap + 1e-4f);
        }
        // These 1.2 seconds let the last shot's 0.8-second wait run out before the next case
        // starts.
        world.RunFrames(60);
    }
}

TEST_F(GunKitTest, ShotWithTheLastChamberedCartridgeRequestsTheReloadAtOnce) {
    struct Case {
        const char* what;
        bool infinite;
        int pack;
        int clipAfter, ammoInAfter;
    };
    // The expected counts include the bolt that follows the reload. Infinite ammunition fills the
    // magazine to 5 and one cartridge moves to the chamber, leaving 4 and 1; a reserve of 3 ends
    // as 2 and 1; with no reserve both stay 0.
    for (Case c : {Case{"no reserve", false, 0, 0, 0}, Case{"infinite ammunition", true, 0, 4, 1},
                   Case{"reserve of 3", false, 3, 2, 1}}) {
        SCOPED_TRACE(c.what);
        world.RunFrames(60);
        ASSERT_GT(Until([&] { return gun->state() == GunKit::kReady; }, 1), 0);
        gun->InfinityAmmo = c.infinite;
        gun->AmmoPack = c.pack;
        gun->AmmoIn = 1;
        gun->Clip = 0;
        gun->Shoot();
        EXPECT_EQ(gun->state(), GunKit::kReloadRequested);
        world.RunFrames(150);  // reload animation, then the bolt that chambers from the new magazine
        EXPECT_EQ(gun->Clip, c.clipAfter);
        EXPECT_EQ(gun->AmmoIn, c.ammoInAfter);
        // After 3 seconds the reload must be over in every case, even where there was nothing to
        // load.
        EXPECT_NE(gun->state(), GunKit::kReloading);
    }
}

TEST_F(GunKitTest, ReloadOnlyFromReadyAndThenItDiscardsTheMagazine) {
    gun->Shoot();
    ASSERT_EQ(gun->state(), GunKit::kCooling);
    gun->Reload();
    EXPECT_EQ(gun->state(), GunKit::kCooling);
    EXPECT_EQ(gun->Clip, 5);
    ASSERT_GT(Until([&] { return gun->state() == GunKit::kReady; }, 3), 0);
    // The finished cycle left 4 in the magazine and 1 chambered, so the zeros below come from this
    // call, which drops both before any frame runs.
    gun->Reload();
    EXPECT_EQ(gun->Clip, 0);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->state(), GunKit::kReloadRequested);
}

TEST_F(GunKitTest, ZoomStepsCycleStayInRangeAndEaseTheFieldOfView) {
    gun->ZoomFOVLists = {30, 15, 8};
    std::vector<std::pair<int, bool>> steps;
    for (int i = 0; i < 3; ++i) {
        gun->ZoomToggle();
        steps.emplace_back(gun->IndexZoom, gun->Zooming);
    }
    // The first toggle goes straight to index 1, and wrapping round to 0 is what ends the zoom.
    EXPECT_EQ(steps, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {0, false}}));

    // Unlike the toggle, these steps stop at the ends: from 0 the index runs 1, 2, 2, 2, 1, 0, 0,
    // 0. If it wrapped round, the same steps would end at 1, which the check after the loop would
    // catch.
    for (int plus : {1, 1, 1, 1, -1, -1, -1, 0}) {
        gun->ZoomDelta(plus);
        EXPECT_GE(gun->IndexZoom, 0);
        EXPECT_LE(gun->IndexZoom, 2);
    }
    EXPECT_EQ(gun->IndexZoom, 0);

    gun->Zooming = true;
    gun->IndexZoom = 1;
    world.Frame();
    EXPECT_NEAR(cam->fieldOfView, 60 + (15 - 60) / 10.0f, 1e-4f);  // a tenth of the way per frame
    // The sensitivity follows the 15 degrees of the chosen step at once, giving 0.24, although the
    // camera has only eased to 55.5.
    EXPECT_NEAR(gun->zoomSensitivity(), 15 * 0.016f, 1e-5f);
    gun->Zooming = false;
    world.Frame();
    EXPECT_NEAR(cam->fieldOfView, 55.5f + (60 - 55.5f) / 10.0f, 1e-4f);

    LogCapture log;
    // With an empty list there is no field of view to ease towards, so the camera must keep its
    // value exactly and nothing may be logged.
    gun->ZoomFOVLists.clear();
    gun->Zooming = true;
    const float fov = cam->fieldOfView;
    world.RunFrames(5);
    EXPECT_EQ(cam->fieldOfView, fov);
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(GunKitTest, BulletLeavesFromTheCameraAlongTheViewPlusTheAimOffset) {
    struct Case {
        Vector2 offset;
    };
    // The view is turned and tilted so that a bullet flying along a world axis would fail. The
    // expected direction adds the offset on the world's x and y axes, not the camera's: an offset
    // of 10 adds 0.01 to x.
    cam->transform()->setRotation(Quaternion::Euler(-10, 30, 0));
    for (Case c : {Case{{0, 0}}, Case{{10, -5}}}) {
        SCOPED_TRACE(c.offset.x);
        gun->Offset = c.offset;
        gun->SemiAuto = true;
        world.RunFrames(20);
        const int before = Bullets();
        gun->Shoot();
        auto bullets = world.FindObjectsOfType<Bullet>();
        ASSERT_EQ(static_cast<int>(bullets.size()), before + 1);
        Transform* t = bullets.back()->transform();
        const Vector3 expected =
            (cam->transform()->forward() + Vector3(c.offset.x * 0.001f, c.offset.y * 0.001f, 0)).normalized();
        EXPECT_LT(Vector3::Distance(t->position(), cam->transform()->position()), 1e-4f);
        // The bound is tight enough to notice the small offset: with {10, -5}, a bullet that
        // ignored it would reach only about 0.99995.
        EXPECT_GT(Vector3::Dot(t->forward(), expected), 0.99999f);
    }
}

TEST_F(GunKitTest, PuttingTheRifleAwayResetsTheZoomAndLowersTheModel) {
    Transform* t = gun->transform();
    gun->ZoomToggle();
    world.RunFrames(10);
    gun->SetActive(false);
    gun->SetActive(true);
    EXPECT_FALSE(gun->Zooming);
    EXPECT_EQ(gun->IndexZoom, 0);
    // No frame has run since the rifle was put away, so the field of view has to jump back to
    // exactly 60 instead of easing there.
    EXPECT_EQ(cam->fieldOfView, 60);
    // One unit below the template's rest pose (0.22 below the view at 2 units up); the sway raises it back.
    EXPECT_NEAR(t->position().y, 2 - 0.22f - 1, 1e-4f);
}

TEST_F(GunKitTest, WithTheFirstPersonControllerTheRifleKicksSetsSensitivityAndRestsAboveItsPose) {
    GameObject* player = cam->transform()->root()->gameObject();
    auto* fps = player->AddComponent<FPSControllerKit>();
    std::string err;
    // The fixture's rifle was created before the player had a controller. This second one is
    // created after it and must have found it by the FPSmotor check, before any frame runs.
    GameObject* rifle = Instantiate(world.LoadTemplate("templates/Rifle.json", err), cam->transform());
    auto* held = rifle->GetComponent<GunKitMecanimKit>();
    // Only one rifle may drive the shared camera and controller.
    gun->SetActive(false);
    held->NormalCamera = cam;
    ASSERT_EQ(held->FPSmotor.get(), fps);
    // Five seconds for the sway to settle, as the pose is compared to a thousandth of a unit.
    world.RunFrames(250);
    // Standing still, the bob terms are constants: 0.3 x 0.05 above the rest pose.
    EXPECT_NEAR(rifle->transform()->localPosition().y, -0.22f + 0.015f, 1e-3f);
    EXPECT_NEAR(rifle->transform()->localPosition().x, 0.25f, 1e-3f);

    held->Shoot();
    EXPECT_EQ(fps->stun(), held->KickPower);
    held->Zooming = true;
    held->IndexZoom = 2;
    world.RunFrames(2);
    EXPECT_TRUE(fps->Noise);
    EXPECT_NEAR(fps->sensitivityXMult, 8 * 0.016f, 1e-5f);
    held->Zooming = false;
    world.Frame();
    EXPECT_FALSE(fps->Noise);
    EXPECT_EQ(fps->sensitivityYMult, held->MouseSensitive);
}

// The base rifle on legacy clips runs the same cycle: cool-down, bolt from the magazine, chambered at 90 %
// of the bolt clip; and an empty magazine reloads through the reload clip.
TEST_F(GunKitTest, LegacyClipsRunTheSameBoltAndReloadCycle) {
    gun->SetActive(false);
    GameObject* go = GameObject::Create("Legacy rifle", cam->transform());
    go->AddComponent<AudioSource>()->playOnAwake = false;
    auto* anim = go->AddComponent<Animation>();
    for (const char* clip : {"idle", "shoot", "bolt", "reload"}) {
        std::string err;
        auto c = Assets::Load<AnimationClip>(std::string("anim/rifle_") + clip + ".clip.json", err);
        ASSERT_TRUE(c) << err;
        anim->clips.push_back(c);
    }
    auto* legacy = go->AddComponent<GunKit>();
    legacy->NormalCamera = cam;
    // A single cartridge in the magazine serves both halves of the test: the bolt after the first
    // shot takes it, and the second shot then finds the magazine empty.
    legacy->Clip = 1;
    world.RunFrames(15);

    legacy->Shoot();
    const float shot = Time::time;
    ASSERT_EQ(legacy->state(), GunKit::kCooling);
    const float boltStart = Until([&] { return legacy->state() == GunKit::kBolting; }, 2);
    EXPECT_NEAR(boltStart - shot, legacy->CooldownTime, 2 * kFrame);
    EXPECT_EQ(legacy->Clip, 0);
    const float ready = Until([&] { return legacy->state() == GunKit::kReady; }, 2);
    ASSERT_GT(ready, 0);
    EXPECT_EQ(legacy->AmmoIn, 1);
    EXPECT_GT(ready - boltStart, 0.5f);

    // The magazine is empty: this shot asks for the reload, which refills it from the infinite reserve.
    world.RunFrames(20);
    legacy->Shoot();
    EXPECT_EQ(legacy->state(), GunKit::kReloadRequested);
    world.Frame();
    EXPECT_EQ(legacy->state(), GunKit::kReloading);
    // The order of these two waits matters. The magazine is full only between the end of the
    // reload and the start of the bolt, which then takes one cartridge for the chamber.
    ASSERT_GT(Until([&] { return legacy->Clip == legacy->ClipSize; }, 3), 0);
    ASSERT_GT(Until([&] { return legacy->AmmoIn == 1; }, 3), 0);
    EXPECT_EQ(legacy->Clip, legacy->ClipSize - 1);
}

TEST_F(GunKitTest, CrosshairIsDrawnAtTheScreenCentreOnlyWhenNotZoomed) {
    auto cross = std::make_shared<Texture2D>(32, 16);
    gun->CrosshairImg = cross;
    auto drawn = [&]() -> const ScreenDrawCommand* {
        world.Frame();
        // The returned pointer refers to an entry of the last frame's command list, so it has to
        // be read before another frame is drawn.
        for (const ScreenDrawCommand& c : GUI::LastFrame().commands())
            if (c.texture == cross.get()) return &c;
        return nullptr;
    };
    const ScreenDrawCommand* c = drawn();
    ASSERT_NE(c, nullptr);
    // The screen is 1280 by 720 and the image 32 by 16, so centring puts its top left corner at
    // 624, 352.
    EXPECT_EQ(c->rect.x, 1280 / 2 - 16);
    EXPECT_EQ(c->rect.y, 720 / 2 - 8);
    EXPECT_EQ(c->rect.width, 32);
    EXPECT_NEAR(c->tint.a, 0.8f, 1e-6f);
    // The 0.8 alpha belongs to the crosshair alone; the global GUI colour must be opaque again for
    // whatever is drawn next.
    EXPECT_EQ(GUI::color.a, 1);
    gun->Zooming = true;
    EXPECT_EQ(drawn(), nullptr);
    gun->Zooming = false;
    gun->showCrosshair = false;
    EXPECT_EQ(drawn(), nullptr);
}

TEST_F(GunKitTest, RifleWithoutBulletTemplateOrCameraStillCyclesQuietly) {
    LogCapture log;
    gun->Bullets = nullptr;
    gun->NormalCamera = nullptr;
    gun->Shoot();
    EXPECT_EQ(Bullets(), 0);
    EXPECT_EQ(gun->AmmoIn, 0);  // the shot still costs the cartridge
    EXPECT_EQ(gun->state(), GunKit::kCooling);
    // In these 2 seconds the cool-down and the bolt have to finish and chamber a cartridge without
    // a camera.
    world.RunFrames(100);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
