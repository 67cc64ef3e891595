/*
 * Checks how transforms combine down a tree and how objects are looked up in it. A parent with
 * position, rotation and scale is given a child, whose world pose is then followed through moves
 * and changes of parent. The second test covers paths, tags and layer masks. Each test builds its
 * own World before it creates objects.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace ls;

namespace {
// Compares with a tolerance, because rotations leave small rounding errors in each component.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, HierarchyComposesPoseAndKeepsWorldPoseOnReparent) {
    World world;
    Transform* parent = GameObject::Create("p")->transform();
    parent->setPosition({10, 0, 0});
    parent->setRotation(Quaternion::Euler(0, 90, 0));
    parent->setLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("c", parent)->transform();
    child->setLocalPosition({0, 0, 1});
    // Local forward of the parent is world right; scaled by two.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(parent->TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(child->forward(), Vector3::right());
    ExpectNear(parent->TransformDirection(Vector3::forward()), Vector3::right());
    ExpectNear(parent->localToWorldMatrix().MultiplyPoint3x4({0, 0, 1}), {12, 0, 0});

    // Moving the parent moves the child (cached world pose is refreshed).
    parent->setPosition({0, 5, 0});
    ExpectNear(child->position(), {2, 5, 0});

    Transform* other = GameObject::Create("o")->transform();
    other->setPosition({-3, 0, 0});
    // Keeping the world pose means working out a new local one: (2, 5, 0) seen from (-3, 0, 0) is
    // (5, 5, 0).
    child->SetParent(other, true);
    ExpectNear(child->position(), {2, 5, 0});
    ExpectNear(child->forward(), Vector3::right());
    ExpectNear(child->lossyScale(), {2, 2, 2});
    child->SetParent(parent, false);  // keeps the local pose instead
    // The local position from the other parent is carried over unchanged, so this time the world
    // position is what moves.
    ExpectNear(child->localPosition(), {5, 5, 0});

    EXPECT_EQ(child->root(), parent);
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(parent->GetChild(0), child);
    EXPECT_EQ(parent->Find("c"), child);
    EXPECT_EQ(parent->Find("missing"), nullptr);
    // The child is already below the parent; accepting this would make a loop without a root.
    parent->SetParent(child);  // a cycle is refused
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST(Transform, FindByPathAndTags) {
    World world;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    GameObject* c = GameObject::Create("C", b->transform());
    c->setTag("Enemy");
    // A transform searches from its own children down, while the leading slash in the next line
    // starts at the roots.
    EXPECT_EQ(a->transform()->Find("B/C"), c->transform());
    EXPECT_EQ(GameObject::Find("/A/B/C"), c);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), c);
    EXPECT_TRUE(c->CompareTag("Enemy"));
    EXPECT_FALSE(c->CompareTag("enemy")) << "tags compare exactly";
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    // Layer 2 is "Ignore Raycast", so the default mask has to leave it out.
    EXPECT_FALSE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, 2));
    EXPECT_TRUE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, 0));
}
