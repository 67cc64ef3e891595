// The busiest headless frame of play, on the shipped content: the range scene with N Trex from
// templates/Trex.json chasing a moving quarry on the navigation mesh (each given the quarry's position
// every frame, as a chasing creature's AI does), 10 civilians walking between spots, and 10 bullets from
// templates/Bullet.json in flight. This is the regression guard for the whole frame: every later system
// that joins a busy play (creature AI, HUD) belongs in it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/CrowdActors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/player/PlayerView.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/DestroyAfter.h"
#include "tests/support/AllocationCounter.h"

LS_DEFINE_ALLOCATION_COUNTER

using namespace ls;

namespace {

constexpr int kCivilians = 10;
constexpr int kBullets = 10;

using bench::Ground;

// Circles in front of the player, 40 units out, as a fleeing target the creatures chase.
class Quarry : public Behaviour {
public:
    void Update() override {
        angle += 0.6f * Time::deltaTime;
        transform()->setPosition(Ground(30 * std::cos(angle), 60 + 30 * std::sin(angle)));
    }
    float angle = 0;
};
LS_COMPONENT(Quarry);

WorldOptions Options() {
    WorldOptions o;
    o.fixedFrameTime = 1.0f / 60.0f;
    return o;
}

struct Busy {
    std::vector<Ref<Bullet>> bullets;
    const GameObject* bulletTemplate = nullptr;
    int shots = 0;
};

// A bullet leaving the camera steeply upward, so it stays in flight for about a minute of game time.
Ref<Bullet> Fire(World& world, Busy& busy) {
    Transform* cam = TakeOverPlayerView()->transform();
    const int i = busy.shots++;
    const float yaw = -30 + 60.0f * static_cast<float>(i % kBullets) / kBullets;
    const float pitch = -30 - 2.0f * static_cast<float>(i % 7);
    GameObject* b = world.Instantiate(busy.bulletTemplate, cam->position(), Quaternion::Euler(pitch, yaw, 0));
    Bullet* bullet = b->GetComponent<Bullet>();
    bullet->LifeTime = 1e6f;
    DestroyAfter::Schedule(b, 1e6f)->Restart(1e6f);
    return bullet;
}

bool Populate(World& world, int creatures, Busy& busy, std::string& err) {
    Time::SetFixedDeltaTime(0.02f);
    if (!world.LoadSceneNow("Range", err)) return false;
    world.Frame();
    GameObject* trex = world.LoadTemplate("templates/Trex.json", err);
    busy.bulletTemplate = world.LoadTemplate("templates/Bullet.json", err);
    if (!trex || !busy.bulletTemplate) return false;
    Transform* quarry = GameObject::Create("Quarry")->transform();
    quarry->gameObject()->AddComponent<Quarry>();
    for (int i = 0; i < creatures; ++i) {
        // Rings of 20 between 70 and 160 units out, facing the player.
        const float a = 6.2831853f * static_cast<float>(i % 20) / 20.0f;
        const float r = 70.0f + 10.0f * static_cast<float>(i / 20);
        GameObject* t =
            world.Instantiate(trex, Ground(r * std::cos(a), 60 + r * std::sin(a)), Quaternion::identity());
        auto* agent = t->AddComponent<NavMeshAgent>();
        agent->radius = 1.0f;
        agent->height = 4.0f;
        agent->speed = 6.0f;
        agent->stoppingDistance = 4.0f;
        auto* chaser = t->AddComponent<bench::CrowdChaser>();
        chaser->agent = agent;
        chaser->quarry = quarry;
    }
    for (int i = 0; i < kCivilians; ++i) {
        GameObject* c = GameObject::Create("Civilian");
        c->transform()->setPosition(Ground(-20.0f + 4.0f * static_cast<float>(i), 30));
        auto* body = c->AddComponent<CapsuleCollider>();
        body->radius = 0.4f;
        body->height = 1.8f;
        auto* agent = c->AddComponent<NavMeshAgent>();
        agent->radius = 0.4f;
        agent->height = 1.8f;
        auto* w = c->AddComponent<bench::CrowdWalker>();
        w->agent = agent;
        w->seed = i;
    }
    for (int i = 0; i < kBullets; ++i) busy.bullets.push_back(Fire(world, busy));
    world.RunFrames(30);  // starts, first paths, the crowd settles
    return true;
}

// Keeps ten bullets in flight; a bullet that ended is fired again (its launch is part of the frame).
void Refill(World& world, Busy& busy) {
    for (auto& b : busy.bullets)
        if (!b) b = Fire(world, busy);
}

void BM_BusyFrame(benchmark::State& state) {
    World world(Options());
    Busy busy;
    std::string err;
    if (!Populate(world, static_cast<int>(state.range(0)), busy, err))
        return state.SkipWithError(err.c_str());
    const int startShots = busy.shots;
    const long allocsBefore = ls::testing::allocationCount.load();
    for (auto _ : state) {
        world.Frame();
        Refill(world, busy);
    }
    auto* nav = world.GetSubsystem<NavigationWorld>();
    state.counters["agents"] = nav ? nav->agentCount() : 0;
    state.counters["refired"] = busy.shots - startShots;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(ls::testing::allocationCount.load() - allocsBefore) /
                           static_cast<double>(state.iterations()));
    state.counters["per_creature_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// On a machine shared with other work the fastest of several repetitions is the steadiest figure:
// run with --benchmark_repetitions=10 and read the "min" rows beside the medians.
BENCHMARK(BM_BusyFrame)
    ->ArgNames({"creatures", "gathered"})
    ->Args({40, 0})
    ->Args({160, 0})
    ->Args({40, 1})
    ->Args({160, 1})
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
