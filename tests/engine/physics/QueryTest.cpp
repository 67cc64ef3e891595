/*
 * Checks ray, sphere-cast and overlap queries against small scenes whose surfaces lie at distances
 * that can be worked out by hand. Each test places its colliders, asks through the static Physics
 * calls and compares what comes back: the collider, the distance, the normal or the owning body.
 * Only the last two tests advance the world; the others query straight after building the scene,
 * so new colliders have to be visible without a step. The last test repeats one mixed frame of
 * movement and queries until its buffers stop growing, then requires that further frames allocate
 * nothing.
 */
#include <algorithm>
#include <set>

#include "PhysicsFixture.h"
#include "engine/core/Debug.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "support/AllocationCounter.h"

LS_DEFINE_ALLOCATION_COUNTER

using namespace ls;
using ls::testing::PhysicsTest;

namespace {

using QueryTest = PhysicsTest;

// Reduces hits to the names of the objects that carry the colliders. A set drops both order and
// duplicates, so a test that uses it checks the number of hits separately.
std::set<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::set<std::string> out;
    for (const RaycastHit& h : hits) out.insert(h.collider->gameObject()->name());
    return out;
}

// The three front surfaces lie at z = 4.5 (5 - 0.5), 9.5 (10 - 0.5) and 14.5 (15 - 0.5). The later
// distance limits are chosen to fall between or just short of these.
TEST_F(QueryTest, RayThroughThreeCollidersFindsAllAndTheNearest) {
    // Along +z: a static box, a sphere on a rigid body, and a capsule child of another rigid body.
    Box("Wall", {0, 0, 5}, {2, 2, 1});
    // Gravity is off for both bodies, so nothing but the test's own placement decides where they
    // are.
    Ball("Ball", {0, 0, 10}, 0.5f)->GetComponent<Rigidbody>()->useGravity = false;
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->setPosition({3, 0, 15});
    crate->AddComponent<Rigidbody>()->useGravity = false;
    GameObject* limb = GameObject::Create("Limb", crate->transform());
    // The crate is at x = 3, so a local x of -3 puts the limb at world (0, 0, 15), on the ray,
    // while the crate's own origin stays off it.
    limb->transform()->setLocalPosition({-3, 0, 0});
    // Direction 0 lays the capsule along x, so the ray meets its side, one radius before the
    // centre.
    limb->AddComponent<CapsuleCollider>()->direction = 0;

    const auto& all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(Names(all), (std::set<std::string>{"Wall", "Ball", "Limb"}));
    for (const RaycastHit& h : all) {
        // The ray starts at the origin and runs along +z, so distance and z of the hit point must
        // be the same number.
        EXPECT_NEAR(h.distance, h.point.z, 1e-3f);
        EXPECT_NEAR(h.normal.z, -1.0f, 1e-3f) << h.collider->gameObject()->name();
        if (h.collider->gameObject()->name() == "Limb") {
            EXPECT_NEAR(h.distance, 14.5f, 1e-3f);
            EXPECT_EQ(h.rigidbody, crate->GetComponent<Rigidbody>());
            EXPECT_EQ(h.transform, crate->transform()) << "the body's object, not the collider's";
        }
        if (h.collider->gameObject()->name() == "Wall") {
            // A collider with no body reports a null rigidbody, and the hit's transform falls back
            // to the collider's own.
            EXPECT_EQ(h.rigidbody, nullptr);
            EXPECT_EQ(h.transform, h.collider->transform());
        }
    }

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The start at z = 7 is already past the wall, which ends at 5.5, so the ball comes first. The
    // direction has length 2, so a Ray need not be given a unit vector.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 7}, {0, 0, 2}), hit)) << "a Ray works the same";
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ball");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f)) << "within maxDistance only";
    // A limit of 12 takes in the wall at 4.5 and the ball at 9.5 but not the limb at 14.5.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 12.0f).size(), 2u);

    std::vector<RaycastHit> mine;
    // This overload fills the caller's vector and returns the number of hits.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, mine), 3);
    EXPECT_EQ(Names(mine), Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})));
}

// Layer n sits at z = 2 + 2n with a depth of 1, so the boxes run from z = 2 to z = 64 with gaps of
// 1 between them, and an unlimited ray crosses all 32.
TEST_F(QueryTest, LayerMasksExcludeTheirLayers) {
    // One box per layer along the ray.
    for (int layer = 0; layer < 32; ++layer)
        Box("L" + std::to_string(layer), {0, 0, 2.0f + layer * 2}, {1, 1, 1})->setLayer(layer);
    struct Case {
        int mask;
        // Layers written out by hand, so the check on them does not depend on LayerMask::Contains
        // as the full comparison does.
        std::set<int> excluded;
    };
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, {2}},
        {-738197525, {2, 4, 26, 27, 29}},  // the rifle bullet's mask
        {Physics::AllLayers, {}},
        {1 << 31, {}},  // only 31: handled below as an inclusion
    };
    for (const Case& c : cases) {
        const auto& hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Mathf::Infinity, c.mask);
        std::set<int> layers;
        for (const RaycastHit& h : hits) layers.insert(h.collider->gameObject()->layer());
        for (int layer = 0; layer < 32; ++layer) {
            // Both directions are checked: a layer in the mask must be hit and a layer outside it
            // must not. For 1 << 31 this means layer 31 and no other.
            bool expected = LayerMask::Contains(c.mask, layer);
            EXPECT_EQ(layers.count(layer) == 1, expected) << "mask " << c.mask << " layer " << layer;
        }
        for (int layer : c.excluded)
            EXPECT_EQ(layers.count(layer), 0u) << "mask " << c.mask << " layer " << layer;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, -738197525));
    EXPECT_EQ(hit.collider->gameObject()->name(), "L0");
    // z = 5 lies in the gap between L1, which ends at 4.5, and L2, which begins at 5.5. The mask
    // leaves out layer 2, so the first hit is L3.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit, Mathf::Infinity, -738197525));
    EXPECT_EQ(hit.collider->gameObject()->name(), "L3") << "layer 2 is skipped";
}

// Zone is a trigger in front of a solid wall, so the name of the nearest hit tells whether
// triggers counted. UseGlobal follows the setting, while Ignore and Collide override it in either
// state.
TEST_F(QueryTest, TriggersAreHitUnlessTheQueryOrTheSettingSaysNot) {
    Box("Zone", {0, 0, 3}, {2, 2, 2}, true);
    Box("Wall", {0, 0, 8}, {2, 2, 1});
    struct Case {
        bool global;
        QueryTriggerInteraction q;
        const char* nearest;
    };
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, "Zone"},
        {true, QueryTriggerInteraction::Ignore, "Wall"},
        {false, QueryTriggerInteraction::UseGlobal, "Wall"},
        {false, QueryTriggerInteraction::Collide, "Zone"},
    };
    for (const Case& c : cases) {
        // Set anew for every case, so no row depends on the one before it.
        Physics::setQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers, c.q));
        EXPECT_EQ(hit.collider->gameObject()->name(), c.nearest) << c.global << " " << static_cast<int>(c.q);
        // The sphere spans z = 2.5 to 3.5, inside Zone and well short of the wall at 7.5, so the
        // result is one collider or none by the trigger rule alone.
        const auto& overlap = Physics::OverlapSphere({0, 0, 3}, 0.5f, Physics::AllLayers, c.q);
        EXPECT_EQ(overlap.size(), std::string(c.nearest) == "Zone" ? 1u : 0u);
    }
}

TEST_F(QueryTest, RaysIgnoreSolidsTheyStartInside) {
    // Each shape is crossed from its centre; the ray must go on to the wall behind it.
    GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1});
    GameObject* sphere = Ball("Sphere", {0, 0, 0}, 0.5f, false);
    GameObject* capsule = GameObject::Create("Capsule");
    capsule->AddComponent<CapsuleCollider>();
    GameObject* controller = GameObject::Create("Controller");
    controller->AddComponent<CharacterController>();
    Box("Wall", {0, 0, 6}, {4, 4, 1});
    for (GameObject* shape : {box, sphere, capsule, controller}) {
        // All four shapes share the origin, so only the one under test may be active; otherwise
        // another could be hit in its place.
        for (GameObject* other : {box, sphere, capsule, controller}) other->SetActive(other == shape);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0.1f, 0}, {0, 0, 1}, hit)) << shape->name();
        EXPECT_EQ(hit.collider->gameObject()->name(), "Wall") << shape->name();
        // The same shape must be hit when the ray starts outside it, which shows that the first
        // ray passed through a collider that was really there.
        ASSERT_TRUE(Physics::Raycast({0, 0.1f, -3}, {0, 0, 1}, hit)) << shape->name();
        EXPECT_EQ(hit.collider->gameObject(), shape) << "seen from outside";
    }
}

TEST_F(QueryTest, MeshAndTerrainAreHitOnTheirSurface) {
    GameObject* ramp = GameObject::Create("Ramp");
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // The ramp climbs from y = 0 at z = -5 to y = 5 at z = 5, so it is 2.5 high at z = 0. Its
    // slope is 1 in 2, which gives a unit normal with y = 2 / sqrt(5) = sqrt(0.8).
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {-5, 5, 5}, {5, 5, 5}};
    mesh->triangles = {0, 2, 1, 1, 2, 3};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, std::sqrt(0.8f), 1e-3f);
    // The ray lands on the edge shared by the two triangles, whose midpoint is (0, 2.5, 0). The
    // collider must still be reported once, not once per triangle.
    EXPECT_EQ(Physics::RaycastAll({0, 10, 0}, {0, -1, 0}).size(), 1u);

    // Takes the ramp out of the way, as it would stand over the middle of the terrain.
    ramp->SetActive(false);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->setPosition({-50, 0, -50});
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->resolution = 17;
    terrain->heights.resize(17 * 17);
    // Heights are stored row by row, z outermost. The added 2 keeps each sample between 0 and 4,
    // since the sine and cosine sum to no less than -2.
    for (int z = 0; z < 17; ++z)
        for (int x = 0; x < 17; ++x)
            terrain->heights[z * 17 + x] = std::sin(x * 0.7f) + std::cos(z * 0.4f) + 2;
    terrain->heightScale = 3;
    // The ray and SampleHeight agree on the surface everywhere, triangle split included.
    for (float x = -45; x < 45; x += 7.3f)
        for (float z = -45; z < 45; z += 5.9f) {
            ASSERT_TRUE(Physics::Raycast({x, 100, z}, {0, -1, 0}, hit)) << x << " " << z;
            EXPECT_EQ(hit.collider, terrain);
            EXPECT_NEAR(hit.point.y, terrain->SampleHeight({x, 0, z}), 2e-3f) << x << " " << z;
        }
}

TEST_F(QueryTest, OverlapSphereIsExactPerShape) {
    // Every surface is 2 from the centre: a radius-1.9 sphere touches none, 2.1 touches all.
    Box("Box", {3, 0, 0}, {2, 2, 2});                      // face at x = 2
    GameObject* ball = Ball("Ball", {0, 0, 3}, 1, false);  // surface at z = 2
    // Turned 45 degrees, a face looks at the centre from 2 away while the bounds come within 1.
    GameObject* corner = Box("Corner", {-2.1213f, 0, -2.1213f}, {2, 2, 2});
    corner->transform()->setEulerAngles({0, 45, 0});
    GameObject* cap = GameObject::Create("Capsule");
    cap->transform()->setPosition({0, 3, 0});
    cap->AddComponent<CapsuleCollider>()->radius = 0.5f;  // bottom at y = 2
    GameObject* tri = GameObject::Create("Mesh");
    auto* mesh = tri->AddComponent<MeshCollider>();
    mesh->vertices = {{-1, -2, -1}, {1, -2, -1}, {0, -2, 1}};  // flat triangle 2 below
    mesh->triangles = {0, 1, 2};
    (void)ball;
    const Vector3 c{0, 0, 0};
    EXPECT_TRUE(Physics::OverlapSphere(c, 1.9f).empty());
    const auto& touching = Physics::OverlapSphere(c, 2.1f);
    std::set<std::string> names;
    for (Collider* col : touching) names.insert(col->gameObject()->name());
    EXPECT_EQ(names, (std::set<std::string>{"Box", "Ball", "Corner", "Capsule", "Mesh"}));
    // This sphere reaches from x = 1.95 to 2.15 and crosses the box face at 2; the next one ends
    // at 1.9 and falls short.
    EXPECT_TRUE(Physics::CheckSphere({2.05f, 0, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({1.8f, 0, 0}, 0.1f));
}

TEST_F(QueryTest, SphereCastMeetsTheFirstSurfaceAlongThePath) {
    Box("Wall", {0, 0, 10}, {4, 4, 1});
    Box("Beside", {1.5f, 0, 5}, {1, 1, 1});  // 1 unit off the ray: a 0.4 sphere passes it, a 1.2 one does not
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.4f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
    // The distance is how far the sphere's centre travels, not where it touches: wall face 9.5
    // less radius 0.4 is 9.1.
    EXPECT_NEAR(hit.distance, 9.1f, 0.02f);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1.2f, {0, 0, 1}, hit));
    // The larger sphere touches the near edge at x = 1, z = 4.5 after about 4.5 - sqrt(1.44 - 1) =
    // 3.84, well before it could reach the wall at 9.5 - 1.2 = 8.3.
    EXPECT_EQ(hit.collider->gameObject()->name(), "Beside");
}

TEST_F(QueryTest, BadQueriesFindNothingAndSayItOnce) {
    Box("Box", {0, 0, 5}, {1, 1, 1});
    // Must exist before the first bad query, because the single error line is counted across all
    // seven of them.
    LogCapture log;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, NAN, 0}, 1).empty());
    // The centre is right on the box, so only the NaN radius can make this come back empty.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, NAN).empty());
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 0}, hit));
    // An otherwise good ray that would hit at 4.5; the negative limit alone makes it miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
    EXPECT_EQ(log.ErrorCount(), 1) << "one line, not one per call";
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1e-3f}, hit)) << "a short direction is only normalised";
}

TEST_F(QueryTest, CollidersFollowTheirObjects) {
    GameObject* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));

    box->transform()->setPosition({0, 0, 8});
    // The step carries the new position to the collider; the scale change below uses
    // SyncTransforms instead and needs no step.
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f) << "moved";

    box->transform()->setLocalScale({1, 1, 4});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // A z scale of 4 makes the half depth 2, so the front face is at 8 - 2 = 6.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f) << "scaled, seen at once after SyncTransforms";

    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "deactivated objects leave at once";
    box->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->GetComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->GetComponent<BoxCollider>()->setEnabled(true);

    // Re-parented under a moving body, it moves with the body.
    GameObject* cart = Ball("Cart", {0, 0, 20}, 0.5f);
    auto* rb = cart->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {5, 0, 0};
    // The box keeps its world place at z = 8 when it joins the cart, so it stays in front of the
    // cart's sphere at z = 20.
    box->transform()->SetParent(cart->transform());
    // 50 steps of 0.02 s at 5 units per second move the pair 5 along x. The old line at x = 0 is
    // then empty and the box is found at x = 5, reported under the cart's transform.
    Steps(50);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), box);
    EXPECT_EQ(hit.transform, cart->transform());
}

TEST_F(QueryTest, SteadyQueriesAndStepsAllocateNothing) {
    if (!ls::testing::kCountsAllocations) GTEST_SKIP() << "sanitizer allocator";
    for (int i = 0; i < 50; ++i)
        Box("B" + std::to_string(i), {0, 0, 2.0f + i}, {0.5f, 0.5f, 0.5f}, i % 5 == 0);
    for (int i = 0; i < 10; ++i) Ball("Body" + std::to_string(i), {3.0f + i, 5, 0}, 0.4f);
    Box("Ground", {0, -1, 0}, {100, 1, 100});
    // A fast body swept by continuous detection and a controller walking into the boxes.
    GameObject* fast = Ball("Fast", {0, 0, -8}, 0.1f);
    auto* fastBody = fast->GetComponent<Rigidbody>();
    fastBody->collisionDetectionMode = CollisionDetectionMode::Continuous;
    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->setPosition({0, 0.5f, -2});
    auto* cc = walker->AddComponent<CharacterController>();
    // Kept outside the lambda so that their capacity survives from frame to frame.
    std::vector<RaycastHit> mine;
    std::vector<Collider*> around;
    int frame = 0;
    auto work = [&] {
        // The counter runs on through the warm-up, so the measured frames are 201 to 230 and
        // include a fresh launch at 220.
        if (++frame % 20 == 0) {
            fast->transform()->setPosition({0, 0, -8});
            fastBody->velocity = {0, 0, 300};
        }
        cc->SimpleMove({0, 0, 3});
        world.Frame();
        RaycastHit hit;
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit);
        Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
        Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, mine);
        Physics::OverlapSphere({0, 0, 20}, 30);
        Physics::OverlapSphere({0, 0, 20}, 30, around);
    };
    for (int i = 0; i < 200; ++i) work();  // buffers grow to their steady size
    // Opened only after the warm-up, so that the first growth of the buffers is not counted.
    ls::testing::AllocationScope scope;
    // Allocations on the physics library's side have their own running total, so it is read before
    // and after and compared.
    const uint64_t bullet = PhysicsWorld::bulletAllocations();
    for (int i = 0; i < 30; ++i) work();
    EXPECT_EQ(scope.count(), 0);
    EXPECT_EQ(PhysicsWorld::bulletAllocations(), bullet);
}

}  // namespace
