/*
 * Checks that joints hold bodies together under load: a ragdoll that is shot and falls, a hanging
 * stick that must respect its swing limit, and a body carried by another until the joint is
 * removed. AddBone makes one body with its shape and ties it to its parent, and BuildRagdoll
 * chains such bones outwards from the pelvis, so a parent has to exist before its children. Each
 * pivot is recorded in the frames of both bones it joins. After the simulation the two records are
 * turned back into world points, and the distance between them shows whether the joint held.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"

using namespace ls;
using ls::testing::PhysicsTest;

namespace {

class JointTest : public PhysicsTest {
protected:
    // The root bone has no joint and no parent, so both stay null and the pivot on the parent is
    // unused.
    struct Bone {
        GameObject* go;
        Rigidbody* rb;
        CharacterJoint* joint = nullptr;
        Transform* parent = nullptr;
        Vector3 anchorOnParent;  // the joint's pivot in the parent bone's frame, as built
    };

    // A bone at world `pos` under `parent`, a capsule along `axis` (0 x, 1 y) or a sphere (-1), joined
    // to the parent's body at world `pivot` by a character joint.
    Bone& AddBone(const std::string& name, Bone* parent, const Vector3& pos, int axis, float radius,
                  float length, const Vector3& pivot) {
        GameObject* go = GameObject::Create(name, parent ? parent->go->transform() : nullptr);
        // The position is set in world space and before the joint is made, because the pivot is
        // converted to this bone's frame with the transform as it stands at that moment.
        go->transform()->setPosition(pos);
        // A sphere has no length, so that argument is ignored for it.
        if (axis < 0) {
            go->AddComponent<SphereCollider>()->radius = radius;
        } else {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->direction = axis;
            c->radius = radius;
            c->height = length;
        }
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 2;
        Bone b{go, rb};
        if (parent) {
            b.joint = go->AddComponent<CharacterJoint>();
            b.joint->connectedBody = parent->rb;
            b.joint->anchor = go->transform()->InverseTransformPoint(pivot);
            b.parent = parent->go->transform();
            // The same world point as the joint's anchor, seen from the parent. The two coincide
            // when built and should stay together for as long as the joint holds.
            b.anchorOnParent = b.parent->InverseTransformPoint(pivot);
        }
        bones.push_back(b);
        // The reference points into the vector and is good only until the vector grows, which is
        // why BuildRagdoll reserves room first.
        return bones.back();
    }

    // Twelve bones in a standing pose, feet `lift` above the ground.
    void BuildRagdoll(float lift) {
        // References to earlier bones are still in use while later ones are added. Four bones on
        // the middle line and four on each side make exactly twelve; adding more needs a larger
        // number here, or those references would dangle.
        bones.reserve(12);
        const Vector3 up(0, lift, 0);
        Bone& pelvis = AddBone("Pelvis", nullptr, Vector3(0, 1.0f, 0) + up, 0, 0.15f, 0.4f, {});
        Bone& spine =
            AddBone("Spine", &pelvis, Vector3(0, 1.27f, 0) + up, 1, 0.12f, 0.3f, Vector3(0, 1.1f, 0) + up);
        Bone& chest =
            AddBone("Chest", &spine, Vector3(0, 1.58f, 0) + up, 1, 0.15f, 0.35f, Vector3(0, 1.42f, 0) + up);
        AddBone("Head", &chest, Vector3(0, 1.88f, 0) + up, -1, 0.12f, 0, Vector3(0, 1.76f, 0) + up);
        // Mirrors the limbs by the sign of x. Each lower limb is joined to the upper one just
        // made, the arms start from the chest and the legs from the pelvis.
        for (float side : {-1.0f, 1.0f}) {
            const std::string s = side < 0 ? "L" : "R";
            Bone& upper = AddBone("UpperArm" + s, &chest, Vector3(0.37f * side, 1.62f, 0) + up, 0, 0.06f,
                                  0.36f, Vector3(0.19f * side, 1.62f, 0) + up);
            AddBone("Forearm" + s, &upper, Vector3(0.73f * side, 1.62f, 0) + up, 0, 0.05f, 0.34f,
                    Vector3(0.56f * side, 1.62f, 0) + up);
            Bone& thigh = AddBone("Thigh" + s, &pelvis, Vector3(0.12f * side, 0.68f, 0) + up, 1, 0.08f, 0.44f,
                                  Vector3(0.12f * side, 0.9f, 0) + up);
            AddBone("Shin" + s, &thigh, Vector3(0.12f * side, 0.24f, 0) + up, 1, 0.07f, 0.42f,
                    Vector3(0.12f * side, 0.46f, 0) + up);
        }
    }

    std::vector<Bone> bones;
};

TEST_F(JointTest, RagdollFallsAndSettlesWithoutComingApart) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    BuildRagdoll(1.0f);
    // Checked first, because the loops below would pass without testing anything if there were no
    // bones.
    ASSERT_EQ(bones.size(), 12u);
    Steps(1);
    // A shot in the chest knocks it over.
    GameObject::Find("Chest")->GetComponent<Rigidbody>()->AddForce({0, 0, 12}, ForceMode::Impulse);
    float highest = 0;
    for (int step = 0; step < 400; ++step) {
        Steps(1);
        for (const Bone& b : bones) {
            const Vector3 p = b.go->transform()->position();
            // Asserted in each step, so a failure names the first bone and step at which it went
            // wrong, before the trouble spreads through the joints.
            ASSERT_TRUE(p.isFinite()) << b.go->name() << " at step " << step;
            highest = std::fmax(highest, p.y);
            ASSERT_LT(b.rb->velocity.magnitude(), 30.0f) << b.go->name() << " flies off at step " << step;
        }
    }
    // The head is the highest bone and starts with its centre at 1.88 + 1 = 2.88, so 3.1 allows
    // only a small rise.
    EXPECT_LT(highest, 2.0f + 1.0f + 0.1f) << "nothing is thrown upwards";
    for (const Bone& b : bones) {
        SCOPED_TRACE(b.go->name());
        const Vector3 p = b.go->transform()->position();
        EXPECT_LT(p.y, 0.6f) << "lying on the ground";
        EXPECT_GT(p.y, 0.0f) << "not through it";
        EXPECT_LT(Vector3(p.x, 0, p.z).magnitude(), 3.0f) << "near where it fell";
        EXPECT_LT(b.rb->velocity.magnitude(), 0.2f) << "at rest";
        if (b.joint) {
            // Both pivot records are brought back to world space. A gap means that the joint has
            // been pulled apart, even if each bone by itself looks fine.
            const Vector3 mine = b.go->transform()->TransformPoint(b.joint->anchor);
            const Vector3 theirs = b.parent->TransformPoint(b.anchorOnParent);
            EXPECT_LT(Vector3::Distance(mine, theirs), 0.05f) << "still joined at the pivot";
        }
    }
}

TEST_F(JointTest, CharacterJointKeepsTheSwingWithinItsLimit) {
    // A stick hanging from a fixed anchor, pushed sideways hard: it swings no further than the limit.
    struct Case {
        float swing;
    };
    for (const Case& c : {Case{20}, Case{60}}) {
        SCOPED_TRACE(c.swing);
        GameObject* stick = GameObject::Create("Stick");
        stick->transform()->setPosition({0, 5, 0});
        auto* cap = stick->AddComponent<CapsuleCollider>();
        cap->radius = 0.1f;
        cap->height = 2;
        auto* rb = stick->AddComponent<Rigidbody>();
        auto* joint = stick->AddComponent<CharacterJoint>();
        // The stick is 2 long and centred at y = 5, so this anchor is at world height 6, the point
        // checked in each step below. No connected body is set, so it hangs from the world.
        joint->anchor = {0, 1, 0};  // its top end, tied to the world
        joint->axis = {0, 1, 0};    // twist along the stick
        joint->swingAxis = {0, 0, 1};
        joint->swing1Limit = c.swing;
        joint->swing2Limit = c.swing;
        Steps(1);
        // 10 units per second is far more than the limit lets the stick use up, so it swings out
        // until the joint stops it.
        rb->AddForce({10, 0, 0}, ForceMode::VelocityChange);
        float widest = 0;
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            const Vector3 down = stick->transform()->TransformDirection({0, -1, 0});
            // The angle between the stick's own down direction and the world's, 0 when it hangs
            // straight. The widest value must come within 6 degrees of the limit on either side,
            // so 14 to 26 for a limit of 20.
            widest = std::fmax(widest, Vector3::Angle(down, Vector3::down()));
            ASSERT_LT(Vector3::Distance(stick->transform()->TransformPoint({0, 1, 0}), {0, 6, 0}), 0.05f);
        }
        EXPECT_LT(widest, c.swing + 6.0f);
        EXPECT_GT(widest, c.swing - 6.0f) << "reaches the limit";
        Destroy(stick);
        Steps(1);
    }
}

TEST_F(JointTest, FixedJointCarriesTheOtherBodyAndReleasesItWhenRemoved) {
    GameObject* a = Ball("A", {0, 5, 0}, 0.3f);
    a->GetComponent<Rigidbody>()->useGravity = false;
    // Kinematic, so it is a support that the weight of B cannot pull down.
    a->GetComponent<Rigidbody>()->isKinematic = true;
    GameObject* b = Ball("B", {1, 5, 0}, 0.3f);
    auto* joint = b->AddComponent<FixedJoint>();
    joint->connectedBody = a->GetComponent<Rigidbody>();
    // In this 1 s a free body would fall almost 5 units, so staying near y = 5 shows that the
    // joint carries it.
    Steps(50);
    EXPECT_NEAR(b->transform()->position().y, 5.0f, 0.05f) << "held up by the fixed body";
    EXPECT_NEAR(b->transform()->position().x, 1.0f, 0.05f);
    Destroy(joint);
    // Half a second of free fall is about 1.2 units, which takes B from 5 to below 4.
    Steps(25);
    EXPECT_LT(b->transform()->position().y, 4.0f) << "falls once the joint is gone";
}

}  // namespace
