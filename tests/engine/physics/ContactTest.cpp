// Trigger and collision callbacks.
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Debug.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeBuilder.h"

using namespace ls;
using ls::testing::PhysicsTest;

namespace {

// One list shared by the listeners of all objects, so events keep the order in which they arrived
// across objects. SetUp empties it, because it outlives each test.
std::vector<std::string> gEvents;

// Logs "<own object>:<Hook>:<other object>" and can destroy or deactivate things from inside a callback.
class ContactLog : public Behaviour {
public:
    // Applied at the end of every hook, Stay and Exit included, and not just at the first contact.
    enum class Act { Nothing, DestroyOther, DestroySelf, DeactivateOther };
    Act act = Act::Nothing;
    void OnTriggerEnter(Collider* c) override { Note("TriggerEnter", c->gameObject()); }
    void OnTriggerStay(Collider* c) override { Note("TriggerStay", c->gameObject()); }
    void OnTriggerExit(Collider* c) override { Note("TriggerExit", c->gameObject()); }
    void OnCollisionEnter(const Collision& c) override {
        last = c;
        // The contacts are copied into a list of their own, which the tests read long after the
        // callback has returned.
        lastContacts.assign(c.contacts.begin(), c.contacts.end());
        Note("CollisionEnter", c.gameObject);
    }
    void Note(const char* what, GameObject* other) {
        // The line is written before anything is destroyed or switched off, so the event is on
        // record and both names are read first.
        gEvents.push_back(gameObject()->name() + ":" + what + ":" + other->name());
        if (act == Act::DestroyOther) Destroy(other);
        if (act == Act::DestroySelf) Destroy(gameObject());
        if (act == Act::DeactivateOther) other->SetActive(false);
    }
    Collision last;
    std::vector<ContactPoint> lastContacts;
};
LS_COMPONENT(ContactLog);

class ContactTest : public PhysicsTest {
protected:
    void SetUp() override { gEvents.clear(); }
    // Hands over the events since the last call and empties the list. Calling it after each single
    // step ties the events to that step.
    std::vector<std::string> Take() {
        auto out = gEvents;
        gEvents.clear();
        return out;
    }
    // A body without gravity sliding along +x at `speed` from x = `from`.
    GameObject* Mover(const std::string& name, float from, float speed) {
        GameObject* go = Ball(name, {from, 0, 0}, 0.25f);
        auto* rb = go->GetComponent<Rigidbody>();
        // Without gravity the body stays on the x axis, so its place after n steps is from + speed
        // * 0.02 * n. A speed of 0 gives a body that just stays there.
        rb->useGravity = false;
        rb->velocity = {speed, 0, 0};
        go->AddComponent<ContactLog>();
        return go;
    }
    int Count(const std::vector<std::string>& events, const std::string& e) {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
};

TEST_F(ContactTest, TriggersAreTestedAtTheEndOfEachStep) {
    // Zone spans x in [4.5, 5.5]; the ball (radius 0.25) moves 1 unit per step, ending steps at x = 1, 2, 3
    // ...
    GameObject* zone = Box("Zone", {5, 0, 0}, {1, 1, 1}, true);
    zone->AddComponent<ContactLog>();
    // A speed of 50 for 0.02 s is exactly 1 unit per step. The ball overlaps the zone only while
    // its centre is between 4.25 and 5.75.
    Mover("Ball", 0, 50);
    std::vector<std::string> perStep;
    for (int step = 1; step <= 8; ++step) {
        Steps(1);
        auto ev = Take();
        std::sort(ev.begin(), ev.end());  // which side of a pair hears first is not promised
        for (const std::string& e : ev) perStep.push_back(std::to_string(step) + " " + e);
    }
    // Only the end of step 5 (x = 5) finds the ball inside; x = 4 and 6 leave it 0.25 short.
    const std::vector<std::string> expected = {
        "5 Ball:TriggerEnter:Zone",
        "5 Zone:TriggerEnter:Ball",
        "6 Ball:TriggerExit:Zone",
        "6 Zone:TriggerExit:Ball",
    };
    EXPECT_EQ(perStep, expected);

    // A slower body stays inside for several steps and hears Stay each of them.
    Mover("Slow", 3.5f, 10);  // inside from x = 4.3 (step 4) to x = 5.7 (step 11)
    int enters = 0, stays = 0, exits = 0;
    for (int step = 0; step < 40; ++step) {
        Steps(1);
        auto ev = Take();
        enters += Count(ev, "Slow:TriggerEnter:Zone");
        stays += Count(ev, "Slow:TriggerStay:Zone");
        exits += Count(ev, "Slow:TriggerExit:Zone");
        EXPECT_EQ(Count(ev, "Slow:TriggerStay:Zone"), Count(ev, "Zone:TriggerStay:Slow"));
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(stays, 7);
}

TEST_F(ContactTest, AFastBodyPassesAThinTriggerUnseen) {
    Box("Zone", {5, 0, 0}, {0.5f, 1, 1}, true)->AddComponent<ContactLog>();
    // The zone covers 4.75 to 5.25. The ball's front is at 4.25 after one step and its back at
    // 7.75 after the next, so no step ends with the two overlapping.
    Mover("Fast", 0, 200);  // ends steps at x = 4, 8: never inside
    Steps(5);
    EXPECT_TRUE(Take().empty());
}

// A pair is reported when at least one side has a body or is a controller, and then both sides
// hear of it. Two static colliders overlap in silence, even if both are triggers.
TEST_F(ContactTest, TriggersNeedAMovingSide) {
    struct Case {
        const char* what;
        bool triggerHasBody, otherHasBody, otherIsController, otherIsTrigger;
        bool reported;
    };
    const Case cases[] = {
        {"static trigger, static collider", false, false, false, false, false},
        {"static trigger, static trigger", false, false, false, true, false},
        {"trigger on a body, static wall", true, false, false, false, true},  // a bullet reaching the scenery
        {"static trigger, body", false, true, false, false, true},
        {"static trigger, character controller", false, false, true, false, true},
        {"trigger on a body, static trigger", true, false, false, true, true},
    };
    for (const Case& c : cases) {
        GameObject* t = Box("T", {0, 0, 0}, {1, 1, 1}, true);
        t->AddComponent<ContactLog>();
        if (c.triggerHasBody) t->AddComponent<Rigidbody>()->useGravity = false;
        GameObject* o = GameObject::Create("O");
        // The centre lies on the trigger's face at x = 0.5, so the two overlap from the start
        // whatever the size of the other shape, and one step is enough.
        o->transform()->setPosition({0.5f, 0, 0});
        if (c.otherIsController) {
            o->AddComponent<CharacterController>()->radius = 0.3f;
        } else {
            auto* b = o->AddComponent<BoxCollider>();
            b->isTrigger = c.otherIsTrigger;
            if (c.otherHasBody) o->AddComponent<Rigidbody>()->useGravity = false;
        }
        o->AddComponent<ContactLog>();
        Steps(1);
        auto ev = Take();
        EXPECT_EQ(Count(ev, "T:TriggerEnter:O"), c.reported ? 1 : 0) << c.what;
        EXPECT_EQ(Count(ev, "O:TriggerEnter:T"), c.reported ? 1 : 0) << c.what;
        Destroy(t);
        Destroy(o);
        Steps(1);
        // Throws away whatever the removal step logged, so that the next case, which reuses the
        // names T and O, counts only its own events.
        Take();
    }
}

TEST_F(ContactTest, CollisionEnterReachesBothSidesOnceWithContacts) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* ball =
        Ball("Ball", {0, 1.25f, 0}, 0.25f);  // falls 1 unit: about 4.4 units per second at impact
    auto* ballLog = ball->AddComponent<ContactLog>();
    // The ball lands after about 0.45 s of these 2 s and then lies on the ground. The contact goes
    // on, yet Enter must be heard only once.
    Steps(100);
    auto ev = Take();
    EXPECT_EQ(Count(ev, "Ball:CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count(ev, "Ground:CollisionEnter:Ball"), 1);

    EXPECT_EQ(ballLog->last.collider, ground->GetComponent<BoxCollider>());
    // The ground has no body, so the ball is given null here, while the ground is given the ball's
    // body.
    EXPECT_EQ(ballLog->last.rigidbody, nullptr);
    EXPECT_EQ(ballLog->last.transform, ground->transform());
    EXPECT_EQ(groundLog->last.rigidbody, ball->GetComponent<Rigidbody>());
    // Falling 1 unit gives sqrt(2 * 9.81), about 4.43. The value is the other side's velocity
    // minus the listener's own, 0 - (-4.4), hence positive in y for the ball.
    EXPECT_NEAR(ballLog->last.relativeVelocity.magnitude(), 4.4f, 0.3f);
    EXPECT_GT(ballLog->last.relativeVelocity.y, 0) << "the ground rises towards the falling ball";
    ASSERT_FALSE(ballLog->lastContacts.empty());
    ASSERT_EQ(groundLog->lastContacts.size(), ballLog->lastContacts.size());
    for (const ContactPoint& p : ballLog->lastContacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3f) << "from the ground towards the ball";
        EXPECT_NEAR(p.point.y, 0, 0.05f);
        EXPECT_EQ(p.thisCollider, ball->GetComponent<Collider>());
    }
    // Each side gets the normal pointing towards itself, so the ground sees the same contacts with
    // the sign turned round.
    for (const ContactPoint& p : groundLog->lastContacts) EXPECT_NEAR(p.normal.y, -1, 1e-3f);
}

TEST_F(ContactTest, ChildCollidersReportToTheirBodysObjectToo) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // The body's object has no collider and the foot has no body of its own, so the foot's box
    // acts as the body's shape and both objects must hear of the landing.
    GameObject* body = GameObject::Create("Body");
    body->transform()->setPosition({0, 2, 0});
    body->AddComponent<Rigidbody>();
    body->AddComponent<ContactLog>();
    GameObject* foot = GameObject::Create("Foot", body->transform());
    foot->transform()->setLocalPosition({0, -0.5f, 0});
    foot->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    foot->AddComponent<ContactLog>();
    Steps(100);
    auto ev = Take();
    EXPECT_EQ(Count(ev, "Foot:CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count(ev, "Body:CollisionEnter:Ground"), 1);
    // The box is centred 0.5 below the body and reaches 0.25 further down, so the body comes to
    // rest at 0.75.
    EXPECT_NEAR(body->transform()->position().y, 0.75f, 0.05f) << "the child's box carries the body";
}

TEST_F(ContactTest, CallbacksMayDestroyOrDeactivateWhatTheyTouch) {
    struct Case {
        ContactLog::Act act;
        const char* what;
    };
    for (const Case& c : {Case{ContactLog::Act::DestroyOther, "destroy other"},
                          Case{ContactLog::Act::DestroySelf, "destroy self"},
                          Case{ContactLog::Act::DeactivateOther, "deactivate other"}}) {
        // Three bodies enter one zone in the same step; the zone acts on each.
        GameObject* zone = Box("Zone", {0, 0, 0}, {4, 1, 1}, true);
        zone->AddComponent<ContactLog>()->act = c.act;
        // The bodies stand still at x = -1, 0 and 1, inside the zone that spans -2 to 2. They
        // carry the same action as the zone, so either side of a pair may remove the other.
        for (int i = 0; i < 3; ++i)
            Mover("M" + std::to_string(i), -1.0f + i, 0)->GetComponent<ContactLog>()->act = c.act;
        Steps(1);
        auto ev = Take();
        // Only one event is certain: the first callback may already remove an object that the
        // other pairs needed.
        EXPECT_GE(ev.size(), 1u) << c.what;
        Steps(3);  // the destroyed are gone; nothing says goodbye for them, nothing crashes
        for (const std::string& e : Take())
            EXPECT_EQ(e.find("TriggerExit"), std::string::npos) << c.what << ": " << e;
        // Which objects are left depends on the action and on who was called first, so each is
        // looked up again instead of using a pointer from before the steps.
        for (auto* go : {GameObject::Find("Zone"), GameObject::Find("M0"), GameObject::Find("M1"),
                         GameObject::Find("M2")})
            if (go) Destroy(go);
        Steps(1);
        Take();
    }
}

}  // namespace
