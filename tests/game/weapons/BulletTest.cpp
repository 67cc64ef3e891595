// The bullet: the kill-shot decision at birth, kill shots that reach their target, hit detection by ray
// casts (order, tag filter, the 60 degree rule, the hit-count limit, one hit per collider), the hits of the
// last segment before an impact, and the trajectory prediction that homes on the predicted point.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "game/bulletcam/Environment.h"
#include "game/weapons/BulletMath.h"
#include "game/weapons/BulletTestKit.h"

using namespace ls;
using ls::testing::RangeTest;
using ls::testing::RecordingPreset;

namespace {

class BulletTest : public RangeTest {
protected:
    BulletTest() { AddGameplay(); }
    std::vector<std::string> HitNames() const {
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.name);
        return names;
    }
};

TEST(BulletMath, KillShotSpeedAndLaunchFollowTheFormulas) {
    EXPECT_NEAR(BulletMath::KillShotSpeedFactor(120), 0.042f, 1e-6f);
    EXPECT_NEAR(BulletMath::KillShotSpeedFactor(30), 0.027f, 1e-6f);
    // At 60 frames a second the launch is about 1.03 times the muzzle velocity.
    EXPECT_NEAR(BulletMath::LaunchVelocity({0, 0, 790}, 1.0f / 60, 1).z, 790 * 62.0f / 60, 1e-2f);
    // A prediction step from rest under gravity alone falls half g h squared.
    auto s = BulletMath::Predict({0, 0, 0}, {0, 0, 0}, {0, -10, 0}, {1, 0, 0}, 0.5f);
    EXPECT_NEAR(s.position.y, -1.25f, 1e-6f);
    EXPECT_NEAR(s.velocity.y, -5, 1e-6f);
    EXPECT_NEAR(s.velocity.x, 0.5f, 1e-6f);
}

TEST_F(BulletTest, BirthRayAppliesNonKillsAndNearKillsAtOnceAndFilmsFarKills) {
    struct Case {
        const char* what;
        float dist;
        int hp;
        int hpAfter;
        bool popUp;
        bool killShot;
    };
    for (Case c :
         {Case{"wounding shot", 25, 100, 90, true, false}, Case{"kill at 25", 25, 10, 0, false, false},
          Case{"kill at 120", 120, 10, 10, false, true}}) {
        SCOPED_TRACE(c.what);
        for (GameObject* go : world.RootObjects())
            if (go->name() != "GamePlay") Destroy(go);
        Frames(1);
        game->popUps.clear();
        GameObject* view = PlayerView();
        Target t = Creature({0, 0, c.dist}, c.hp);
        Ref<DamageManagerKit> victim = t.manager;
        Ref<EnemyAI> ai = t.ai;
        Ref<Bullet> b = Fire({0, 0, 0}, Vector3::forward());
        Frames(1);
        ASSERT_TRUE(b);
        if (c.hpAfter > 0)
            EXPECT_EQ(victim->hp, c.hpAfter);
        else
            EXPECT_TRUE(!victim || victim->hp <= 0);  // dead, and gone once its death has run
        EXPECT_EQ(game->popUps.size(), c.popUp ? 1u : 0u);
        EXPECT_EQ(b->isBulletCam(), c.killShot);
        EXPECT_EQ(b->cam->activeSelf(), c.killShot);
        EXPECT_EQ(view->activeSelf(), !c.killShot);
        if (ai) {
            EXPECT_EQ(ai->enabled(), !c.killShot);  // the world stands frozen under the kill-shot camera
        }
        if (c.killShot) {
            EXPECT_NEAR(b->speedFactor(), 0.042f, 1e-5f);
        }
    }
}

// A kill shot far beyond what the rifle's 5-second bullet life allows for its slowed flight, with wind and
// gravity: it still strikes the zone its birth ray found, and the world wakes.
TEST_F(BulletTest, KillShotReachesItsTargetWhateverTheDistanceAndUnfreezesTheWorld) {
    LogCapture log;
    GameObject* envObj = GameObject::Create("Wind");
    auto* env = envObj->AddComponent<Environment>();
    env->WindSpeed = {1.5f, 0, 0};
    AS_SniperKit::Environment = env;
    for (float dist : {120.0f, 300.0f, 400.0f}) {
        SCOPED_TRACE(dist);
        GameObject* view = PlayerView();
        Ref<DamageManagerKit> victim = Creature({0, 0, dist}, 10, 1, {1, 1, 1}).manager;
        Ref<EnemyAI> bystander = Creature({40, 0, 40}, 100).ai;
        Ref<Bullet> b = Fire({0, 0, 0}, Vector3::forward(), /*gravity=*/true);
        Frames(1);
        ASSERT_TRUE(b && b->isBulletCam());
        EXPECT_FALSE(bystander->enabled());
        const float flight = dist / (790 * BulletMath::KillShotSpeedFactor(dist));
        ASSERT_TRUE(RunUntilGone(b, flight + 2)) << "the kill shot never arrived";
        EXPECT_TRUE(!victim || victim->hp <= 0);
        EXPECT_TRUE(bystander->enabled());
        // The camera rides on for two seconds, then the player's view comes back.
        EXPECT_FALSE(view->activeSelf());
        Frames(110);
        EXPECT_TRUE(view->activeSelf());
        Destroy(view);
        Destroy(bystander->gameObject());
        Frames(1);
    }
    AS_SniperKit::Environment = nullptr;
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(BulletTest, KillShotWhoseTargetVanishesInFlightStillWakesTheWorld) {
    GameObject* view = PlayerView();
    Target victim = Creature({0, 0, 120}, 10);
    Ref<EnemyAI> bystander = Creature({40, 0, 40}, 100).ai;
    Ref<Bullet> b = Fire({0, 0, 0}, Vector3::forward());
    Frames(10);
    ASSERT_TRUE(b && b->isBulletCam());
    Destroy(victim.manager->gameObject());
    EXPECT_TRUE(RunUntilGone(b, 1));
    EXPECT_TRUE(bystander->enabled());
    EXPECT_TRUE(view->activeSelf());
}

TEST_F(BulletTest, CastDeliversReceiverAndGroundBehindNearestFirstAndSkipsIgnoredTags) {
    // Aimed from 2 units up at the ground 40 units ahead: the ray passes a target at 20.
    Box("Ground", {0, -0.5f, 0}, {1000, 1, 1000}, "scene");
    Box("Creature zone", {0, 1.5f, 10}, {2, 2, 0.2f}, "Enemy");
    Box("Player", {0, 1.4f, 12}, {2, 2, 0.2f}, "Player");
    Box("Target", {0, 1, 20}, {2, 2, 0.2f});
    Ref<Bullet> b = Fire({0, 2, 0}, Vector3(0, -2, 40).normalized(), false, false);
    Frames(1);
    EXPECT_EQ(HitNames(), (std::vector<std::string>{"Target", "Ground"}));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isDestroyed());
    EXPECT_EQ(b->hitCount(), 2);
}

TEST_F(BulletTest, HitCountLimitSpendsTheBulletAndNoColliderIsHitTwice) {
    struct Case {
        int max;
        std::vector<std::string> expected;
        bool spentAtBirth;
    };
    for (const Case& c :
         {Case{3, {"B1", "B2", "B3"}, true}, Case{10, {"B1", "B2", "B3", "B4", "B5"}, false}}) {
        SCOPED_TRACE(c.max);
        hits.clear();
        std::vector<Ref<GameObject>> boxes;
        for (int i = 1; i <= 5; ++i)
            boxes.emplace_back(Box("B" + std::to_string(i), {0, 0, 10.0f * i}, {2, 2, 0.2f})->gameObject());
        Bullet* raw = Fire({0, 0, 0}, Vector3::forward(), false, false, 50);
        raw->DestroyWhenHit = false;
        raw->HitCountMax = c.max;
        Ref<Bullet> b = raw;
        Frames(1);
        EXPECT_EQ(HitNames(), c.expected);
        EXPECT_EQ(b->isDestroyed(), c.spentAtBirth);
        // Flying on through the boxes crosses them again in later casts and at the impact.
        ASSERT_TRUE(RunUntilGone(b, 4));
        EXPECT_EQ(HitNames(), c.expected);
        for (auto& box : boxes) Destroy(box.get());
        Frames(1);
    }
}

TEST_F(BulletTest, InFlightHitsMoreThanSixtyDegreesOffTheFirstDirectionAreSkipped) {
    struct Case {
        Vector3 teleport;
        bool hit;
    };
    // The cast covers the segment from the start to the teleported position; the receiver sits halfway.
    for (Case c : {Case{{3, 0, 12}, true}, Case{{-12, 0, 3}, false}}) {
        SCOPED_TRACE(c.hit ? "ahead" : "off to the side");
        hits.clear();
        Ref<GameObject> box = Box("Receiver", c.teleport * 0.5f, {1, 1, 1})->gameObject();
        Bullet* raw = Fire({0, 0, 0}, Vector3::forward(), false, false, 1);
        Ref<Bullet> b = raw;
        Frames(1);
        ASSERT_TRUE(hits.empty());
        raw->transform()->setPosition(c.teleport);
        raw->GetComponent<Rigidbody>()->velocity = c.teleport.normalized();
        Frames(1);
        EXPECT_EQ(hits.size(), c.hit ? 1u : 0u);
        Destroy(box.get());
        if (b) Destroy(b->gameObject());
        Frames(1);
    }
}

// The trigger strikes a wall the casts have not reached yet: the wall still gets its hit.
TEST_F(BulletTest, ImpactDeliversTheHitsOfTheLastTravelledSegmentFirst) {
    Ref<Bullet> b = Fire({0, 0, 0}, Vector3::forward(), false, false, 100);
    Frames(1);
    Box("Wall", {0, 0, 12}, {4, 4, 4});
    ASSERT_TRUE(RunUntilGone(b, 1));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].name, "Wall");
    EXPECT_NEAR(hits[0].point.z, 10, 1e-3f);
}

// Under gravity the birth ray misses a receiver below the line of sight; the predicted arc finds it.
TEST_F(BulletTest, PredictionReportsTheReceiverOnTheArcOnceAndHomesOnThePredictedPoint) {
    RecordingPreset* preset = ActionCam();
    Frames(1);
    GameObject* target = Box("Low target", {0, 5, 100.4f}, {4, 2, 2})->gameObject();
    Bullet* raw = Fire({0, 10, 0}, Vector3::forward(), true, false, 100);
    Ref<Bullet> b = raw;
    EXPECT_EQ(preset->shots, 1);
    Frames(1);
    ASSERT_EQ(preset->firstDetected.size(), 1u);
    const Vector3 predicted = preset->firstDetected[0];
    EXPECT_NEAR(predicted.z, 99.4f, 1e-3f);
    // Half g t squared below the muzzle after 0.994 s of flight at 100 units a second.
    EXPECT_NEAR(predicted.y, 10 - 0.5f * 9.81f * 0.994f * 0.994f, 0.02f);
    EXPECT_EQ(b->lockedTarget(), target);
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        const Vector3 toPoint = (predicted - raw->transform()->position()).normalized();
        EXPECT_GT(Vector3::Dot(raw->GetComponent<Rigidbody>()->velocity.normalized(), toPoint), 0.9999f);
    }
    ASSERT_TRUE(RunUntilGone(b, 2));
    EXPECT_EQ(preset->firstDetected.size(), 1u);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].name, "Low target");
}

TEST_F(BulletTest, WithoutPresetTheLockHoldsAndTheBulletStrikesThePredictedPoint) {
    Box("Low target", {0, 5, 100.4f}, {4, 2, 2});
    Ref<Bullet> b = Fire({0, 10, 0}, Vector3::forward(), true, false, 100);
    Frames(1);
    ASSERT_TRUE(b && b->lockedTarget());
    const Vector3 predicted = b->lockedTarget()->transform()->position() + b->lockedOffset();
    ASSERT_TRUE(RunUntilGone(b, 2));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_LT(Vector3::Distance(hits[0].point, predicted), 0.05f);
}

TEST_F(BulletTest, BareBulletWithoutPresetWindOrKillCameraFliesQuietlyAndExpires) {
    LogCapture log;
    GameObject* go = GameObject::Create("Bare");
    Ref<Bullet> b = go->AddComponent<Bullet>();
    Frames(1);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->preset(), nullptr);
    EXPECT_FALSE(b->isBulletCam());
    EXPECT_TRUE(RunUntilGone(b, 3.1f));
    EXPECT_EQ(log.lines().size(), 0u);
}

}  // namespace
