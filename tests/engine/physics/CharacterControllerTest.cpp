/*
 * Checks how a capsule character moves when it is driven by explicit Move and SimpleMove calls:
 * over steps, slopes, stairs and ledges, against walls, ceilings and other capsules, and through
 * triggers. Walker builds a character already settled on the ground, and Walk alternates one world
 * frame with one SimpleMove. The tests then compare position, grounded state and collision flags
 * with numbers worked out from the scene. Contacts reach the tests through a listener on the
 * walker's own object, and the fixture keeps a pointer to the listener of the walker made last.
 */
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Debug.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/reflect/TypeBuilder.h"

using namespace ls;
using ls::testing::PhysicsTest;

namespace {

// Keeps hits and trigger visits in the order they arrive, so back() is the latest hit. The lists
// grow until a test clears them, and the colliders are plain pointers, to be compared only while
// their objects exist.
class HitLog : public Behaviour {
public:
    void OnControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
    void OnTriggerEnter(Collider* c) override { entered.push_back(c); }
    void OnTriggerExit(Collider* c) override { left.push_back(c); }
    std::vector<ControllerColliderHit> hits;
    std::vector<Collider*> entered, left;
};
LS_COMPONENT(HitLog);

// Knocks over whatever the controller walks into, as a breakable prop would be.
class Breaker : public Behaviour {
public:
    // The name test spares the ground, which the walker also touches. The counter counts reports
    // and not crates, so a crate reported again after its removal would push the total above the
    // number of crates.
    void OnControllerColliderHit(const ControllerColliderHit& h) override {
        if (h.gameObject->name() == "Crate") {
            h.gameObject->SetActive(false);
            Destroy(h.gameObject);
            ++broken;
        }
    }
    int broken = 0;
};
LS_COMPONENT(Breaker);

class CharacterControllerTest : public PhysicsTest {
protected:
    // Centred at -0.5 and 1 high, the ground has its top at y = 0, which the heights in these
    // tests are measured from.
    void SetUp() override { Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
    // A 2-high, 0.5-radius capsule standing on the ground at (x, z).
    CharacterController* Walker(float x = 0, float z = 0) {
        GameObject* go = GameObject::Create("Walker");
        // Half the capsule's height is 1, so 1.1 leaves a gap of 0.1 below it. The downward move
        // of 0.5 is longer than the gap and so ends in contact, which makes the walker grounded
        // from the start.
        go->transform()->setPosition({x, 1.1f, z});
        // Overwritten on each call: with two walkers, log belongs to the second. It is added
        // before the controller, so it is in place when the settling move reports the ground.
        log = go->AddComponent<HitLog>();
        auto* cc = go->AddComponent<CharacterController>();
        cc->Move({0, -0.5f, 0});  // settle onto the ground
        return cc;
    }
    // Moves at `velocity` (units per second) with gravity for `frames` frames of 0.02 s.
    void Walk(CharacterController* cc, const Vector3& velocity, int frames) {
        // One SimpleMove per frame covers velocity * 0.02, so a speed of 4 for 60 frames asks for
        // 4.8 units.
        for (int i = 0; i < frames; ++i) {
            world.Frame();
            cc->SimpleMove(velocity);
        }
    }
    Vector3 Pos(CharacterController* cc) { return cc->transform()->position(); }
    HitLog* log = nullptr;
};

TEST_F(CharacterControllerTest, StandsOnGroundAndReportsIt) {
    CharacterController* cc = Walker();
    EXPECT_TRUE(cc->isGrounded());
    Walk(cc, {0, 0, 0}, 30);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(cc->collisionFlags(), CollisionFlags::Below);
    // Bottom of the capsule rests within the skin width above the ground, not in it.
    float bottom = Pos(cc).y - 1.0f;
    EXPECT_GE(bottom, -1e-3f);
    EXPECT_LE(bottom, cc->skinWidth + 1e-3f);
    ASSERT_FALSE(log->hits.empty());
    // The latest hit comes from a frame with no sideways velocity, so the motion that caused it is
    // gravity alone and points down.
    const ControllerColliderHit& h = log->hits.back();
    EXPECT_EQ(h.collider->gameObject()->name(), "Ground");
    EXPECT_EQ(h.controller, cc);
    EXPECT_NEAR(h.normal.y, 1, 1e-3f);
    EXPECT_NEAR(h.point.y, 0, 0.02f);
    EXPECT_LT(h.moveDirection.y, 0);

    // Falling from a height: not grounded until it lands.
    cc->transform()->setPosition({0, 5, 0});
    // Setting the position alone tests nothing. It is this short move through empty air that finds
    // no contact and clears the grounded state left from standing.
    EXPECT_EQ(cc->Move({0, -0.1f, 0}), CollisionFlags::None);
    EXPECT_FALSE(cc->isGrounded());
    // 100 frames are 2 s, while a fall of about 4 units takes roughly 0.9 s, so the walker has
    // landed well before the end.
    Walk(cc, {0, 0, 0}, 100);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Pos(cc).y, 1.0f, cc->skinWidth + 0.01f);
}

TEST_F(CharacterControllerTest, WalksUpAStepButNotAWall) {
    Box("Step", {0, 0.125f, 5}, {4, 0.25f, 4});  // 0.25 high, under the 0.3 step offset
    Box("Ledge", {8, 0.25f, 5}, {4, 0.5f, 4});   // 0.5 high, above it
    CharacterController* a = Walker(0, 0);
    CharacterController* b = Walker(8, 0);
    for (int i = 0; i < 110; ++i) {  // 6.6 units: onto the step, short of its far end at z = 7
        world.Frame();
        a->SimpleMove({0, 0, 3});
        b->SimpleMove({0, 0, 3});
    }
    EXPECT_GT(Pos(a).z, 6.0f) << "walked on across the step";
    EXPECT_NEAR(Pos(a).y, 1.25f, 0.1f) << "standing on the step";
    EXPECT_TRUE(a->isGrounded());
    // The ledge is centred at z = 5 and 4 deep, so its face is at z = 3. A capsule of radius 0.5
    // stops with its centre no further than 2.5, less up to the skin width.
    EXPECT_LT(Pos(b).z, 3.0f - 0.5f + 1e-3f) << "stopped at the ledge's face";
    EXPECT_GT(Pos(b).z, 3.0f - 0.5f - b->skinWidth - 0.02f) << "but close to it";
    EXPECT_NEAR(Pos(b).y, 1.0f, b->skinWidth + 0.01f);
    EXPECT_EQ(b->collisionFlags() & CollisionFlags::Sides, CollisionFlags::Sides);
}

TEST_F(CharacterControllerTest, StopsAtAWallAndSlidesAlongIt) {
    Box("Wall", {0, 1, 3}, {20, 2, 1});  // face at z = 2.5
    CharacterController* cc = Walker();
    // Asks for 4.8 units where only about 2 are free, so the walker spends the later frames
    // pushing against the wall.
    Walk(cc, {0, 0, 4}, 60);
    EXPECT_NEAR(Pos(cc).z, 2.0f - cc->skinWidth, 0.01f) << "stopped by the wall, the skin width away";
    EXPECT_NEAR(Pos(cc).x, 0, 1e-3f);
    EXPECT_NE(cc->collisionFlags() & CollisionFlags::Sides, 0);
    bool hitWall = false;
    for (const auto& h : log->hits)
        if (h.collider->gameObject()->name() == "Wall") {
            hitWall = true;
            // The normal points out of the wall towards the walker, hence -z for a walker coming
            // along +z.
            EXPECT_NEAR(h.normal.z, -1, 1e-2f);
        }
    EXPECT_TRUE(hitWall);

    // Pushing diagonally into the wall keeps the sideways part of the motion.
    const float x0 = Pos(cc).x, z0 = Pos(cc).z;
    // 50 frames are 1 s, so the sideways part should cover 3 units while z stays put. The velocity
    // read afterwards is that of the motion achieved, not the one asked for: its z is about 0
    // although 3 was requested.
    Walk(cc, {3, 0, 3}, 50);
    EXPECT_NEAR(Pos(cc).x - x0, 3.0f, 0.05f);
    EXPECT_NEAR(Pos(cc).z, z0, 0.01f);
    EXPECT_NEAR(cc->velocity().x, 3.0f, 0.05f);
    EXPECT_NEAR(cc->velocity().z, 0, 0.05f);
}

TEST_F(CharacterControllerTest, StandsOnAndClimbsSlopesBelowTheLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    // The flat ground passes through the ramp's middle and would carry the walker there, so it is
    // switched off.
    GameObject::Find("Ground")->SetActive(false);
    for (const Case& c : {Case{30, true}, Case{60, false}}) {
        // A wide plane rising along +z through the origin.
        GameObject* ramp = GameObject::Create("Ramp");
        // A negative turn about x lifts the +z side, so walking along +z is uphill.
        ramp->transform()->setEulerAngles({-c.degrees, 0, 0});
        auto* mesh = ramp->AddComponent<MeshCollider>();
        mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {-10, 0, 10}, {10, 0, 10}};
        mesh->triangles = {0, 2, 1, 1, 2, 3};
        GameObject* go = GameObject::Create("Walker");
        go->transform()->setPosition({0, 3, 0});
        auto* cc = go->AddComponent<CharacterController>();
        Walk(cc, {0, 0, 0}, 100);  // drop onto the slope
        const Vector3 start = Pos(cc);
        // Standing still is checked on the gentle slope only. On the steep one the walker may
        // slide down, and it still counts as grounded.
        Walk(cc, {0, 0, 0}, 50);
        EXPECT_TRUE(cc->isGrounded()) << c.degrees;
        if (c.climbs) {
            EXPECT_NEAR(Pos(cc).z, start.z, 0.01f) << c.degrees << ": stands without sliding";
            EXPECT_NEAR(Pos(cc).y, start.y, 0.01f) << c.degrees;
        }
        // At 30 degrees, 2 units along the slope gain 1 in height, and 2 units of ground distance
        // gain about 1.15. The bound of 0.8 accepts either, while at 60 degrees hardly any gain is
        // allowed.
        Walk(cc, {0, 0, 2}, 50);  // 2 units of walking uphill
        if (c.climbs)
            EXPECT_GT(Pos(cc).y - start.y, 0.8f) << c.degrees;
        else
            EXPECT_LT(Pos(cc).y - start.y, 0.05f) << c.degrees << ": too steep to walk up";
        Destroy(go);
        Destroy(ramp);
        world.Frame();
    }
}

TEST_F(CharacterControllerTest, WalksUpAndDownAGentleRamp) {
    // 20 degrees up from z = 1 to z = 13.
    GameObject* ramp = GameObject::Create("Ramp");
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // About 4.37 high at the far end. The walk up ends near z = 7.2, where the surface is about
    // 2.26 high, so the bound of 1.5 leaves a good margin.
    const float h = 12 * std::tan(20 * Mathf::Deg2Rad);
    mesh->vertices = {{-3, 0, 1}, {3, 0, 1}, {-3, h, 13}, {3, h, 13}};
    mesh->triangles = {0, 2, 1, 1, 2, 3};
    CharacterController* cc = Walker();
    Walk(cc, {0, 0, 3}, 120);  // up 7.2 units of ground distance
    EXPECT_GT(Pos(cc).y, 1.0f + 1.5f);
    EXPECT_TRUE(cc->isGrounded());
    // Going back 3.6 units ends near z = 3.6, still on the ramp. Each frame the surface drops by
    // 0.06 * tan 20, about 0.02, and the walker has to be brought down with it to stay grounded.
    for (int i = 0; i < 60; ++i) {
        world.Frame();
        cc->SimpleMove({0, 0, -3});
        EXPECT_TRUE(cc->isGrounded()) << "follows the ramp down instead of flying off it, frame " << i;
    }
}

TEST_F(CharacterControllerTest, ClimbsStairsFollowsSmallDropsAndFallsOffLedges) {
    // Along +z on a course 2 above the ground: four 0.2 stairs up to a landing, a 0.25 drop to a shelf,
    // then a sheer drop of 2.55 to the ground.
    const float h = 2;
    Box("Start", {0, h / 2, 0.5f}, {3, h, 5});  // z -2 to 3
    for (int i = 0; i < 4; ++i)
        Box("Stair", {0, (h + 0.2f * (i + 1)) / 2, 3.25f + 0.5f * i}, {3, h + 0.2f * (i + 1), 0.5f});
    Box("Landing", {0, (h + 0.8f) / 2, 5.75f}, {3, h + 0.8f, 1.5f});  // z 5 to 6.5, top h + 0.8
    Box("Shelf", {0, (h + 0.55f) / 2, 7.5f}, {3, h + 0.55f, 2.0f});   // z 6.5 to 8.5, top h + 0.55
    CharacterController* cc = Walker();
    // Walker places the capsule at ground height, which is inside the start block here, so it is
    // lifted to the block's top and settled again.
    cc->transform()->setPosition({0, h + 1.1f, 0});
    cc->Move({0, -0.5f, 0});
    float highest = 0;
    bool airborneOnShelf = false, airborneAfter = false;
    // The capsule is clear of the shelf at z = 8.5 + 0.5 = 9. The 2 units left to z = 11 take 1 s,
    // and a fall of 2.55 about 0.72 s, so it has landed when the loop ends. The frame limit stops
    // a walker that gets stuck.
    for (int i = 0; i < 400 && Pos(cc).z < 11; ++i) {
        world.Frame();
        cc->SimpleMove({0, 0, 2});
        const float z = Pos(cc).z;
        highest = std::fmax(highest, Pos(cc).y);
        // The ranges of z stay away from the edges, where the rounded bottom of the capsule is
        // still passing from one height to the next.
        if (z > 6.6f && z < 8.3f && !cc->isGrounded()) airborneOnShelf = true;
        if (z > 9.0f && !cc->isGrounded()) airborneAfter = true;
        if (z > 5.2f && z < 6.3f) {
            EXPECT_NEAR(Pos(cc).y, h + 1.8f, 0.1f) << "up the stairs onto the landing";
        }
        if (z > 6.9f && z < 8.0f) {
            EXPECT_NEAR(Pos(cc).y, h + 1.55f, 0.1f) << "down onto the shelf";
        }
    }
    EXPECT_GT(Pos(cc).z, 10.5f) << "walked the whole way";
    EXPECT_LT(highest, h + 1.8f + cc->skinWidth + 0.05f) << "no hop at the stairs";
    EXPECT_FALSE(airborneOnShelf) << "a drop within the step offset is followed, not fallen";
    EXPECT_TRUE(airborneAfter) << "a high ledge is stepped off into the air";
    EXPECT_NEAR(Pos(cc).y, 1.0f, cc->skinWidth + 0.01f) << "landed on the ground";
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, FloorAndWallOfOneColliderAreBothReported) {
    // Floor at y = 0 and a wall whose face is at z = 2, both parts of one collider, away from the
    // fixture's ground. The capsule walks into the wall: every move meets the wall in its side pass and
    // the floor in its down pass.
    struct Layout {
        const char* name;
        void (*build)(GameObject*);
    };
    const Layout layouts[] = {
        {"mesh",
         [](GameObject* go) {
             auto* m = go->AddComponent<MeshCollider>();
             m->vertices = {{95, 0, -5}, {105, 0, -5}, {95, 0, 2}, {105, 0, 2}, {95, 3, 2}, {105, 3, 2}};
             // The first two triangles are the floor and the last two the wall. They share
             // vertices 2 and 3, so there is no gap at the corner, and the wall's winding makes it
             // face -z, towards the walker.
             m->triangles = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5};
         }},
        {"terrain",
         [](GameObject* go) {
             // 1-unit cells from (90, -5); the rows from z = 3 on stand 4 high: the face rises from z = 2
             // to z = 3, 76 degrees.
             go->transform()->setPosition({90, 0, -5});
             auto* t = go->AddComponent<TerrainCollider>();
             t->width = t->length = 20;
             t->resolution = 21;
             t->heights.assign(21 * 21, 0.0f);
             // Heights are stored row by row along z. Row 8 stands at z = -5 + 8 = 3 and row 7,
             // still 0, at z = 2, which gives the rise of 4 over 1 unit.
             for (int z = 8; z < 21; ++z)
                 for (int x = 0; x < 21; ++x) t->heights[z * 21 + x] = 4;
         }},
    };
    for (const Layout& l : layouts) {
        GameObject* level = GameObject::Create("Level");
        l.build(level);
        CharacterController* cc = Walker(100, 0);
        Walk(cc, {0, 0, 4}, 30);  // reaches the wall within the first 15 frames
        ASSERT_GT(Pos(cc).z, 1.0f) << l.name;
        int grounded = 0, both = 0;
        for (int i = 0; i < 30; ++i) {
            world.Frame();
            // Cleared before each move so that the floor and the wall must both be reported by
            // that one move, not by two moves in turn.
            log->hits.clear();
            cc->SimpleMove({0, 0, 4});
            grounded += cc->isGrounded();
            bool floor = false, wall = false;
            for (const auto& h : log->hits) {
                EXPECT_EQ(h.gameObject, level) << l.name;
                floor = floor || h.normal.y > 0.9f;
                // A face of 76 degrees has a normal with y of about 0.24 and z of about -0.97, and
                // the mesh wall has 0 and -1. These bounds accept both and leave out the floor.
                wall = wall || (h.normal.z < -0.2f && h.normal.y < 0.3f);
            }
            both += floor && wall;
        }
        EXPECT_EQ(grounded, 30) << l.name;
        EXPECT_EQ(both, 30) << l.name << ": floor and wall contacts in each move";
        EXPECT_NE(cc->collisionFlags() & CollisionFlags::Sides, 0) << l.name;
        Destroy(cc->gameObject());
        Destroy(level);
        world.Frame();
    }
}

TEST_F(CharacterControllerTest, WhatAHitCallbackRemovesIsGoneForTheNextMove) {
    // The crates stand at z = 2, 3.5 and 5, and the last one's back face is at 5.25. The walk asks
    // for 8 units, which leaves room for the motion lost at each crate.
    for (int i = 0; i < 3; ++i) Box("Crate", {0, 1, 2.0f + 1.5f * i}, {1, 2, 0.5f});
    CharacterController* cc = Walker();
    auto* breaker = cc->gameObject()->AddComponent<Breaker>();
    Walk(cc, {0, 0, 4}, 100);
    EXPECT_EQ(breaker->broken, 3);
    EXPECT_GT(Pos(cc).z, 5.25f + 0.5f) << "walked on through where the crates stood";
    EXPECT_EQ(GameObject::Find("Crate"), nullptr);
}

TEST_F(CharacterControllerTest, BlocksAtCeilingsAndReportsAbove) {
    Box("Ceiling", {0, 2.5f, 0}, {10, 0.2f, 10});  // underside at 2.4
    CharacterController* cc = Walker();
    // The head starts at about 2.0 with 0.4 free above it, so a move of 2 has to be cut short,
    // with the head ending just under 2.4.
    int flags = cc->Move({0, 2, 0});
    EXPECT_NE(flags & CollisionFlags::Above, 0);
    EXPECT_LE(Pos(cc).y + 1.0f, 2.4f + 1e-3f);
    EXPECT_GT(Pos(cc).y + 1.0f, 2.4f - cc->skinWidth - 0.02f);
}

TEST_F(CharacterControllerTest, EntersTriggersAndIgnoresThemWhenMoving) {
    GameObject* zone = Box("Zone", {0, 1, 3}, {4, 2, 1}, true);
    CharacterController* cc = Walker();
    // The zone ends at z = 3.5, so the capsule has left it once its centre passes 4.0, and 4.8
    // units are asked for. Many frames are spent inside, yet one enter and one exit are expected.
    Walk(cc, {0, 0, 4}, 60);
    EXPECT_GT(Pos(cc).z, 4.0f) << "walked through the trigger";
    ASSERT_EQ(log->entered.size(), 1u);
    EXPECT_EQ(log->entered[0]->gameObject(), zone);
    ASSERT_EQ(log->left.size(), 1u) << "and out again";
    EXPECT_EQ(log->left[0]->gameObject(), zone);
    for (const auto& h : log->hits) EXPECT_NE(h.collider->gameObject(), zone);
}

TEST_F(CharacterControllerTest, ControllersBlockEachOtherAndBodies) {
    CharacterController* a = Walker(0, 0);
    CharacterController* b = Walker(0, 3);
    Walk(a, {0, 0, 4}, 60);
    // Both capsules have a radius of 0.5, so their centres stay 1 apart: the second stands at z =
    // 3 and the first stops at 2.
    EXPECT_LT(Pos(a).z, 2.0f + 1e-3f) << "stopped at the other capsule";
    (void)b;
    // A falling body lands on a controller's head and rests there.
    GameObject* ball = Ball("Ball", {0, 4, 3}, 0.3f);
    Steps(150);
    // The head is 1 above the controller's centre and the ball's centre 0.3 above that. The sum is
    // written from the measured height, so the skin width under the controller does not count as
    // an error.
    EXPECT_NEAR(ball->transform()->position().y, 2.0f + 0.3f + Pos(b).y - 1.0f, 0.08f);
}

TEST_F(CharacterControllerTest, MinMoveDistanceAndBadMoves) {
    CharacterController* cc = Walker();
    const Vector3 p = Pos(cc);
    world.Frame();
    cc->Move({0.0005f, 0, 0});
    EXPECT_EQ(Pos(cc), p) << "below minMoveDistance";
    // Started after the tiny move, so the two error lines expected are one for each bad call,
    // through either way of moving.
    LogCapture capture;
    cc->Move({NAN, 0, 0});
    cc->SimpleMove({0, 0, INFINITY});
    EXPECT_EQ(capture.ErrorCount(), 2);
    EXPECT_EQ(capture.Count("'Walker'"), 2) << "names the object";
    EXPECT_EQ(Pos(cc), p);
    EXPECT_TRUE(cc->velocity().isFinite());
}

}  // namespace
