/*
 * Steps small scenes and checks how rigid bodies fall, land, stop at walls and own the colliders
 * beneath them. Bodies get their shape from colliders on their own object or on children, and that
 * make-up may change while the world runs. Expected heights follow from the geometry, since each
 * ground box has its top at y = 0. Tests that loop over cases share one world, so each case
 * destroys its objects and runs a step before the next begins. The ownership test instead keeps
 * its objects and lets every change build on the one before.
 */
#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"

using namespace ls;
using ls::testing::PhysicsTest;

namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallingBodyLandsAndRestsOnBox) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = Ball("Ball", {0, 5, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    Steps(10);
    EXPECT_LT(ball->transform()->position().y, 5.0f) << "gravity pulls the body down";
    // After 10 steps, or 0.2 s, the speed is about 9.81 x 0.2 = 1.96 downwards, clear of the limit
    // of 1.
    EXPECT_LT(rb->velocity.y, -1.0f);
    // Another 4.8 s; the drop of 4.5 units takes under a second, and the rest is time to settle.
    Steps(240);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << "rests on the box top";
    EXPECT_NEAR(ball->transform()->position().x, 0.0f, 0.01f);
    EXPECT_LT(rb->velocity.magnitude(), 0.05f);
}

TEST_F(RigidbodyTest, ABodyOfATriggerAloneFliesUnderGravityAndLandsOnceItGetsASolidPart) {
    // A bullet: a body whose only collider is a small trigger sphere, fired level at rifle speed.
    Box("Ground", {0, -0.5f, 0}, {2000, 1, 2000});
    GameObject* bullet = GameObject::Create("Bullet");
    bullet->transform()->setPosition({0, 10, 0});
    auto* trigger = bullet->AddComponent<SphereCollider>();
    trigger->radius = 0.05f;
    trigger->isTrigger = true;
    auto* rb = bullet->AddComponent<Rigidbody>();
    rb->velocity = {790, 0, 0};
    Steps(25);
    // Semi-implicit steps of 0.02 s: 790 x 0.5 s along x; 9.81 x 0.02^2 x (1 + 2 + ... + 25) = 1.2753 down.
    EXPECT_NEAR(bullet->transform()->position().x, 395.0f, 0.01f);
    // The tolerance is tight enough to tell the stepping scheme: the exact parabola would fall
    // 1.2263 in 0.5 s and end at 8.7737, outside it.
    EXPECT_NEAR(bullet->transform()->position().y, 8.7247f, 0.001f);
    EXPECT_NEAR(rb->velocity.y, -4.905f, 0.001f);

    // Stopped, then given two solid balls side by side (a compound): it falls onto the ground and rests.
    rb->velocity = Vector3::zero();
    // The solid parts are added to a live body that so far had only a trigger, so its shape has to
    // be rebuilt in mid-air. With radius 0.5 and centres level with the body, it rests at y = 0.5.
    for (float side : {-0.5f, 0.5f}) {
        GameObject* part = GameObject::Create("Part");
        // Passing false keeps the local pose instead of the world one, so the part goes along to
        // the body rather than staying near the origin.
        part->transform()->SetParent(bullet->transform(), false);
        part->transform()->setLocalPosition({side, 0, 0});
        part->AddComponent<SphereCollider>()->radius = 0.5f;
    }
    Steps(200);
    EXPECT_NEAR(bullet->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(bullet->transform()->position().x, 395.0f, 0.05f);
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    struct Case {
        CollisionDetectionMode mode;
        bool stopped;
    };
    // 790 units per second covers 15.8 units a step; the wall is 0.3 thick.
    for (const Case& c :
         {Case{CollisionDetectionMode::Discrete, false}, Case{CollisionDetectionMode::Continuous, true},
          Case{CollisionDetectionMode::ContinuousDynamic, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* wall = Box("Wall", {0, 0, 20}, {4, 4, 0.3f});
        GameObject* shot = Ball("Shot", {0, 0, 0.3f}, 0.05f);
        auto* rb = shot->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->mass = 0.01f;
        rb->collisionDetectionMode = c.mode;
        // Discrete steps put the shot at z = 0.3, 16.1 and 31.9, so no step ends near the wall,
        // which spans 19.85 to 20.15. Only a sweep along the path can find it.
        rb->velocity = {0, 0, 790};
        Steps(5);
        const float z = shot->transform()->position().z;
        if (c.stopped) {
            EXPECT_LT(z, 20.0f - 0.15f) << "still in front of the wall";
            // The lower bound rules out a shot that was thrown far back or never got near the
            // wall.
            EXPECT_GT(z, 15.0f);
            EXPECT_LT(rb->velocity.z, 790) << "the wall took its speed";
        } else {
            EXPECT_GT(z, 20.0f + 0.15f) << "a discrete body tunnels through";
        }
        Destroy(wall);
        Destroy(shot);
        // Runs a frame between destroying this pair and building the next one at the same places.
        Steps(1);
    }
}

// Counts collision enters on its object.
class EnterCount : public Behaviour {
public:
    // Sits on the body's object, so it also counts contacts made by colliders on child objects.
    void OnCollisionEnter(const Collision&) override { ++count; }
    int count = 0;
};
LS_COMPONENT(EnterCount);

TEST_F(RigidbodyTest, BodiesOfEveryMakeUpLandAndRest) {
    struct Case {
        const char* what;
        // The resting height is the distance from the object down to its lowest surface. A unit
        // box on a child at y = -1 reaches 1 + 0.5 = 1.5 below; the capsule on its side reaches
        // only its radius, 0.25.
        float restY;  // of the body's object
        bool animated;
        int enters = 1;  // one per pair of colliders that meets
    };
    const Case cases[] = {
        {"sphere on the object", 0.5f, false},
        {"box on a child below it", 1.5f, false},
        {"capsule on a child turned on its side", 0.25f, false},
        {"two boxes on children", 0.5f, false, 2},
        {"box on a child that moves within the body", 1.5f, true},
    };
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = GameObject::Create("Body");
        go->transform()->setPosition({0, 3, 0});
        auto* log = go->AddComponent<EnterCount>();
        auto* rb = go->AddComponent<Rigidbody>();
        Transform* moving = nullptr;
        auto child = [&](const Vector3& at) {
            GameObject* ch = GameObject::Create("Part", go->transform());
            ch->transform()->setLocalPosition(at);
            return ch;
        };
        // The row's index picks the shape, so the order of the table and of these branches must
        // stay in step. A row added at the end would fall into the default branch.
        switch (&c - cases) {
            case 0:
                go->AddComponent<SphereCollider>();
                break;
            case 1:
                child({0, -1, 0})->AddComponent<BoxCollider>();
                break;
            case 2: {
                GameObject* ch = child({0, 0, 0});
                ch->transform()->setLocalEulerAngles({0, 0, 90});
                ch->AddComponent<CapsuleCollider>()->radius = 0.25f;
                break;
            }
            case 3:
                child({-1, 0, 0})->AddComponent<BoxCollider>();
                child({1, 0, 0})->AddComponent<BoxCollider>();
                break;
            default:
                moving = child({0, -1, 0})->transform();
                moving->gameObject()->AddComponent<BoxCollider>();
                break;
        }
        for (int i = 0; i < 200; ++i) {
            // The child sways by up to 0.2 along x and never in y, so the resting height stays 1.5
            // while the body's make-up changes on every step.
            if (moving) moving->setLocalPosition({0.2f * std::sin(i * 0.1f), -1, 0});
            Steps(1);
        }
        EXPECT_NEAR(go->transform()->position().y, c.restY, 0.03f);
        // The swaying child may nudge its body a little, so that row gets a wider limit.
        EXPECT_LT(rb->velocity.magnitude(), c.animated ? 0.3f : 0.05f);
        // The count is read after all 200 steps, so a contact that was lost and made again, for
        // instance by rebuilding the shape as the child moves, would show up as an extra enter.
        EXPECT_EQ(log->count, c.enters) << "the landing, kept";
        Destroy(go);
        Steps(1);
    }
}

}  // namespace

// The owner is the nearest enabled body on the collider's own object or above it. A disabled body
// is passed over in favour of the next one up, and with none left the hit reports the crate
// itself.
TEST_F(RigidbodyTest, AChildColliderBelongsToTheBodyAboveItNow) {
    // Two kinematic carts gliding along +x, 10 apart in z; a crate rides one, then the other, then
    // neither. A hit's transform is the body the crate belongs to at that moment.
    auto cart = [&](const char* name, float z) {
        GameObject* go = Ball(name, {0, 0, z}, 0.25f);
        go->GetComponent<Rigidbody>()->isKinematic = true;
        return go;
    };
    GameObject* a = cart("A", 20);
    GameObject* b = cart("B", 30);
    GameObject* crate = Box("Crate", {0, 2, 20}, {1, 1, 1});
    crate->transform()->SetParent(a->transform());
    GameObject* holder = GameObject::Create("Holder");
    // Looks straight down from 5 above the crate, wherever it is now, and meets its top after 4.5,
    // before anything below. A miss gives null, which matches no expected owner.
    auto owner = [&]() -> Transform* {
        RaycastHit hit;
        const Vector3 at = crate->transform()->position();
        if (!Physics::Raycast(at + Vector3(0, 5, 0), Vector3::down(), hit, 10)) return nullptr;
        EXPECT_EQ(hit.collider->gameObject(), crate);
        return hit.transform;
    };
    // The steps run in order on the same objects, so each row's expected owner depends on the
    // changes made by the rows above it.
    const struct {
        const char* step;
        std::function<void()> change;
        GameObject* body;  // null: the crate on its own
    } steps[] = {
        {"on A", [] {}, a},
        {"moved to B", [&] { crate->transform()->SetParent(b->transform()); }, b},
        {"B's body disabled", [&] { b->GetComponent<Rigidbody>()->setEnabled(false); }, nullptr},
        {"B's body back", [&] { b->GetComponent<Rigidbody>()->setEnabled(true); }, b},
        {"under a holder on A",
         [&] {
             holder->transform()->SetParent(a->transform(), false);
             crate->transform()->SetParent(holder->transform());
         },
         a},
        {"the holder given a body", [&] { holder->AddComponent<Rigidbody>()->isKinematic = true; }, holder},
        {"the holder's body disabled", [&] { holder->GetComponent<Rigidbody>()->setEnabled(false); }, a},
        {"taken off", [&] { crate->transform()->SetParent(nullptr); }, nullptr},
        {"a body added under it", [&] { crate->AddComponent<Rigidbody>()->isKinematic = true; }, crate},
    };
    for (const auto& s : steps) {
        s.change();
        // Three steps per change, so the owner must be right on the first step and stay right
        // while carts and crate keep moving.
        for (int i = 0; i < 3; ++i) {
            a->transform()->Translate({0.1f, 0, 0});
            b->transform()->Translate({0.1f, 0, 0});
            crate->transform()->Translate({0, 0, 0.01f});  // moved every step, so its body is asked for
            Steps(1);
            Transform* expected = s.body ? s.body->transform() : crate->transform();
            EXPECT_EQ(owner(), expected) << s.step;
        }
    }
}
