// The homing bullet at rifle speed: it strikes the point it predicted instead of circling it, the
// prediction finds faces that lie exactly on one of its steps, and an impact delivers nothing past the
// collider that stops the bullet.
#include <gtest/gtest.h>

#include "game/weapons/BulletTestKit.h"

using namespace ls;
using ls::testing::RangeTest;

namespace {

constexpr float kG = 9.81f;

// Height of a level shot from y0 after `z` units at `speed`: half g t squared below the muzzle.
float ArcY(float y0, float z, float speed) {
    const float t = z / speed;
    return y0 - 0.5f * kG * t * t;
}

class BulletHomingTest : public RangeTest {
protected:
    BulletHomingTest() { AddGameplay(); }
    void Clear() {
        for (GameObject* go : world.RootObjects())
            if (go->name() != "GamePlay") Destroy(go);
        Frames(1);
        hits.clear();
    }
};

// A plate 0.2 thick on the arc, placed below the line of sight where the drop allows it (at 25 units the
// birth cast strikes it directly). Locked, the bullet must hit it once, near the arc, and end there.
TEST_F(BulletHomingTest, LockedBulletStrikesAThinTargetOnItsArc) {
    struct Case {
        float dist;
        float height;  // of the plate, whose top edge sits 0.1 above the arc
    };
    for (Case c : {Case{25, 0.2f}, Case{150, 0.2f}, Case{600, 1.0f}}) {
        SCOPED_TRACE(c.dist);
        Clear();
        const float arc = ArcY(10, c.dist, 790);
        Box("Plate", {0, arc + 0.1f - c.height / 2, c.dist + 0.1f}, {4, c.height, 0.2f});
        Ref<Bullet> b = Fire({0, 10, 0}, Vector3::forward(), /*gravity=*/true, /*killCam=*/false);
        RunUntilGone(b, c.dist / 790 + 0.2f);
        EXPECT_TRUE(!b || b->isDestroyed()) << "still flying after its flight time";
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(hits[0].point.z, c.dist, 0.01f);
        EXPECT_NEAR(hits[0].point.y, arc, 0.05f);
    }
}

// A creature zone within the birth ray's reach is skipped by the casts ("Enemy"), so the bullet that homes
// on it must end at the point by itself: before, a wounding shot at 25 units paced inside the creature for
// its whole life. Past the reach the flight's own cast at the point wounds it, once.
TEST_F(BulletHomingTest, BulletHomingOnACreatureZoneEndsAtThePointWithTheBirthDamageOnly) {
    struct Case {
        float dist;
        int hpAfter;  // 90: wounded once, by the birth ray within 400 units and by the flight beyond
    };
    for (Case c : {Case{25, 90}, Case{150, 90}, Case{600, 90}}) {
        SCOPED_TRACE(c.dist);
        Clear();
        const float arc = ArcY(10, c.dist, 790);
        // On the line of sight and on the arc: the birth ray and the prediction both find it.
        Target t = Creature({0, (10 + arc) / 2, c.dist}, 100, 1, {2, 10 - arc + 1.5f, 2});
        Ref<Bullet> b = Fire({0, 10, 0}, Vector3::forward(), /*gravity=*/true);
        Frames(1);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->lockedTarget(), t.zone->gameObject());
        EXPECT_TRUE(RunUntilGone(b, c.dist / 790 + 0.2f)) << "the bullet paced around its point";
        EXPECT_EQ(t.manager->hp, c.hpAfter);
    }
}

// Faces exactly on a whole-unit step of the predicted path (offset 0) as well as between steps. A level
// shot advances exactly one unit along z per step, so a face at a whole z lies on a step. Targets are
// tagged "Enemy" so the birth cast passes them and the prediction alone finds them.
TEST_F(BulletHomingTest, PredictionLocksOnFacesOnAndBetweenItsStepsAtTheArcPoint) {
    for (float speed : {100.0f, 790.0f})
        for (float dist : {25.0f, 150.0f, 600.0f})
            for (float offset : {0.0f, 0.25f, 0.5f, 0.999f}) {
                SCOPED_TRACE(::testing::Message() << speed << " u/s, face at " << dist + offset);
                Clear();
                const float z = dist + offset;
                const float arc = ArcY(10, z, speed);
                GameObject* target = Box("Target", {0, arc, z + 1}, {4, 4, 2}, "Enemy")->gameObject();
                Ref<Bullet> b =
                    Fire({0, 10, 0}, Vector3::forward(), /*gravity=*/true, /*killCam=*/false, speed);
                Frames(1);
                ASSERT_TRUE(b);
                ASSERT_EQ(b->lockedTarget(), target) << "never locked";
                const Vector3 point = target->transform()->position() + b->lockedOffset();
                EXPECT_NEAR(point.z, z, 0.02f);
                EXPECT_NEAR(point.y, arc, 0.005f);
                EXPECT_NEAR(point.x, 0, 1e-4f);
            }
}

// Shots up, down and to the side: the predicted point is where the parabola p0 + v t + g t^2 / 2 crosses
// the target's face (z = const, crossed at t = dz / v.z), as the one-unit steps would find it.
TEST_F(BulletHomingTest, PredictedPointOfTiltedShotsLiesOnTheParabola) {
    struct Case {
        float pitch, yaw, speed, faceZ;
    };
    for (Case c : {Case{-10, 0, 790, 600}, Case{-10, 15, 790, 300}, Case{3, -20, 790, 150},
                   Case{-20, 5, 100, 90}, Case{2, 10, 100, 40}}) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw << " at " << c.speed);
        Clear();
        const Vector3 p0{0, 10, 0};
        const Vector3 dir = Quaternion::Euler(c.pitch, c.yaw, 0) * Vector3::forward();
        const Vector3 v = dir * c.speed;
        const float t = (c.faceZ - p0.z) / v.z;
        const Vector3 expected = p0 + v * t + Vector3(0, -0.5f * kG * t * t, 0);
        GameObject* target =
            Box("Target", {expected.x, expected.y, c.faceZ + 1}, {6, 6, 2}, "Enemy")->gameObject();
        Ref<Bullet> b = Fire(p0, dir, /*gravity=*/true, /*killCam=*/false, c.speed);
        Frames(1);
        ASSERT_TRUE(b);
        ASSERT_EQ(b->lockedTarget(), target) << "never locked";
        const Vector3 point = target->transform()->position() + b->lockedOffset();
        EXPECT_NEAR(point.x, expected.x, 0.01f);
        EXPECT_NEAR(point.y, expected.y, 0.01f);
        EXPECT_NEAR(point.z, expected.z, 0.01f);
    }
}

// The trigger stops the bullet inside a thick wall: the last segment's cast delivers the wall, and not
// the receiver two units behind it that the bullet never reaches.
TEST_F(BulletHomingTest, ImpactDeliversNothingPastTheStruckCollider) {
    Ref<Bullet> b = Fire({0, 0, 0}, Vector3::forward(), false, false, 790);
    Frames(1);
    Box("Wall", {0, 0, 50}, {4, 4, 20});
    Box("Behind", {0, 0, 62.5f}, {4, 4, 1});
    ASSERT_TRUE(RunUntilGone(b, 1));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].name, "Wall");
    EXPECT_NEAR(hits[0].point.z, 40, 1e-3f);
}

TEST_F(BulletHomingTest, ReceiverWithoutParentIsItsOwnRoot) {
    BulletHiter* alone = Box("Alone", {0, 0, 10}, {1, 1, 1});
    GameObject* parent = GameObject::Create("Creature");
    GameObject* child = GameObject::Create("Zone", parent->transform());
    auto* zone = child->AddComponent<BulletHiter>();
    EXPECT_EQ(alone->Root(), alone->gameObject());
    EXPECT_EQ(zone->Root(), parent);
    EXPECT_EQ(zone->RootObject.get(), parent);
}

}  // namespace
