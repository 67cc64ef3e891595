// A dead creature's ragdoll settles on the ground, then sinks into it as one rigid piece and goes once
// buried.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/creatures/EnemyDeath.h"

using namespace ls;

namespace {

class DeadBodyTest : public ::testing::Test {
protected:
    DeadBodyTest() : world(Options()) { Time::SetFixedDeltaTime(0.02f); }
    static WorldOptions Options() {
        WorldOptions o;
        o.fixedFrameTime = 0.02f;
        return o;
    }
    // Where each part of the ragdoll is, by name.
    static Bounds ColliderBounds(GameObject* go) {
        std::vector<Collider*> cs = go->GetComponentsInChildren<Collider>();
        Bounds b = cs.at(0)->bounds();
        for (Collider* c : cs) b.Encapsulate(c->bounds());
        return b;
    }
    static std::map<std::string, Vector3> Parts(GameObject* ragdoll) {
        std::map<std::string, Vector3> at;
        for (Rigidbody* rb : ragdoll->GetComponentsInChildren<Rigidbody>())
            at[rb->gameObject()->name()] = rb->transform()->position();
        return at;
    }
    World world;
};

TEST_F(DeadBodyTest, RagdollSinksThroughItsGroundAsOnePieceAndGoesOnceBuried) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
    std::string err;
    GameObject* allosaurus = world.LoadTemplate("templates/AllosaurusRagdoll.json", err);
    ASSERT_TRUE(allosaurus) << err;
    GameObject* body = Instantiate(allosaurus, Vector3::zero(), Quaternion::identity());

    // Its sinking starts `fallAfterSec` after it appears; until then its parts are simulated and come down.
    const auto* death = body->GetComponent<EnemyDeath>();
    ASSERT_TRUE(death);
    world.RunFrames(static_cast<int>(std::lround((death->fallAfterSec - 0.1f) / 0.02f)));
    const auto settled = Parts(body);
    const float lowest = ColliderBounds(body).min().y;
    ASSERT_EQ(settled.size(), 9u);
    for (Rigidbody* rb : body->GetComponentsInChildren<Rigidbody>()) EXPECT_FALSE(rb->isKinematic);
    for (const auto& [name, p] : settled) EXPECT_GT(p.y, -0.2f) << name << " lies on the ground";

    // From then every part is carried down at one unit a second: 3 s later 3 units lower (less the
    // 0.1 s before the sinking starts), each where it was against the others.
    world.RunFrames(150);
    for (Rigidbody* rb : body->GetComponentsInChildren<Rigidbody>())
        EXPECT_TRUE(rb->isKinematic) << rb->gameObject()->name();
    for (const auto& [name, p] : Parts(body)) {
        const Vector3 was = settled.at(name);
        EXPECT_NEAR(p.y, was.y - 2.9f, 0.1f) << name;
        EXPECT_NEAR(p.x, was.x, 0.05f) << name;
        EXPECT_NEAR(p.z, was.z, 0.05f) << name;
    }

    // Removed once its highest point is the margin below where its lowest lay: long before the 10000
    // steps (167 s at 60 frames a second) the sinking is given.
    Ref<GameObject> alive = body;
    float top = 0;
    for (int i = 0; i < 1000 && alive; ++i) {
        top = ColliderBounds(alive.get()).max().y;
        world.RunFrames(1);
    }
    EXPECT_FALSE(alive);
    EXPECT_LT(top, lowest - EnemyDeath::kBuriedMargin + 0.1f);
    EXPECT_GT(top, lowest - EnemyDeath::kBuriedMargin - 0.1f);
}

// Without colliders to say how deep it must go, it is removed after its 10000 steps.
TEST_F(DeadBodyTest, SunkBodyIsRemovedAfterItsTenThousandSteps) {
    GameObject* go = GameObject::Create("Carcass");
    go->AddComponent<EnemyDeath>()->fallAfterSec = 1;
    Ref<GameObject> body = go;
    // Start, 1 s of waiting (50 frames), then one step of 0.02 units down per frame.
    world.RunFrames(1 + 50 + 9999);
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->transform()->position().y, -9999 * 0.02f, 0.05f);
    world.RunFrames(1);
    EXPECT_FALSE(body);
}

}  // namespace
