// What the shot cameras show in play: the kill-shot camera keeps its bullet in view and ends outside its
// victim, looking at the impact; the action camera frames its subject from the first frame, gives the view
// back when its bullet ends inside a creature, and hides the play's interface while it films; the skip
// control mid-flight gives back normal speed, the view and the interface.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "game/bot/BallisticAim.h"
#include "game/bulletcam/APP_BulletFollowPreset.h"
#include "game/bulletcam/KillCamSkipKit.h"
#include "game/weapons/BulletTestKit.h"
#include "support/TempDataFolder.h"

using namespace ls;
using ls::testing::RangeTest;

namespace {

class ShotFilmingTest : public RangeTest {
protected:
    ShotFilmingTest() {
        AddGameplay();
        // The play's interface as the gameplay controller shows and hides it.
        game->mainCanvas = GameObject::Create("HUD");
        game->cfPanel = GameObject::Create("Controls");
        view = PlayerView();
        playerCam = view->AddComponent<Camera>();
        view->AddComponent<AudioListener>();
    }

    // The rig of the scenes: a disabled camera and listener, the action camera and the chase preset.
    ActionCamera* Rig() {
        GameObject* go = GameObject::Create("ActionCamera");
        go->AddComponent<Camera>()->setEnabled(false);
        go->AddComponent<AudioListener>()->setEnabled(false);
        auto* ac = go->AddComponent<ActionCamera>();
        ac->ActionPresets = {go->AddComponent<APP_BulletFollowPreset>()};
        Frames(1);
        return ac;
    }

    // The shipped bullet, with its kill-shot camera and that camera's animator states.
    Bullet* FireTemplate(Vector3 from, Vector3 dir) {
        std::string err;
        GameObject* tpl = world.LoadTemplate("templates/Bullet.json", err);
        EXPECT_TRUE(tpl) << err;
        if (!tpl) return nullptr;
        GameObject* go = world.Instantiate(tpl, from, Quaternion::LookRotation(dir));
        DestroyAfter::Schedule(go, 5);
        return go->GetComponent<Bullet>();
    }

    bool InterfaceShown() const { return game->mainCanvas->activeSelf() && game->cfPanel->activeSelf(); }

    static float DegreesOffAxis(const Transform* eye, Vector3 point) {
        const Vector3 to = (point - eye->position()).normalized();
        return std::acos(std::clamp(Vector3::Dot(to, eye->forward()), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }

    ls::testing::TempDataFolder data;  // its own folder: test processes run side by side
    GameObject* view = nullptr;
    Camera* playerCam = nullptr;
};

// A killing shot at 120 units: in flight the bullet is on screen in front of the kill-shot camera; from the
// first frame after the impact the camera stands well back from the creature it struck, looking at the
// impact, and pulls back further while the world wakes.
TEST_F(ShotFilmingTest, KillShotCameraKeepsItsBulletInViewAndEndsOutsideTheVictim) {
    Target victim = Creature({0, 1, 120}, 10, 1, {2, 2, 2});
    Ref<Bullet> b = FireTemplate({0, 1, 0}, Vector3::forward());
    ASSERT_TRUE(b);
    Frames(1);
    ASSERT_TRUE(b->isBulletCam());
    Ref<GameObject> camObject = b->cam.get();
    Camera* cam = camObject->GetComponent<Camera>();
    EXPECT_FALSE(InterfaceShown());
    int inFlight = 0;
    while (b && inFlight < 1000) {
        const Vector3 v = cam->WorldToViewportPoint(b->transform()->position());
        EXPECT_GT(v.z, 0) << "frame " << inFlight;
        EXPECT_TRUE(v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f)
            << "frame " << inFlight << ": " << v.x << ", " << v.y;
        Frames(1);
        ++inFlight;
    }
    ASSERT_FALSE(b) << "the bullet struck";
    ASSERT_TRUE(camObject && camObject->activeInHierarchy());
    const Vector3 impact = camObject->transform()->parent()->position();
    EXPECT_NEAR(impact.z, 119, 0.05f) << "on the zone's front face";
    const Transform* eye = camObject->transform();
    EXPECT_GT(Vector3::Distance(eye->position(), impact), 3);
    EXPECT_LT(DegreesOffAxis(eye, impact), 1);
    Frames(45);  // 0.9 s: the pull-back is over
    EXPECT_GT(Vector3::Distance(eye->position(), impact), 7);
    EXPECT_LT(eye->position().z, impact.z) << "back on the side the shot came from";
    EXPECT_LT(DegreesOffAxis(eye, impact), 1);
    EXPECT_TRUE(Physics::OverlapSphere(eye->position(), 0.1f).empty()) << "inside something";
    Frames(65);  // the kill-shot camera's 2 seconds
    EXPECT_FALSE(camObject);
    EXPECT_TRUE(view->activeSelf());
    EXPECT_TRUE(InterfaceShown());
    (void)victim;
}

// Killing shots at 500 units, past the birth ray: the trajectory prediction finds the zone the dropping
// bullet strikes, and the kill-shot camera rides the bullet there with the creatures frozen. Behind a wall
// at 480 (plain ground-tagged scenery, no receiver) the same shot stops in the wall: nothing is ridden and
// the creature is unhurt.
TEST_F(ShotFilmingTest, KillFoundByThePredictionIsRiddenOnAClearPathOnly) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "behind a wall" : "in the open");
        const float x = wall ? 60.0f : 0.0f;
        Ref<DamageManagerKit> victim = Creature({x, 1, 500}, 10).manager;
        if (wall) {
            GameObject* w = GameObject::Create("Wall");
            w->setTag("scene");
            w->transform()->setPosition({x, 1, 480});
            w->AddComponent<BoxCollider>()->size = {6, 8, 1};
        }
        Frames(1);
        const Vector3 from(x, 1, 0);
        const BallisticAim aim = BallisticAim::Solve(from, {x, 1, 500}, {}, 790, Physics::gravity());
        ASSERT_TRUE(aim.reachable);
        ASSERT_GT(aim.aimPoint.y, 2) << "aimed over the zone: the straight ray would miss it";
        Ref<Bullet> b = FireTemplate(from, (aim.aimPoint - from).normalized());
        Frames(1);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->isBulletCam(), !wall);
        EXPECT_EQ(view->activeSelf(), wall);
        ASSERT_TRUE(RunUntilGone(b, 12));
        EXPECT_EQ(!victim || victim->hp <= 0, !wall);
        Frames(110);  // the kill-shot camera's 2 seconds after the impact
        EXPECT_TRUE(view->activeSelf());
    }
}

// The view is taken in a frame without a physics step (the game is paused): the camera already faces
// what it films, not the way it faced before.
TEST_F(ShotFilmingTest, ActionViewFacesItsSubjectInTheFrameItIsTaken) {
    ActionCamera* ac = Rig();
    GameObject* subject = GameObject::Create("Subject");
    subject->transform()->setPosition({0, 1, 200});
    ac->transform()->LookAt(Vector3(0, 1, -200));
    game->IsPause = true;
    Time::SetTimeScale(0);
    ac->ObjectLookAt = subject;
    ac->ActionBullet(5);
    ac->SetPosition({1, 1, 100}, false);
    Frames(1);
    ASSERT_TRUE(ac->GetComponent<Camera>()->enabled());
    EXPECT_LT(DegreesOffAxis(ac->transform(), subject->transform()->position()), 0.1f);
    game->IsPause = false;
}

// A wounding shot at a creature 120 units out, filmed by the chase preset: the view follows the bullet in
// slow motion with the interface hidden, and when the bullet ends inside the creature (its zone is passed
// over by the hit casts, so no impact is reported) the view, normal speed and the interface come back at
// once instead of staring at the empty spot for the rest of the 10-second window.
TEST_F(ShotFilmingTest, ChaseEndsWhenItsBulletEndsInsideACreature) {
    ActionCamera* ac = Rig();
    Ground();
    Target victim = Creature({0, 1, 120}, 100, 1, {2, 3, 2});
    const float fired = Time::realtimeSinceStartup;
    Ref<Bullet> b = Fire({0, 1.5f, 0}, Vector3::forward(), true, false);
    Frames(1);
    ASSERT_TRUE(ac->cameraTemp) << "the chase took the view";
    EXPECT_FALSE(playerCam->enabled());
    EXPECT_FALSE(InterfaceShown());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
    ASSERT_TRUE(RunUntilGone(b, 3));
    Frames(1);
    EXPECT_FALSE(ac->cameraTemp);
    EXPECT_TRUE(playerCam->enabled());
    EXPECT_TRUE(InterfaceShown());
    EXPECT_FLOAT_EQ(ac->timeScaleGoal(), 1);
    EXPECT_LT(Time::realtimeSinceStartup - fired, 2) << "well inside the window";
    (void)victim;
}

// The skip control in the middle of a kill-shot flight, with an action window and its slow motion running
// from an earlier shot: the kill lands, time runs at 1 with the scene's step, and the view and the
// interface are the player's again.
TEST_F(ShotFilmingTest, SkipMidFlightGivesBackSpeedViewAndInterface) {
    ActionCamera* ac = Rig();
    GameObject::Create("Skip")->AddComponent<KillCamSkipKit>();
    Ref<DamageManagerKit> victim = Creature({0, 1, 150}, 10).manager;
    ac->ActionBullet(5);
    ac->SlowmotionNow(0.1f, 5);
    Ref<Bullet> b = FireTemplate({0, 1, 0}, Vector3::forward());
    Frames(20);
    ASSERT_TRUE(b && b->isBulletCam());
    EXPECT_FALSE(view->activeSelf());
    EXPECT_FALSE(InterfaceShown());
    InputInjector::TouchBegan(3, {640, 360});
    Frames(1);
    InputInjector::TouchEnded(3);
    Frames(1);
    EXPECT_FALSE(b);
    EXPECT_TRUE(!victim || victim->hp <= 0);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_FALSE(ac->cameraTemp);
    EXPECT_TRUE(view->activeSelf());
    EXPECT_TRUE(playerCam->enabled());
    EXPECT_TRUE(InterfaceShown());
    Frames(30);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(InterfaceShown());
}

}  // namespace
