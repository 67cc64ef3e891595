/*
 * Runs navigation end to end: a test bakes floor geometry or loads a scene document, spawns
 * agents, gives them destinations, steps frames, then checks positions, paths and logged errors.
 * The fixture supplies a fresh world per test, and its helpers spawn an agent, step until a
 * condition holds and decide whether an agent has arrived. Agent sizes are set before the first
 * frame runs, so the crowd first sees an agent with its final size. Where looped cases spawn
 * agents, they share one world, so a case destroys its agents and runs a frame before the next
 * begins. Time-based limits count 60 frames as one second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"

using namespace ls;

namespace {

// Leaves height out, because an agent may stand up to 0.25 off the floor's height in these tests,
// which would blur tight limits such as 0.1.
float Flat(const Vector3& a, const Vector3& b) {
    return Vector2::Distance({a.x, a.z}, {b.x, b.z});
}

// A 30 x 30 floor at height 0, optionally with a wall across x = 0 from z = -8 to 8, and a closed pen
// (walls all round, 4 x 4 inside) centred on (8, 0, 8).
NavMeshSource Arena(bool wall, bool pen = false) {
    NavMeshSource s;
    s.AddQuad(-15, -15, 15, 15, 0);
    // Boxes are given as centre and full size, so this one covers x from -0.5 to 0.5, y from 0 to
    // 2 and z from -8 to 8. The floor reaches z = 15 on both sides, which leaves a way round
    // either end.
    if (wall) s.AddBox({0, 1, 0}, {1, 2, 16});
    if (pen) {
        // The outer faces lie 2.5 from the centre on both axes: 10.25 + 0.25 = 10.5 = 8 + 2.5. The
        // two long walls span the full 5 units and so close the corners that the 4 unit side walls
        // leave open.
        s.AddBox({8, 1, 10.25f}, {5, 2, 0.5f});
        s.AddBox({8, 1, 5.75f}, {5, 2, 0.5f});
        s.AddBox({5.75f, 1, 8}, {0.5f, 2, 4});
        s.AddBox({10.25f, 1, 8}, {0.5f, 2, 4});
    }
    return s;
}

class NavTest : public ::testing::Test {
protected:
    NavigationWorld& nav() { return *world.GetSubsystem<NavigationWorld>(); }

    // The position is set before the component is added, so the agent comes into being at its
    // starting place. The returned pointer is valid until the test destroys the game object.
    NavMeshAgent* Agent(const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }

    // Steps frames until `done` holds (checked after each frame) or `maxFrames` pass; returns frames run.
    int RunUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& each = {}) {
        // Counting from 1 makes the result the number of frames run. A condition first met on the
        // last frame also returns maxFrames, so callers that assert a result below maxFrames treat
        // that as a timeout.
        for (int i = 1; i <= maxFrames; ++i) {
            world.Frame();
            // Runs before the check, so the frame that ends the loop is measured too.
            if (each) each();
            if (done()) return i;
        }
        return maxFrames;
    }
    // Low speed alone would also fit an agent that has not set off yet, and a short remaining
    // distance alone would fit one still sliding. Both are needed, together with a finished path
    // request. The distance is the agent's own, measured to the point it can reach rather than to
    // the one asked for.
    static bool Settled(NavMeshAgent* a) {
        return !a->pathPending() && a->velocity().magnitude() < 0.01f &&
               a->remainingDistance() <= a->stoppingDistance + 0.05f;
    }

    World world;
};

TEST_F(NavTest, WalksAroundAWallAndStopsAtTheStoppingDistance) {
    ASSERT_TRUE(nav().Bake(Arena(true), {}));
    struct Case {
        float stoppingDistance;
        bool autoBraking;
        // The 1.4 leaves room for the slide: braking from 3.5 at 8 per second squared takes 3.5^2
        // / 16 = 0.77, so about 2.5 - 0.77 = 1.73 should remain.
        float minLeft, maxLeft;  // final distance to the destination
    } cases[] = {
        {0, true, 0, 0.05f},
        {2.5f, true, 2.2f, 2.5f},
        // Without braking the agent reaches the stopping distance at full speed and slides on.
        {2.5f, false, 1.4f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stoppingDistance " << c.stoppingDistance << " autoBraking " << c.autoBraking);
        NavMeshAgent* a = Agent("walker", {-6, 0, 0});
        a->stoppingDistance = c.stoppingDistance;
        a->autoBraking = c.autoBraking;
        const Vector3 goal{6, 0, 0};
        ASSERT_TRUE(a->SetDestination(goal));
        // The request is still open until a frame has run, and the infinite distance keeps Settled
        // false in the meantime.
        EXPECT_TRUE(a->pathPending());
        EXPECT_TRUE(std::isinf(a->remainingDistance()));

        float travelled = 0, worstInside = 0;
        Vector3 last = a->transform()->position();
        const int frames = RunUntil([&] { return Settled(a); }, 900,
                                    [&] {
                                        const Vector3 p = a->transform()->position();
                                        travelled += Vector3::Distance(p, last);
                                        last = p;
                                        // The agent's disc never enters the wall (half thickness 0.5, ends at
                                        // |z| = 8).
                                        const float dx = std::fabs(p.x) - 0.5f, dz = std::fabs(p.z) - 8.0f;
                                        const float outside =
                                            std::hypot(std::max(dx, 0.0f), std::max(dz, 0.0f));
                                        // With the centre inside the wall, the clamped distance
                                        // would be 0 however deep it is, so a huge value marks the
                                        // case instead.
                                        if (dx < 0 && dz < 0)
                                            worstInside = 1e9f;
                                        else
                                            worstInside = std::max(worstInside, a->radius - outside);
                                    });
        ASSERT_LT(frames, 900) << "did not settle; at " << last.x << ", " << last.z;
        EXPECT_LE(worstInside, 0.05f);
        // The straight line is 12 long. Round a wall end it is about 2 * 9.7 + 1 = 20.4, and
        // stopping 2.5 short still leaves 17.9, so 16 separates the two routes in all three cases.
        EXPECT_GT(travelled, 12 + 4.0f) << "went through, not around";
        const float left = Flat(a->transform()->position(), goal);
        EXPECT_GE(left, c.minLeft);
        EXPECT_LE(left, c.maxLeft);
        // Path length and straight distance can be compared here because the agent is past the
        // wall by now and its last leg is straight.
        EXPECT_NEAR(a->remainingDistance(), left, 0.05f);
        EXPECT_TRUE(a->hasPath());
        EXPECT_NEAR(a->transform()->position().y, 0, 0.25f);
        Destroy(a->gameObject());
        world.Frame();
    }
}

TEST_F(NavTest, DestinationOffTheMeshLeadsToTheNearestReachablePoint) {
    ASSERT_TRUE(nav().Bake(Arena(false, true), {}));
    struct Case {
        const char* what;
        Vector3 destination;
        Vector3 expected;
        float tolerance;
    } cases[] = {
        {"above the floor", {-4, 9, -5}, {-4, 0, -5}, 0.1f},
        // The floor's edge is worn back by the agent radius (0.5, two cells of 0.3).
        {"beyond the edge", {40, 0, -3}, {14.4f, 0, -3}, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* a = Agent("walker", {-4, 0, -12});
        ASSERT_TRUE(a->SetDestination(c.destination));
        // Settling at all shows that the remaining distance runs to the reachable point: the agent
        // sent to x = 40 stops about 25 units short of it.
        ASSERT_LT(RunUntil([&] { return Settled(a); }, 1200), 1200);
        const Vector3 p = a->transform()->position();
        EXPECT_LE(Flat(p, c.expected), c.tolerance) << "ended at " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_NEAR(p.y, 0, 0.25f);
        Destroy(a->gameObject());
        world.Frame();
    }

    // Inside the closed pen (4 x 4 inside walls 0.5 thick): the agent ends against the outside of a wall,
    // as near the centre as the walls and its radius allow.
    NavMeshAgent* a = Agent("walker", {-4, 0, -12});
    const Vector3 centre{8, 0, 8};
    ASSERT_TRUE(a->SetDestination(centre));
    ASSERT_LT(RunUntil([&] { return Settled(a); }, 1200), 1200);
    const Vector3 p = a->transform()->position();
    // The larger axis offset tells how far a point lies outside a square. The walls end 2.5 from
    // the centre and the disc must stay beyond them, so a radius of 0.5 gives 2.95 after the
    // tolerance.
    EXPECT_GE(std::max(std::fabs(p.x - centre.x), std::fabs(p.z - centre.z)), 2.5f + a->radius - 0.05f);
    // Rules out stopping at a corner of the pen. Opposite a side the agent stands about 2.5 + 0.6
    // = 3.1 away, at a corner it would be about 3.1 * 1.41 = 4.4.
    EXPECT_LE(Flat(p, centre), 3.6f);
}

TEST_F(NavTest, CrossingAgentsKeepApart) {
    ASSERT_TRUE(nav().Bake(Arena(false), {}));
    struct Case {
        const char* what;
        Vector3 startA, goalA, startB, goalB;
        float radiusB;
    } cases[] = {
        {"head on", {-6, 0, 0}, {6, 0, 0}, {6, 0, 0}, {-6, 0, 0}, 0.5f},
        {"across", {-6, 0, 0}, {6, 0, 0}, {0, 0, -6}, {0, 0, 6}, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* a = Agent("a", c.startA);
        NavMeshAgent* b = Agent("b", c.startB);
        b->radius = c.radiusB;
        ASSERT_TRUE(a->SetDestination(c.goalA));
        ASSERT_TRUE(b->SetDestination(c.goalB));
        float closest = 1e9f;
        // The gap is sampled after every frame, since the agents are far apart again by the time
        // both have settled.
        const int frames = RunUntil(
            [&] { return Settled(a) && Settled(b); }, 1200,
            [&] {
                closest = std::min(closest, Flat(a->transform()->position(), b->transform()->position()));
            });
        ASSERT_LT(frames, 1200);
        EXPECT_GE(closest, (a->radius + c.radiusB) - 0.05f);
        EXPECT_LT(Flat(a->transform()->position(), c.goalA), 0.1f);
        EXPECT_LT(Flat(b->transform()->position(), c.goalB), 0.1f);
        Destroy(a->gameObject());
        Destroy(b->gameObject());
        world.Frame();
    }
}

TEST_F(NavTest, HeldAgentsDoNotMove) {
    ASSERT_TRUE(nav().Bake(Arena(false), {}));
    struct Case {
        const char* what;
        std::function<void(NavMeshAgent*)> hold, release;
        float slide;     // how far it may brake on after being held
        // Cases with false lose the path while held and need a new destination after release.
        bool keepsPath;  // walks on when released, without a new destination
    } cases[] = {
        {"disabled", [](NavMeshAgent* a) { a->setEnabled(false); },
         [](NavMeshAgent* a) { a->setEnabled(true); }, 0, false},
        {"deactivated", [](NavMeshAgent* a) { a->gameObject()->SetActive(false); },
         [](NavMeshAgent* a) { a->gameObject()->SetActive(true); }, 0, false},
        {"time scale 0", [](NavMeshAgent*) { Time::SetTimeScale(0); },
         [](NavMeshAgent*) { Time::SetTimeScale(1); }, 0, true},
        // Braking from 3.5 at 8 per second squared covers 3.5^2 / 16.
        {"stopped", [](NavMeshAgent* a) { a->isStopped = true; },
         [](NavMeshAgent* a) { a->isStopped = false; }, 0.8f, true},
    };
    const Vector3 goal{10, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* a = Agent("walker", {-10, 0, 0});
        ASSERT_TRUE(a->SetDestination(goal));
        // One second of walking, enough to reach full speed, so the hold acts on a moving agent.
        world.RunFrames(60);
        const Vector3 before = a->transform()->position();
        ASSERT_GT(before.x, -9.0f);
        c.hold(a);
        // Braking from 3.5 at 8 per second squared takes 0.44 seconds, which fits into these 30
        // frames. From here on the position must stay exactly the same.
        world.RunFrames(30);
        const Vector3 held = a->transform()->position();
        // Checks between hold and release are of the EXPECT kind, which do not leave the test on
        // failure. Release therefore still runs and puts the time scale, which is static state,
        // back to 1.
        EXPECT_LE(Vector3::Distance(held, before), c.slide);
        world.RunFrames(90);
        EXPECT_EQ(a->transform()->position(), held);
        c.release(a);
        EXPECT_EQ(a->hasPath(), c.keepsPath);
        if (!c.keepsPath) {
            // An agent that has lost its path reports its own position as its destination.
            EXPECT_EQ(a->destination(), a->transform()->position());
            ASSERT_TRUE(a->SetDestination(goal));
        }
        ASSERT_LT(RunUntil([&] { return Settled(a); }, 900), 900);
        EXPECT_LT(Flat(a->transform()->position(), goal), 0.1f);
        Destroy(a->gameObject());
        world.Frame();
    }
}

TEST_F(NavTest, TurnsTowardItsMovementAtItsAngularSpeed) {
    ASSERT_TRUE(nav().Bake(Arena(false), {}));
    NavMeshAgent* a = Agent("walker", {0, 0, 0});
    ASSERT_TRUE(a->SetDestination({0, 0, -10}));  // straight behind it
    world.RunFrames(30);
    const float turned = Vector3::Angle(Vector3::forward(), a->transform()->forward());
    EXPECT_GT(turned, 30.0f);
    // Thirty frames are half a second, so 120 degrees per second allows 60 degrees, plus half a
    // degree of tolerance. The angle has no sign, so turning either way round counts.
    EXPECT_LE(turned, 120.0f * 0.5f + 0.5f);
    world.RunFrames(150);
    // The half turn needs 1.5 seconds and 3 have passed. A z below -0.99 means facing within about
    // 8 degrees of straight back.
    EXPECT_LT(a->transform()->forward().z, -0.99f);
}

TEST_F(NavTest, FollowsObjectsMovedByGameCode) {
    ASSERT_TRUE(nav().Bake(Arena(false), {}));
    const Vector3 goal{10, 0, 10};
    struct Case {
        const char* what;
        std::function<void(NavMeshAgent*, const Vector3&)> move;
        bool keepsPath;
    } cases[] = {
        {"transform moved far", [](NavMeshAgent* a, const Vector3& p) { a->transform()->setPosition(p); },
         true},
        {"transform nudged",
         [](NavMeshAgent* a, const Vector3&) {
             // The nudge of 0.5 is larger than the 0.2 allowed below, so an agent pulled back to
             // its old place would fail the check.
             a->transform()->setPosition(a->transform()->position() + Vector3(0, 0, 0.5f));
         },
         true},
        {"warped", [](NavMeshAgent* a, const Vector3& p) { EXPECT_TRUE(a->Warp(p)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* a = Agent("walker", {-10, 0, -10});
        ASSERT_TRUE(a->SetDestination(goal));
        world.RunFrames(30);
        const Vector3 jump{-10, 0.5f, 8};
        c.move(a, jump);
        // Read back after the move rather than taken from jump, because the nudge ignores that
        // point and a warp may settle the height itself. One frame of walking at 3.5 adds only
        // about 0.06.
        const Vector3 moved = a->transform()->position();
        world.Frame();
        // It carries on from where it was put, not from where it was.
        EXPECT_LT(Flat(a->transform()->position(), moved), 0.2f);
        EXPECT_EQ(a->hasPath(), c.keepsPath);
        if (!c.keepsPath) {
            ASSERT_TRUE(a->SetDestination(goal));
        }
        ASSERT_LT(RunUntil([&] { return Settled(a); }, 900), 900);
        EXPECT_LT(Flat(a->transform()->position(), goal), 0.1f);
        Destroy(a->gameObject());
        world.Frame();
    }
}

TEST_F(NavTest, CrowdIsSizedForTheSceneAndItsLargestAgent) {
    // The scene asks for room for 100 agents up to radius 1.5: 80 creatures spawned at once, then a
    // larger one, keep the crowd it was made with.
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({
        "settings": {"crowd": {"maxAgents": 100, "maxAgentRadius": 1.5}},
        "objects": [{"name": "Ground", "position": [-40, 0, -40], "components": [
            {"type": "TerrainCollider", "width": 80, "length": 80, "resolution": 3, "navigationStatic": true}]}]})"),
                                        "wave.json", err))
        << err;
    ASSERT_NE(nav().crowd(), nullptr);
    // Taken after loading, so later comparisons count only rebuilds caused by the agents.
    const int builds = nav().crowdBuilds();
    EXPECT_EQ(nav().crowdCapacity(), 100);
    EXPECT_FLOAT_EQ(nav().crowdAgentRadius(), 1.5f);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 80; ++i) {
        // Rows of 18 at a spacing of 4: agent 20 has column 2 and row 1, which puts it at x = -28,
        // z = -26. Discs of radius 1 therefore start without touching.
        NavMeshAgent* a = Agent("Trex", {-36.0f + 4.0f * static_cast<float>(i % 18), 0,
                                         -30.0f + 4.0f * static_cast<float>(i / 18)});
        a->radius = 1.0f;
        agents.push_back(a);
    }
    // Exactly the radius the scene announced, and the 81st of 100 agents, so neither limit is
    // passed.
    Agent("Big", {30, 0, 30})->radius = 1.5f;
    world.Frame();
    EXPECT_EQ(nav().crowdBuilds(), builds) << "not rebuilt";
    for (NavMeshAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh());

    // Larger than the scene said: the crowd is made again once, for it, and everyone walks on.
    NavMeshAgent* giant = Agent("Giant", {30, 0, -30});
    giant->radius = 2.5f;
    world.Frame();
    EXPECT_FLOAT_EQ(nav().crowdAgentRadius(), 2.5f);
    EXPECT_EQ(nav().crowdBuilds(), builds + 1);
    EXPECT_TRUE(giant->isOnNavMesh());
    for (NavMeshAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(agents[0]->SetDestination({0, 0, 30}));
    world.RunFrames(30);
    // Movement after the rebuild shows that agents added earlier were carried over into the new
    // crowd and still take destinations.
    EXPECT_GT(agents[0]->velocity().magnitude(), 1.0f);

    LogCapture capture;
    std::string err2;
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({"settings": {"crowd": {"maxAgents": 0, "size": 3}},
        "objects": []})"),
                                        "bad.json", err2))
        << err2;
    // One error for the count of 0 and one for the unknown key. The scene still loads, so bad
    // crowd settings are reported without failing the load.
    EXPECT_EQ(capture.ErrorCount(), 2);
    EXPECT_EQ(capture.Count("crowd.maxAgents"), 1);
    EXPECT_EQ(capture.Count("crowd.size: unknown setting"), 1);
}

TEST_F(NavTest, CrowdGrowsPastItsFirstSize) {
    NavMeshSource big;
    big.AddQuad(-40, -40, 40, 40, 0);
    ASSERT_TRUE(nav().Bake(big, {}));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        // Rows of 25 at a spacing of 3, six rows in total. All goals lie 20 further along z, so
        // the whole block walks the same way.
        const float x = -36.0f + 3.0f * static_cast<float>(i % 25),
                    z = -30.0f + 3.0f * static_cast<float>(i / 25);
        agents.push_back(Agent("a", {x, 0, z}));
        ASSERT_TRUE(agents.back()->SetDestination({x, 0, z + 20}));
    }
    ASSERT_EQ(nav().agentCount(), 150);
    world.RunFrames(120);
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh());
        // The destination is the start plus 20, so this is the distance walked along z. An agent
        // from -30 to -10 that has reached -25 gives -25 + 10 + 20 = 5. Two free seconds would
        // allow about 6.2, and 4 leaves room for jostling.
        EXPECT_GT(a->transform()->position().z - a->destination().z + 20, 4.0f);
    }
}

TEST_F(NavTest, PathQueries) {
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10));  // no mesh yet
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
    ASSERT_TRUE(nav().Bake(Arena(true, true), {}));

    struct Sample {
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 at;
    } samples[] = {
        {{3, 1.5f, 4}, 2, true, {3, 0, 4}},
        {{3, 1.5f, 4}, 1, false, {}},
        {{20, 0, 4}, 10, true, {14.4f, 0, 4}},
        {{0, 0, 0}, 0.3f, false, {}},  // inside the wall
        {{0, 0, 0}, -1, false, {}},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message()
                     << s.point.x << ", " << s.point.y << ", " << s.point.z << " within " << s.maxDistance);
        EXPECT_EQ(NavMesh::SamplePosition(s.point, hit, s.maxDistance), s.found);
        // The same hit object serves all samples, so a failed query has to clear the flag that an
        // earlier success left set.
        EXPECT_EQ(hit.hit, s.found);
        if (s.found) {
            EXPECT_LT(Flat(hit.position, s.at), 0.35f);
            EXPECT_NEAR(hit.position.y, s.at.y, 0.25f);
            // The reported distance includes height, unlike the flat comparison above.
            EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, s.point), 1e-4f);
        }
    }

    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);  // round an end of the wall
    EXPECT_LT(Flat(path.corners.front(), {-6, 0, 0}), 0.05f);
    EXPECT_LT(Flat(path.corners.back(), {6, 0, 0}), 0.05f);
    // A corner must lie beyond the wall's end or to one side of it, so that no turning point falls
    // inside the wall.
    for (const Vector3& p : path.corners) EXPECT_TRUE(std::fabs(p.z) > 8 || std::fabs(p.x) > 0.5f);

    // The call still returns true when the goal cannot be reached. The status carries the
    // difference, and the path ends outside the pen.
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {8, 0, 8}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_GT(Flat(path.corners.back(), {8, 0, 8}), 2.5f);
}

TEST_F(NavTest, BadSettingsAndGeometryDoNotBreakTheBake) {
    struct Case {
        const char* settings;
        // Counts one error per bad key, and a bake that still succeeds shows that a rejected value
        // does not reach it. A radius of 0 is accepted as it is, while -1 is reported.
        int errors;
        bool walkable;
    } cases[] = {
        {R"({"agentRadius": 0})", 0, true},
        {R"({"agentRadius": -1})", 1, true},
        {R"({"agentHeight": 0, "agentClimb": -2})", 2, true},
        {R"({"cellSize": -0.3, "cellHeight": 0})", 2, true},
        {R"({"agentSlope": 120})", 1, true},
        {R"({"agentRadius": "wide", "unknown": 1})", 2, true},
        {R"({"tileSize": 3})", 1, true},
        {R"([1, 2])", 1, true},
        // Slopes of 0 degrees leave nothing walkable.
        {R"({"agentSlope": 0})", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        LogCapture log;
        const NavMeshBuildSettings s = NavMeshBuildSettings::FromJson(Json::parse(c.settings));
        EXPECT_EQ(nav().Bake(Arena(true), s), c.walkable);
        EXPECT_EQ(log.ErrorCount(), c.errors);
        for (const auto& line : log.lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
        // The last case follows successful bakes, so it also shows that a failed bake drops the
        // mesh that was there before.
        EXPECT_EQ(nav().hasMesh(), c.walkable);
    }

    // Broken triangles are skipped; the good ones still bake.
    NavMeshSource broken = Arena(false);
    broken.indices.insert(broken.indices.end(), {0, 1, 99, -1, 0, 1, 0, 0, 1});  // out of range, degenerate
    // The vertex has to be added before its index is worked out from the size in the next line.
    // The trailing 2 there leaves an incomplete triangle at the end of the list.
    broken.vertices.push_back({NAN, 0, 0});
    broken.indices.insert(broken.indices.end(), {0, 1, static_cast<int>(broken.vertices.size()) - 1, 2});
    ASSERT_TRUE(nav().Bake(broken, {}));
    // The two triangles of the floor quad are what remains.
    EXPECT_EQ(nav().lastBake().triangles, 2);

    // Only walls: nothing walkable, no mesh, and agents stay put without complaint.
    NavMeshSource walls;
    // An upright triangle in the plane z = 0, too steep to stand on.
    walls.vertices = {{0, 0, 0}, {0, 3, 0}, {5, 0, 0}};
    walls.indices = {0, 1, 2};
    LogCapture log;
    for (const NavMeshSource& src : {walls, NavMeshSource{}}) {
        EXPECT_FALSE(nav().Bake(src, {}));
        NavMeshAgent* a = Agent("walker", {1, 0, 1});
        EXPECT_FALSE(a->SetDestination({5, 0, 5}));
        world.RunFrames(10);
        EXPECT_EQ(a->transform()->position(), Vector3(1, 0, 1));
        EXPECT_FALSE(a->isOnNavMesh());
        EXPECT_FALSE(a->hasPath());
        EXPECT_EQ(a->velocity(), Vector3::zero());
        Destroy(a->gameObject());
        world.Frame();
    }
    // One capture spans both sources, and it must stay empty of messages of any level, not just
    // errors.
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(NavTest, BadAgentSizesStillWalk) {
    ASSERT_TRUE(nav().Bake(Arena(false), {}));
    struct Case {
        float radius, height;
        int errors;
    } cases[] = {{0, 2, 0}, {-1, 2, 1}, {NAN, 2, 1}, {0.5f, -3, 1}, {0.5f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " height " << c.height);
        LogCapture log;
        NavMeshAgent* a = Agent("walker", {-5, 0, 0});
        a->radius = c.radius;
        a->height = c.height;
        ASSERT_TRUE(a->SetDestination({5, 0, 0}));
        ASSERT_LT(RunUntil([&] { return Settled(a); }, 600), 600);
        EXPECT_LT(Flat(a->transform()->position(), {5, 0, 0}), 0.1f);
        EXPECT_TRUE(a->transform()->position().isFinite());
        // Counted over the entire walk, so a bad size may be reported once but not again on later
        // frames.
        EXPECT_EQ(log.ErrorCount(), c.errors);
        Destroy(a->gameObject());
        world.Frame();
    }
}

TEST_F(NavTest, SceneWithoutNavigationGeometryHasNoMesh) {
    // Gives the world a mesh first, so that its absence after loading shows the scene change
    // removed it.
    ASSERT_TRUE(nav().Bake(Arena(false), {}));
    LogCapture log;
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({
        "settings": {"navigation": {"agentRadius": 0.4, "cellSize": 0.2}},
        "objects": [{"name": "dino", "position": [1, 0, 2], "components": [
            {"type": "NavMeshAgent", "speed": 6, "stoppingDistance": 10,
             "obstacleAvoidanceType": "NoObstacleAvoidance"}]}]})"),
                                        "plain.json", err))
        << err;
    EXPECT_FALSE(nav().hasMesh());
    // The scene's navigation settings are taken over even though there is nothing to bake with
    // them.
    EXPECT_FLOAT_EQ(nav().settings().agentRadius, 0.4f);
    auto* a = GameObject::Find("dino")->GetComponent<NavMeshAgent>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 6);
    EXPECT_FLOAT_EQ(a->stoppingDistance, 10);
    // The scene names the avoidance type as text, which has to arrive as the matching enum value.
    EXPECT_EQ(a->obstacleAvoidanceType, ObstacleAvoidanceType::NoObstacleAvoidance);
    EXPECT_FALSE(a->SetDestination({5, 0, 5}));
    world.RunFrames(10);
    EXPECT_EQ(a->transform()->position(), Vector3(1, 0, 2));
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
