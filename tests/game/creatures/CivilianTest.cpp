// Civilians on their waypoints, the slow-motion hold, the switch to running at the first shot, the patrol
// walkers and the walker generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/creatures/AITestKit.h"
#include "game/creatures/CivilianAI.h"
#include "game/creatures/CivilianControllerKit.h"
#include "game/creatures/GeneratePoints.h"
#include "game/creatures/PatrolBehavior.h"
#include "game/creatures/WalkHandle.h"
#include "game/state/GlobalKit.h"

using namespace ls;
using ls::testing::AITest;

namespace {

// Each test starts on a flat floor baked for navigation and solid for physics, with the gameplay
// singletons already in place. The helpers build a waypoint path and a villager that follows it,
// and the tests then run frames and read the walker's public state.
class CivilianTest : public AITest {
protected:
    CivilianTest() { Floor(); }
    // The time scale is global, so a test that stops early at a failed assertion in slow motion
    // would otherwise hand 0.1 to the next one.
    ~CivilianTest() override { Time::SetTimeScale(1); }
    GameObject* Template(const std::string& kind) {
        std::string err;
        GameObject* t = world.LoadTemplate("templates/" + kind + ".json", err);
        EXPECT_NE(t, nullptr) << err;
        return t;
    }
    // The children are created in the order of the points, so GetChild(0) is the first point. The
    // parent stays at the origin and is not a point itself.
    GameObject* Path(std::initializer_list<Vector3> points) {
        GameObject* path = GameObject::Create("Path");
        for (const Vector3& p : points)
            GameObject::Create("P", path->transform())->transform()->setPosition(p);
        return path;
    }
    CivilianAI* Villager(GameObject* path, bool loop) {
        GameObject* v = Instantiate(Template("Villager"), {0, 0, 0}, Quaternion::identity());
        auto* ai = v->GetComponent<CivilianAI>();
        // Path, loop flag and speed are set before any frame runs, because the AI takes its first
        // waypoint when it starts.
        ai->waypoint = path;
        ai->loop = loop;
        ai->speed = 20;  // 4 units a second
        return ai;
    }
};

TEST_F(CivilianTest, ThreeWaypointsLoopOrEndStill) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "one way");
        CivilianAI* ai = Villager(Path({{10, 0, 0}, {10, 0, 10}, {0, 0, 10}}), loop);
        std::vector<int> visits;
        // The cap is 1800 frames of 0.02 s, or 36 s. The one-way path is 30 units, about 7.5 s at
        // 4 units a second, and the loop needs about 44 units to show its fifth entry, so only a
        // stuck walker runs into the cap.
        for (int f = 0; f < 60 * 30; ++f) {
            Frames(1);
            // Count is noted only when it changes and only while there is a target, so a value
            // from before the start or after the end of the path never enters the list.
            if (ai->target && (visits.empty() || visits.back() != ai->count)) visits.push_back(ai->count);
            // The one-way run ends when the target is gone. The first frames are exempt, so a
            // target not yet taken is not mistaken for a finished path.
            if (visits.size() >= 5 || (!loop && !ai->target && f > 10)) break;
        }
        if (loop) {
            // Count runs from 1, and after the third point it wraps to 1 again.
            EXPECT_EQ(visits, (std::vector<int>{1, 2, 3, 1, 2}));
        } else {
            EXPECT_EQ(visits, (std::vector<int>{1, 2, 3}));
            EXPECT_FALSE(ai->target);
            Frames(5);
            EXPECT_FALSE(ai->animator->GetBool("move"));
            EXPECT_LT(ai->GetComponent<Rigidbody>()->velocity.magnitude(), 0.05f);
            EXPECT_LT(Vector3::Distance(ai->transform()->position(), {0, 0, 10}), 1.5f);
        }
        // The next round's villager starts at the same origin, so the old one is removed first,
        // with a frame for the removal to take effect.
        Destroy(ai->gameObject());
        Frames(1);
    }
}

// A walker drives itself across the ground, not through the air: on a 15-degree slope it keeps to the
// ground going down (driving the whole velocity held it at its height, floating ever higher above the
// falling ground) and going up.
TEST_F(CivilianTest, WalkersKeepToTheGroundOnASlope) {
    // The slope's top face rises along +x: y = x tan 15 + 0.5 / cos 15 = 0.26795 x + 0.51764.
    GameObject* slope = GameObject::Create("Slope");
    slope->setTag("scene");
    slope->transform()->setRotation(Quaternion::Euler(0, 0, 15));
    slope->AddComponent<BoxCollider>()->size = {80, 1, 20};
    // Height of the top face at a given x: ground(6) is about 2.13 and ground(30) about 8.56. Both
    // ends lie on the box, which reaches about 38.6 along x, and well above the flat floor at 0.
    auto ground = [](float x) { return 0.26795f * x + 0.51764f; };
    struct Case {
        const char* name;
        float from, to;
    };
    for (const Case& c : {Case{"down", 30, 6}, Case{"up", 6, 30}}) {
        SCOPED_TRACE(c.name);
        CivilianAI* ai = Villager(Path({{c.to, ground(c.to), 0}}), false);
        // The villager is created at the origin, which is the middle of the slope's box, so it is
        // moved onto the surface before a physics step can push it out.
        ai->transform()->setPosition({c.from, ground(c.from) + 0.05f, 0});
        Frames(1);  // its start takes the first waypoint
        float worst = 0;
        // At 4 units a second the 24 units along x take a little over 6 s, so 8 s leaves room to
        // arrive.
        for (int f = 0; f < 50 * 8 && ai->target; ++f) {
            Frames(1);
            const Vector3 p = ai->transform()->position();
            // The first 2 units are left out of the measurement, as the walker is still settling
            // from its 0.05 drop and setting off.
            if (std::fabs(p.x - c.from) > 2) worst = std::max(worst, std::fabs(p.y - ground(p.x)));
        }
        EXPECT_LT(Vector3::Distance(ai->transform()->position(), {c.to, ground(c.to), 0}), 1.5f)
            << "it reached the far point";
        EXPECT_LT(worst, 0.3f) << "its feet left the ground";
        Destroy(ai->gameObject());
        Frames(1);
    }
}

TEST_F(CivilianTest, SlowMotionHoldsTheHeadingWhilePhysicsStillDrivesItOn) {
    CivilianAI* ai = Villager(Path({{0, 0, 6}, {30, 0, 6}}), true);
    ASSERT_TRUE(RunUntil([&] { return ai->count == 2; }, 3)) << "never reached the first point";
    // The pause is short on purpose: the quarter turn from +z to +x must still be unfinished, or
    // the final check would find nothing left to turn.
    Frames(3);  // turning towards the second
    Time::SetTimeScale(0.1f);
    const Quaternion heading = ai->transform()->rotation();
    const Vector3 at = ai->transform()->position();
    // 120 frames at a tenth of the speed are about 0.24 s of game time, at most around 1 unit of
    // travel. That is enough to pass the 0.2 check and far too little to reach the second point 30
    // units away, so count has to stay at 2.
    Frames(120);
    EXPECT_LT(Quaternion::Angle(ai->transform()->rotation(), heading), 0.01f);
    EXPECT_EQ(ai->count, 2);
    EXPECT_GT(Vector3::Distance(ai->transform()->position(), at), 0.2f);
    Time::SetTimeScale(1);
    Frames(60);
    EXPECT_GT(Quaternion::Angle(ai->transform()->rotation(), heading), 1.0f) << "turns again at full speed";
}

TEST_F(CivilianTest, WalkersBreakIntoARunAtTheFirstShot) {
    GameObject* w = Instantiate(Template("Walker"), {0, 0, 0}, Quaternion::identity());
    auto* patrol = w->GetComponent<PatrolBehavior>();
    patrol->walkPoints = {Path({{0, 0, 40}})->transform()};
    // These frames show that the walking pace holds until the controller's flag is raised. After
    // that, setting the flag alone is enough, with no call to the walker.
    Frames(30);
    EXPECT_FLOAT_EQ(patrol->patrolWalkSpeed, 1.4f);
    game->FirstFire = true;
    Frames(2);
    EXPECT_FLOAT_EQ(patrol->patrolWalkSpeed, 2.0f);
    auto* anim = w->GetComponent<Animator>();
    EXPECT_TRUE(anim->GetBool("IsRun"));
    EXPECT_FLOAT_EQ(anim->speed, 2.0f);
}

// A PatrolBehavior walker arrives within 1 of a point, a WalkHandle walker within 5; each waits 2 to 5 s.
TEST_F(CivilianTest, PatrolWalkersArriveWaitAndWalkOn) {
    // Both walkers share the same two points, start at the origin and move at 5 units a second, so
    // their results differ only by their own arrival rules.
    GameObject* path = Path({{0, 0, 20}, {20, 0, 20}});
    GameObject* a = GameObject::Create("Patroller");
    auto* patrol = a->AddComponent<PatrolBehavior>();
    patrol->walkPoints = {path->transform()->GetChild(0), path->transform()->GetChild(1)};
    patrol->patrolWalkSpeed = 5;
    GameObject* b = GameObject::Create("Handler");
    auto* walk = b->AddComponent<WalkHandle>();
    walk->patrolPoints = patrol->walkPoints;
    walk->patrolWalkSpeed = 5;
    // A value of -1 means not seen yet, which works because game time is not negative.
    struct Arrival {
        float time = -1, gap = 0, left = -1;
    };
    Arrival pa, wa;
    // 720 frames are 14.4 s: 4 s to walk the first 20 units and at most 5 s of waiting, so both
    // walkers have left the first point well before the end.
    for (int f = 0; f < 60 * 12; ++f) {
        Frames(1);
        auto track = [](Arrival& r, bool waiting, float gap, int index) {
            // Only the first wait at point 0 is recorded, so the later wait at the second point
            // cannot overwrite it.
            if (waiting && r.time < 0 && index == 0) {
                r.time = Time::time;
                r.gap = gap;
            }
            if (!waiting && r.time >= 0 && r.left < 0) r.left = Time::time;
        };
        track(pa, patrol->patrolBehaviorState == PatrolBehaviorState::WaitingForNextMove,
              Vector3::Distance(a->transform()->position(), {0, 0, 20}), patrol->patrolPointIndex);
        track(wa, walk->patrolBehaviorState == PatrolBehaviorState::WaitingForNextMove,
              Vector3::Distance(b->transform()->position(), {0, 0, 20}), walk->patrolPointIndex);
    }
    EXPECT_LT(pa.gap, 1.0f);
    // A step is 5 * 0.02 = 0.1 units, so a walker stopping at the 5-unit radius ends just inside
    // it. The lower bound proves that it did not walk on to the point.
    EXPECT_GT(wa.gap, 4.0f);
    EXPECT_LT(wa.gap, 5.0f);
    for (const Arrival* r : {&pa, &wa}) {
        ASSERT_GE(r->left, 0);
        // Arrival and departure are sampled once a frame, so the measured wait can be off by a
        // 0.02 s frame, which the 0.03 covers.
        EXPECT_GE(r->left - r->time, 2.0f - 0.03f);
        EXPECT_LE(r->left - r->time, 5.0f + 0.03f);
    }
}

TEST_F(CivilianTest, GeneratorKeepsOneAliveAndStopsAfterThree) {
    GameObject* g = GameObject::Create("Generator");
    auto* gen = g->AddComponent<GeneratePoints>();
    gen->objId = "village";
    gen->generateObjects = {Template("Walker")};
    GeneratePoints::ObjectRoot record;
    GameObject* spot = GameObject::Create("Spot");
    record.generatePoint = spot->transform();
    // One route with a single point, given as the path's child because the path object itself sits
    // at the origin.
    record.walkPoints = {GeneratePoints::WalkPoints{{Path({{0, 0, 30}})->transform()->GetChild(0)}}};
    gen->objectRoot = {record};
    auto walkers = [&] {
        int n = 0;
        // Walkers are counted by exact name among the root objects, so one that was renamed or
        // parented elsewhere would be missed.
        for (GameObject* go : world.RootObjects()) n += go->name() == "Walker";
        return n;
    };
    // 4.8 s without a notice must still leave just one walker: time alone does not make another.
    Frames(60 * 4);
    EXPECT_EQ(walkers(), 1);
    // No walker is really destroyed here, only reported, so the count grows with the notices: 2,
    // then 3, and still 3 after the third because the limit is reached.
    for (int made = 2; made <= 4; ++made) {
        gen->ObjDestroyed("elsewhere");  // another generator's notice changes nothing
        gen->ObjDestroyed("village");
        Frames(75);
        EXPECT_EQ(walkers(), std::min(made, 3)) << "after notice " << made - 1;
    }
    EXPECT_EQ(gen->totalObjs2Gen, 3);
}

TEST_F(CivilianTest, AMineBlastOfAnEarlierPlayDoesNotStopThisPlaysWalkers) {
    // The flag is static and outlives a scene. It is set after the fixture has made its own
    // controller, so only the second controller added below can clear it, and it must do so on
    // being added, as no frame runs.
    GlobalKit::isGameOver = true;
    GameObject::Create("Next play")->AddComponent<GamePlayScene>();
    EXPECT_FALSE(GlobalKit::isGameOver);
}

}  // namespace
