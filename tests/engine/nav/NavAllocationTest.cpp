#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"

// Counts every allocation of this test program, so steady navigation can be checked to make none.
namespace {
std::atomic<long> gAllocations{0};
}
// Every plain form is replaced, so each allocation is counted and freed by its own kind.
static void* Allocate(std::size_t n) {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

using namespace ls;

TEST(NavAllocationTest, SteadyStepsAndDestinationsDoNotAllocate) {
    World world;
    auto& nav = *world.GetSubsystem<NavigationWorld>();
    NavMeshSource floor;
    floor.AddQuad(-30, -30, 30, 30, 0);
    floor.AddBox({0, 1, 0}, {2, 2, 20});
    ASSERT_TRUE(nav.Bake(floor, {}));

    // Half the agents patrol between two points, half chase a point that moves every frame.
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("agent");
        go->transform()->setPosition({-20.0f + 2.0f * static_cast<float>(i), 0, -20});
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    world.Frame(1.0f / 60.0f);  // the agents' steps below read this frame's deltaTime
    int frame = 0;
    auto step = [&] {
        ++frame;
        const float t = static_cast<float>(frame) / 60.0f;
        const Vector3 quarry(15 * std::cos(t), 0, 15 * std::sin(t));
        for (size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent* a = agents[i];
            if (i % 2) {
                a->SetDestination(quarry);
            } else if (!a->hasPath() || (!a->pathPending() && a->remainingDistance() < 0.5f)) {
                a->SetDestination(a->destination().z < 0 ? Vector3(10, 0, 20) : Vector3(-10, 0, -20));
            }
        }
        nav.AfterUpdate();
    };
    for (int i = 0; i < 120; ++i) step();
    const Vector3 before = agents[0]->transform()->position();
    const long start = gAllocations.load();
    for (int i = 0; i < 240; ++i) step();
    EXPECT_EQ(gAllocations.load() - start, 0);
    EXPECT_GT(Vector3::Distance(agents[0]->transform()->position(), before), 5.0f);  // they did walk
}
