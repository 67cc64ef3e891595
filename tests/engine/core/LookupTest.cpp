#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/AllocationCounter.h"

using namespace ls;

LS_DEFINE_ALLOCATION_COUNTER

namespace {
class Marker : public Behaviour {};
}  // namespace

// The filling forms give what the returning forms give, skip what the returning forms skip, and reuse the
// caller's buffer.
TEST(LookupTest, FillingFormsMatchReturningFormsWithoutAllocating) {
    World world;
    GameObject* a = GameObject::Create("a");
    a->setTag("Enemy");
    a->AddComponent<Marker>();
    GameObject* b = GameObject::Create("b", a->transform());
    b->setTag("Enemy");
    b->AddComponent<Marker>();
    GameObject* hidden = GameObject::Create("hidden", a->transform());
    hidden->setTag("Enemy");
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    GameObject* gone = GameObject::Create("gone");
    gone->setTag("Enemy");
    Destroy(gone->AddComponent<Marker>());
    world.Frame();
    GameObject::Create("civil")->setTag("civilian");

    std::vector<GameObject*> objects{nullptr, nullptr, nullptr, nullptr};  // stale entries are cleared
    std::vector<Marker*> markers;
    markers.reserve(8);
    const Tag enemy("Enemy");
    const Tag nobody("Nobody");  // a tag's first use interns it, which allocates once
    ls::testing::AllocationScope scope;
    EXPECT_EQ(GameObject::FindGameObjectsWithTag(enemy, objects), 3);  // a, b and gone: active ones
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy", objects), 3);
    EXPECT_EQ(FindObjectsOfType<Marker>(markers), 2);
    EXPECT_EQ(FindObjectsOfType<Marker>(markers, true), 3);
    EXPECT_EQ(a->GetComponentsInChildren<Marker>(markers), 2);
    EXPECT_EQ(a->GetComponentsInChildren<Marker>(markers, true), 3);
    EXPECT_EQ(gone->GetComponents<Marker>(markers), 0) << "a destroyed component is not found";
    EXPECT_EQ(GameObject::FindGameObjectsWithTag(nobody, objects), 0);
    if (ls::testing::kCountsAllocations) EXPECT_EQ(scope.count(), 0);

    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{a, b, gone}));
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 3u);
    EXPECT_EQ(a->GetComponentsInChildren<Marker>(true).size(), 3u);
}
