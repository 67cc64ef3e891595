// The Trex creature and its ragdoll: zones as the templates set them, the death that swaps the living
// model for the ragdoll in its pose, and a ragdoll that falls and comes to rest in one piece.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/bulletcam/Environment.h"
#include "game/creatures/CreatureTestKit.h"
#include "game/weapons/Hit_BodyKit.h"
#include "game/weapons/RagdollForceKit.h"

using namespace ls;
using ls::testing::CreatureTest;

namespace {

// Works on the shipped templates and the Range scene rather than on creatures built in code, so a
// change to that data can fail these tests as well as a change to the classes.
class TrexTest : public CreatureTest {
protected:
    // Returns null after recording the load error. The check is not fatal because gtest's fatal
    // checks need a function returning void.
    GameObject* Template(const std::string& path) {
        std::string err;
        GameObject* t = world.LoadTemplate(path, err);
        EXPECT_NE(t, nullptr) << err;
        return t;
    }
    void Ground() {
        GameObject* g = GameObject::Create("Ground");
        g->setTag("scene");
        // The slab is 1 thick and centred at -0.5, so its top is at height 0. The settling test
        // measures sinking against that level.
        g->transform()->setPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {200, 1, 200};
    }
};

TEST_F(TrexTest, ZonesCarryTheirCodesLabelsAndFindTheCreature) {
    GameObject* trex = Instantiate(Template("templates/Trex.json"), {0, 0, 50}, Quaternion::Euler(0, 180, 0));
    // The zones look up their damage manager and root object in this frame, and both are checked
    // below.
    Frames(1);
    auto* dm = trex->GetComponent<DamageManagerKit>();
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(trex->CompareTag("Enemy"));
    EXPECT_FALSE(dm->deadbody.empty());
    EXPECT_EQ(dm->hp, dm->maxHp);

    // The label a zone carries and its number must agree. The numbers are what ApplyDamage takes
    // as its last argument: the killing test below passes 1 for the head.
    const std::map<std::string, int> codes = {{"Body", 0}, {"Head", 1}, {"Arm", 2}, {"Leg", 3}, {"Ass", 4}};
    std::map<int, int> zonesPerCode;
    auto zones = trex->GetComponentsInChildren<Hit_BodyKit>();
    EXPECT_GE(zones.size(), 10u);
    for (Hit_BodyKit* z : zones) {
        SCOPED_TRACE(z->gameObject()->name());
        EXPECT_TRUE(z->CompareTag("Enemy"));
        // Has to stop the test on an unknown label, because codes.at on the next line would throw.
        ASSERT_TRUE(codes.count(z->hitPoint)) << z->hitPoint;
        EXPECT_EQ(z->Suffix, codes.at(z->hitPoint));
        EXPECT_GT(z->bonusPoint, 0);
        EXPECT_EQ(z->damageManage.get(), dm);
        EXPECT_EQ(z->RootObject.get(), trex);
        EXPECT_NE(z->GetComponent<Collider>(), nullptr);
        // Counts zones by code, so a code that no zone uses leaves the map with fewer than five
        // entries.
        ++zonesPerCode[z->Suffix];
    }
    EXPECT_EQ(zonesPerCode.size(), 5u) << "head, body, arms, legs and hindquarters";
    EXPECT_EQ(trex->transform()->Find("Head")->GetComponent<Hit_BodyKit>()->DamageMult, 10.0f);

    // Its health bar shows from the first bullet hit.
    ASSERT_TRUE(dm->healthBar);
    EXPECT_FALSE(dm->healthBar->activeSelf());
    // The damage goes straight to the manager, so no zone multiplier applies. False means the
    // creature survived.
    EXPECT_FALSE(dm->ApplyDamage(40, Vector3(), trex->transform()->Find("Body")->gameObject(), 50.0f));
    EXPECT_TRUE(dm->healthBar->activeSelf());
    // 40 of 100 hp are gone, and the filler is scaled to the 0.6 that remain.
    EXPECT_FLOAT_EQ(dm->healthBarFiller->transform()->localScale().x, 0.6f);
}

// The swap at death matches parts to bones by name. A part without a namesake would have no bone
// to hand its pose to, and one with a different rest position would not line up.
TEST_F(TrexTest, RagdollHasABoneForEveryPartOfTheLivingModel) {
    GameObject* alive = Template("templates/Trex.json");
    GameObject* ragdoll = Template("templates/TrexRagdoll.json");
    for (Transform* part : alive->transform()->children()) {
        if (!part->GetComponent<Hit_BodyKit>()) continue;  // the health bar has no bone
        SCOPED_TRACE(part->gameObject()->name());
        Transform* bone = ragdoll->transform()->Find(part->gameObject()->name());
        ASSERT_NE(bone, nullptr);
        EXPECT_NE(bone->GetComponent<Rigidbody>(), nullptr);
        EXPECT_LT(Vector3::Distance(bone->localPosition(), part->localPosition()), 1e-5f);
    }
}

// Bodies of a ragdoll dropped from a standing pose: all at rest after a few seconds, none through the
// ground or flung away, every joint still holding its two bones together.
TEST_F(TrexTest, RagdollFallsAndSettlesWithoutExploding) {
    Ground();
    GameObject* ragdoll =
        Instantiate(Template("templates/TrexRagdoll.json"), {0, 0.5f, 0}, Quaternion::Euler(0, 30, 0));
    // Collected once and used for the whole run, so nothing may destroy a bone in between.
    auto bodies = ragdoll->GetComponentsInChildren<Rigidbody>();
    ASSERT_GE(bodies.size(), 12u);
    bodies[0]->AddForce({2000, 0, 0}, ForceMode::Impulse);  // a push, as a killing hit gives
    // Taken before the first frame, while the ragdoll still stands.
    const float startHeight = ragdoll->transform()->Find("Head")->position().y;
    float lowest = 1e9f;
    for (int i = 0; i < 600; ++i) {  // 12 s: a heavy body rocks a while before it rests
        Frames(1);
        // Checked in each frame rather than at the end, since a bone could sink and be pushed out
        // again before it rests.
        for (Rigidbody* rb : bodies) lowest = std::min(lowest, rb->transform()->position().y);
    }
    EXPECT_LT(ragdoll->transform()->Find("Head")->position().y, startHeight - 1) << "it fell";
    // The ground's top is at 0. The margin allows a bone's own origin to lie slightly lower than
    // that.
    EXPECT_GT(lowest, -0.3f) << "nothing sank through the ground";
    for (Rigidbody* rb : bodies) {
        SCOPED_TRACE(rb->gameObject()->name());
        const Vector3 p = rb->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_LT(Vector3::Distance(p, ragdoll->transform()->position()), 15.0f);
        // Both speeds must be near zero. A bone spinning in place would pass the first check
        // alone.
        EXPECT_LT(rb->velocity.magnitude(), 0.05f);
        EXPECT_LT(rb->angularVelocity.magnitude(), 0.05f);
    }
    // Asking for the base type takes in character joints and fixed joints alike.
    for (Joint* j : ragdoll->GetComponentsInChildren<Joint>()) {
        SCOPED_TRACE(j->gameObject()->name());
        ASSERT_TRUE(j->connectedBody);
        // Both bodies' views of the pivot: from this bone and from where the bones started relative to
        // each other.
        const Vector3 pivot = j->transform()->TransformPoint(j->anchor);
        // The anchor is local to the bone, so its length equals the world distance from bone to
        // pivot as long as the bone has no scale. An anchor of length 0.5 must give a pivot 0.5
        // away, and the gap is then 0.
        const float gap =
            Vector3::Distance(pivot, j->transform()->position()) - Vector3::Distance(j->anchor, Vector3());
        EXPECT_NEAR(gap, 0, 1e-3f);
        // Measures between the bones' origins, not at the joint, so the limit has to leave room
        // for the length of a bone.
        const float apart =
            Vector3::Distance(j->transform()->position(), j->connectedBody->transform()->position());
        EXPECT_LT(apart, 3.0f) << "bones stay joined";
    }
}

TEST_F(TrexTest, KillingZoneHitSwapsInTheRagdollInPoseAndPushesTheStruckBone) {
    // Needed before the kill, because the dead creature is reported to game and scores, which are
    // both read below.
    AddGameplay();
    Ground();
    GameObject* camObject = GameObject::Create("ActionCamera");
    auto* cam = camObject->AddComponent<ActionCamera>();
    // The camera is reached through this static, so it is set before the shot.
    AS_SniperKit::ActionCam = cam;
    GameObject* trex = Instantiate(Template("templates/Trex.json"), {3, 0, 40}, Quaternion::Euler(0, 200, 0));
    Frames(1);
    // A pose of its own: the head turned and lifted, and an impact effect stuck to it.
    Transform* head = trex->transform()->Find("Head");
    // Moves the head away from where the template puts it. A ragdoll left in its own default pose
    // would then fail the comparison below.
    head->setLocalPosition(head->localPosition() + Vector3(0.3f, 0.4f, 0));
    head->setLocalRotation(Quaternion::Euler(-20, 15, 0));
    GameObject* fx = GameObject::Create("FX", trex->transform());
    // World positions and rotations are saved before the kill, since the living model is gone by
    // the time they are compared. The effect has no zone and so is left out.
    std::map<std::string, std::pair<Vector3, Quaternion>> pose;
    for (Transform* part : trex->transform()->children())
        if (part->GetComponent<Hit_BodyKit>())
            pose[part->gameObject()->name()] = {part->position(), part->rotation()};

    auto* dm = trex->GetComponent<DamageManagerKit>();
    const Vector3 push(0, 0, 3000);
    // 1000 points far exceed the creature's hp, so the call returns true for a kill. The head
    // object names the struck bone, and push is the force handed on to it.
    EXPECT_TRUE(dm->ApplyDamage(1000, push, head->gameObject(), 120.0f, 1));
    // The living model is exchanged for the ragdoll by the end of this frame.
    Frames(1);
    ASSERT_TRUE(game->playerDeadBody) << "the controller holds the last ragdoll";
    GameObject* ragdoll = game->playerDeadBody.get();
    EXPECT_EQ(ragdoll->name(), "TrexRagdoll(Clone)");
    EXPECT_EQ(GameObject::Find("Trex(Clone)"), nullptr);
    // This one kill leaves two entries in the score record.
    EXPECT_EQ(scores->kills.size(), 2u);

    for (auto& [name, p] : pose) {
        SCOPED_TRACE(name);
        Transform* bone = ragdoll->transform()->Find(name);
        ASSERT_NE(bone, nullptr);
        // The ragdoll was made after this frame's physics step: it stands exactly in the living pose.
        EXPECT_LT(Vector3::Distance(bone->position(), p.first), 1e-4f);
        EXPECT_LT(Quaternion::Angle(bone->rotation(), p.second), 0.05f);
    }
    Transform* ragHead = ragdoll->transform()->Find("Head");
    // The action camera now follows the ragdoll's head, the counterpart of the zone that was hit,
    // as the living head no longer exists.
    EXPECT_EQ(cam->ObjectLookAt.get(), ragHead->gameObject());
    EXPECT_EQ(fx->transform()->parent(), ragdoll->transform()) << "stuck effects go with the body";
    // A force becomes velocity only in a physics step, so the push can be read one frame after the
    // pose was compared.
    Frames(1);
    const Vector3 v = ragHead->GetComponent<Rigidbody>()->velocity;
    EXPECT_GT(v.z, 1.0f) << "pushed along the hit";
    // The push has only a z part, so sideways speed, which can come from the joints, must stay the
    // smaller one.
    EXPECT_GT(v.z, std::abs(v.x));
}

TEST_F(TrexTest, RagdollForceLaunchesEveryBoneOnce) {
    GameObject* ragdoll =
        Instantiate(Template("templates/TrexRagdoll.json"), {0, 50, 0}, Quaternion::identity());
    ragdoll->AddComponent<RagdollForceKit>()->startingVelocity = {0, 4, 9};
    // Switched off before the first frame, so the launch has to reach a bone that is inactive when
    // it happens.
    ragdoll->transform()->Find("Tail2")->gameObject()->SetActive(false);  // inactive bones too
    Frames(1);
    // The argument true includes inactive bones. Without it Tail2 would be skipped and go
    // unchecked.
    for (Rigidbody* rb : ragdoll->GetComponentsInChildren<Rigidbody>(true)) {
        SCOPED_TRACE(rb->gameObject()->name());
        // Only z is compared, because gravity has already changed y. The tolerance leaves room for
        // the joints pulling on the bones.
        EXPECT_NEAR(rb->velocity.z, 9, 0.5f);
    }
}

TEST_F(TrexTest, CreatureWithAMissingRagdollTemplateIsRefusedAtLoad) {
    const Json scene = Json::parse(R"({"objects": [{"name": "Beast", "tag": "Enemy", "components": [
        {"type": "DamageManagerKit", "deadbody": ["templates/NoSuchRagdoll.json"]}]}]})");
    std::string err;
    // The missing template is reported when the scene loads, not when the creature dies. The
    // message must name the scene file, the path of the object and the field, so that whoever
    // edits the data can find the entry.
    EXPECT_FALSE(world.LoadSceneDocument(scene, "Broken.json", err));
    EXPECT_NE(err.find("Broken.json"), std::string::npos) << err;
    EXPECT_NE(err.find("/Beast"), std::string::npos) << err;
    EXPECT_NE(err.find("deadbody"), std::string::npos) << err;
}

// The range: creatures 25, 120 and 300 units out from the player's spot, each head in a clear line of
// fire from there; a practice box; the wind holder registered.
TEST_F(TrexTest, RangeSceneHasItsTargetsInClearLinesOfFire) {
    // Created before the load, so that errors logged while loading are counted too.
    LogCapture log;
    std::string err;
    // Fatal, because the rest of the test looks up objects of this scene.
    ASSERT_TRUE(world.LoadSceneNow("Range", err)) << err;
    Frames(2);
    EXPECT_EQ(log.ErrorCount(), 0);
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    const Vector3 eye = camera->transform()->position();
    EXPECT_TRUE(AS_SniperKit::Environment);
    for (float d : {25.0f, 120.0f, 300.0f}) {
        SCOPED_TRACE(d);
        GameObject* trex = GameObject::Find("Trex " + std::to_string(static_cast<int>(d)));
        ASSERT_NE(trex, nullptr);
        Vector3 flat = trex->transform()->position() - eye;
        // The distances are meant along the ground, so the difference in height between the eye
        // and the creature is dropped.
        flat.y = 0;
        EXPECT_NEAR(flat.magnitude(), d, 0.1f);
        Transform* head = trex->transform()->Find("Head");
        const Vector3 toHead = head->position() - eye;
        RaycastHit hit;
        // The ray goes 5 units past the head's centre and reports what it meets first. Anything
        // standing in between, the creature's own body included, would be returned instead of the
        // head.
        ASSERT_TRUE(Physics::Raycast(eye, toHead.normalized(), hit, toHead.magnitude() + 5));
        EXPECT_EQ(hit.collider->gameObject(), head->gameObject());
    }
    GameObject* box = GameObject::Find("Practice Box");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->GetComponent<BulletHiter>(), nullptr);
}

}  // namespace
