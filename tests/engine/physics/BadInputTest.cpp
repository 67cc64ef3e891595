// Degenerate shapes and non-numbers: the world keeps running, nothing turns into NaN, one log line says
// what was wrong and on which object.
#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Debug.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"

using namespace ls;
using ls::testing::PhysicsTest;

namespace {

// The measuring ray uses the mask ~(1 << 8), which clears this layer's bit, so a probe lying on
// the bad object does not get in the way of the height being read.
constexpr int kProbeLayer = 8;

class BadInputTest : public PhysicsTest {
protected:
    // Looks both objects up by name on each call and skips one that is absent. Adding the four
    // quaternion parts needs one check: a NaN or an infinity in one of them leaves the sum
    // non-finite.
    bool AllFinite() {
        for (GameObject* go : {GameObject::Find("Bad"), GameObject::Find("Probe")}) {
            if (!go) continue;
            Transform* t = go->transform();
            const Quaternion q = t->rotation();
            if (!t->position().isFinite() || !std::isfinite(q.x + q.y + q.z + q.w)) return false;
            if (auto* rb = go->GetComponent<Rigidbody>())
                if (!rb->velocity.isFinite() || !rb->angularVelocity.isFinite()) return false;
        }
        return true;
    }
};

// Each case gets a fresh ground, bad object and probe. The steps must yield exactly one error line
// naming the object, and then either a ray finds the expected surface height or the body is found
// lying on the ground.
TEST_F(BadInputTest, DegenerateShapesAndNonNumbersAreClampedOrRefusedWithOneLine) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> make;  // on "Bad", placed 2 units above the ground
        float top;  // where a ray straight down at its centre meets it; for a body (-1), it lands instead
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"zero box side",
         [](GameObject* g) {
             // The box is centred at y = 2, so a height clamped to almost nothing leaves its top
             // at about 2.0. The 0.02 tolerance leaves room for a thin minimum thickness.
             g->AddComponent<BoxCollider>()->size = {2, 0, 2};
         },
         2.0f},
        {"negative box size",
         [](GameObject* g) {
             // Only the width is negative. The height of 1 still puts the top at 2 + 0.5 = 2.5,
             // and the ray down the centre must still meet the box.
             g->AddComponent<BoxCollider>()->size = {-2, 1, 2};
         },
         2.5f},
        {"box size not a number",
         [&](GameObject* g) {
             // Nothing sensible can be made of a NaN side, so no shape is expected and the ray
             // goes on to the ground's top at 0.
             g->AddComponent<BoxCollider>()->size = {nan, 1, 1};
         },
         0.0f},
        {"zero sphere radius", [](GameObject* g) { g->AddComponent<SphereCollider>()->radius = 0; }, 2.001f},
        {"negative sphere radius on a body",
         [](GameObject* g) {
             g->AddComponent<SphereCollider>()->radius = -1;
             // Kinematic, so that it stays at y = 2 where the ray can measure it; a free body
             // would have fallen by then.
             g->AddComponent<Rigidbody>()->isKinematic = true;
         },
         2.001f},
        {"capsule shorter than its diameter",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->radius = 1;
             // A height of 0.5 cannot hold two caps of radius 1. The shape expected is the plain
             // sphere, whose top is at 2 + 1 = 3.
             c->height = 0.5f;
         },
         3.0f},
        {"controller shorter than its diameter",
         [](GameObject* g) {
             auto* c = g->AddComponent<CharacterController>();
             c->radius = 1;
             c->height = 1;
         },
         3.0f},
        {"mesh with degenerate and out-of-range triangles",
         [](GameObject* g) {
             auto* m = g->AddComponent<MeshCollider>();
             m->vertices = {{-2, 0, -2}, {2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {0, 0, 0}};
             // The first two triangles make a 4 by 4 square at the object's height, so the ray
             // must still hit at 2.0 although the three after them are unusable.
             m->triangles = {0, 2, 1, 1, 2, 3,  // the floor
                             0, 0, 1,           // repeated corner
                             0, 4, 3,           // three points on a line
                             0, 2, 9};          // past the vertices
         },
         2.0f},
        {"mesh with no usable triangle",
         [](GameObject* g) {
             auto* m = g->AddComponent<MeshCollider>();
             m->vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
             m->triangles = {0, 1, 2, 1, 1, 1};
         },
         0.0f},
        {"velocity not a number",
         [&](GameObject* g) {
             g->AddComponent<SphereCollider>()->radius = 0.25f;
             g->AddComponent<Rigidbody>()->velocity = {0, nan, 0};
         },
         -1.0f},
        {"force not a number",
         [&](GameObject* g) {
             g->AddComponent<SphereCollider>()->radius = 0.25f;
             g->AddComponent<Rigidbody>()->AddForce({nan, 0, 0}, ForceMode::Impulse);
         },
         -1.0f},
        {"torque infinite",
         [](GameObject* g) {
             g->AddComponent<SphereCollider>()->radius = 0.25f;
             g->AddComponent<Rigidbody>()->AddTorque({0, INFINITY, 0});
         },
         -1.0f},
        {"zero mass",
         [](GameObject* g) {
             g->AddComponent<SphereCollider>()->radius = 0.25f;
             g->AddComponent<Rigidbody>()->mass = 0;
         },
         -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        GameObject* bad = GameObject::Create("Bad");
        bad->transform()->setPosition({0, 2, 0});
        // Capturing starts before the bad values are set, so an error counts whether it is logged
        // at the call or in a later step.
        LogCapture log;
        c.make(bad);
        // A probe dropped onto the bad object (or past it onto the ground).
        GameObject* probe = Ball("Probe", {0.1f, 6, 0}, 0.2f);
        probe->setLayer(kProbeLayer);
        Steps(150);
        EXPECT_EQ(log.ErrorCount(), 1) << "one line, not one per step";
        EXPECT_EQ(log.Count("'Bad'"), 1) << "names the object";
        EXPECT_TRUE(AllFinite());
        if (c.top >= 0) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, Mathf::Infinity, ~(1 << kProbeLayer)));
            EXPECT_NEAR(hit.point.y, c.top, 0.02f) << "clamped as the log says";
        } else {
            EXPECT_NEAR(bad->transform()->position().y, 0.25f, 0.02f) << "still falls and lands";
        }
        // A probe of radius 0.2 lying on the ground has its centre at 0.2, and higher if it rests
        // on the bad object.
        EXPECT_GT(probe->transform()->position().y, 0.15f) << "never falls through the ground";
        EXPECT_LT(probe->transform()->position().y, 6.0f);
        Destroy(ground);
        Destroy(bad);
        Destroy(probe);
        // The names are reused and AllFinite finds objects by name, so the old ones get a step to
        // go before the next case creates its own.
        Steps(1);
    }
}

TEST_F(BadInputTest, ABodyThatBlowsUpIsStoppedWhereItWas) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* bad = Ball("Bad", {0, 2, 0}, 0.25f);
    auto* rb = bad->GetComponent<Rigidbody>();
    Steps(1);
    LogCapture log;
    rb->velocity = {3e38f, 0, 0};  // finite, but one step takes it past what a float holds
    rb->AddForce({0, 3e38f, 0}, ForceMode::VelocityChange);
    Steps(20);
    EXPECT_TRUE(AllFinite());
    EXPECT_GE(log.Count("'Bad'"), 1);
    // Twenty steps may give two error lines at the most, so a body that has blown up is not
    // reported again in each step.
    EXPECT_LE(log.ErrorCount(), 2);
    // It is an ordinary body again afterwards.
    rb->velocity = {};
    // Back at its first height with no velocity, it has to fall and come to rest one radius, 0.25,
    // above the ground, which shows that gravity and contacts act on it again.
    bad->transform()->setPosition({0, 2, 0});
    Steps(150);
    EXPECT_NEAR(bad->transform()->position().y, 0.25f, 0.05f);
}

}  // namespace
