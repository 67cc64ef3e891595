// Creatures per frame: 40 ground creatures chasing the player on the navigation mesh with 10 civilians
// walking their loops, against the same 40 agents driven without the AI and against a bare Detour crowd;
// the frame in which a Survival spawner makes a creature; allocations of a steady frame.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/creatures/CivilianAI.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/creatures/EnemyAI.h"
#include "game/creatures/SharkSpawner.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/menus/ModesSelection.h"
#include "tests/support/AllocationCounter.h"

LS_DEFINE_ALLOCATION_COUNTER

using namespace ls;

namespace {
constexpr int kCreatures = 40;
constexpr int kCivilians = 10;
constexpr float kSide = 240;

// A flat 240 x 240 field with a ring of rocks, baked once per world.
NavMeshSource Field() {
    NavMeshSource s;
    s.AddQuad(-kSide / 2, -kSide / 2, kSide / 2, kSide / 2, 0);
    for (int r = 0; r < 12; ++r) {
        const float a = 0.52f * static_cast<float>(r);
        s.AddBox({60 * std::cos(a), 1, 60 * std::sin(a)}, {4, 2, 4});
    }
    return s;
}

Vector3 Start(int i) {
    const float a = 6.2832f * static_cast<float>(i) / kCreatures;
    return {90 * std::cos(a), 0, 90 * std::sin(a)};
}

// The quarry walks a circle of radius 30 about the centre.
struct Quarry {
    float angle = 0;
    Vector3 Next() {
        angle += 0.004f;
        return {30 * std::cos(angle), 0, 30 * std::sin(angle)};
    }
};

bool Bake(World& world, benchmark::State& state) {
    if (world.GetSubsystem<NavigationWorld>()->Bake(Field(), {})) return true;
    state.SkipWithError("bake failed");
    return false;
}

GameObject* Ground() {
    GameObject* g = GameObject::Create("Ground");
    g->setTag("scene");
    g->transform()->setPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {kSide, 1, kSide};
    return g;
}

GameObject* Player() {
    GameObject* p = GameObject::Create("Player");
    p->setTag("Player");
    auto* dm = p->AddComponent<DamageManagerKit>();
    dm->maxHp = 1 << 30;
    dm->IsPlayer = true;
    p->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
    return p;
}

void Civilians() {
    for (int c = 0; c < kCivilians; ++c) {
        GameObject* path = GameObject::Create("Path");
        const Vector3 o(-100 + 20.0f * static_cast<float>(c), 0, -100);
        for (Vector3 d : {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 10), Vector3(0, 0, 10)})
            GameObject::Create("P", path->transform())->transform()->setPosition(o + d);
        GameObject* v = GameObject::Create("Villager");
        v->setTag("civilian");
        v->transform()->setPosition(o + Vector3(0, 1, -2));
        auto* rb = v->AddComponent<Rigidbody>();
        rb->constraints = RigidbodyConstraints::FreezeRotation;
        auto* col = v->AddComponent<CapsuleCollider>();
        col->center = {0, 0, 0};
        v->AddComponent<DamageManagerKit>();
        auto* ai = v->AddComponent<CivilianAI>();
        ai->waypoint = path;
        ai->speed = 20;
    }
}

void CountAllocations(benchmark::State& state, long before) {
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(ls::testing::allocationCount.load() - before) /
                           static_cast<double>(state.iterations()));
}

// The full AI: each creature searches, chases the moving player, bites within 10 and raises the alarm.
void BM_Creatures40ChasingWith10Civilians(benchmark::State& state) {
    World world;
    if (!Bake(world, state)) return;
    Ground();
    GameObject* game = GameObject::Create("GamePlay");
    GamePlayScene* scene = game->AddComponent<GamePlayScene>();
    GameObject* player = Player();
    scene->player = player;
    for (int i = 0; i < kCreatures; ++i) {
        GameObject* go = GameObject::Create("Raptor");
        go->setTag("Enemy");
        go->transform()->setPosition(Start(i));
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        go->AddComponent<NavMeshAgent>()->speed = 8;
        go->AddComponent<DamageManagerKit>();
        auto* ai = go->AddComponent<EnemyAI>();
        ai->detectRange = 1000;
        ai->runSpeed = 8;
    }
    Civilians();
    Quarry quarry;
    for (int f = 0; f < 120; ++f) {
        player->transform()->setPosition(quarry.Next());
        world.Frame();
    }
    const long before = ls::testing::allocationCount.load();
    for (auto _ : state) {
        player->transform()->setPosition(quarry.Next());
        world.Frame();
    }
    CountAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kCreatures);
}
BENCHMARK(BM_Creatures40ChasingWith10Civilians)->Unit(benchmark::kMicrosecond);

// The same 40 agents told the player's position every frame, with no AI and no civilians.
void BM_Agents40Chasing(benchmark::State& state) {
    World world;
    if (!Bake(world, state)) return;
    Ground();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kCreatures; ++i) {
        GameObject* go = GameObject::Create("agent");
        go->transform()->setPosition(Start(i));
        agents.push_back(go->AddComponent<NavMeshAgent>());
        agents.back()->speed = 8;
        agents.back()->stoppingDistance = 10;
    }
    Quarry quarry;
    auto step = [&] {
        const Vector3 q = quarry.Next();
        for (NavMeshAgent* a : agents) a->SetDestination(q);
        world.Frame();
    };
    for (int f = 0; f < 120; ++f) step();
    const long before = ls::testing::allocationCount.load();
    for (auto _ : state) step();
    CountAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kCreatures);
}
BENCHMARK(BM_Agents40Chasing)->Unit(benchmark::kMicrosecond);

// The baseline: a bare Detour crowd on the same mesh, the agents of bench_nav, the same chase.
void BM_RawCrowd40Chasing(benchmark::State& state) {
    World world;
    if (!Bake(world, state)) return;
    auto* nav = world.GetSubsystem<NavigationWorld>();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(kCreatures, 0.5f, nav->detourMesh());
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    params.maxAcceleration = 8;
    params.maxSpeed = 8;
    params.collisionQueryRange = 6;
    params.pathOptimizationRange = 15;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 3;
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const float ext[3] = {2, 4, 2};
    for (int i = 0; i < kCreatures; ++i) {
        const Vector3 p = Start(i);
        crowd->addAgent(&p.x, &params);
    }
    Quarry quarry;
    const float dt = 1.0f / 60.0f;
    auto step = [&] {
        const Vector3 q = quarry.Next();
        dtPolyRef ref = 0;
        float at[3];
        query->findNearestPoly(&q.x, ext, crowd->getFilter(0), &ref, at);
        for (int i = 0; i < kCreatures; ++i) crowd->requestMoveTarget(i, ref, at);
        crowd->update(dt, nullptr);
    };
    for (int f = 0; f < 120; ++f) step();
    for (auto _ : state) step();
    dtFreeCrowd(crowd);
    state.SetItemsProcessed(state.iterations() * kCreatures);
}
BENCHMARK(BM_RawCrowd40Chasing)->Unit(benchmark::kMicrosecond);

// The frame of a Survival spawn: the Raptor template copied (nine zones, model, animator, ragdoll list),
// set up for the wave and started.
void BM_SurvivalWaveSpawnFrame(benchmark::State& state) {
    World world;
    if (!Bake(world, state)) return;
    Ground();
    GameObject* game = GameObject::Create("GamePlay");
    GamePlayScene* scene = game->AddComponent<GamePlayScene>();
    scene->player = Player();
    scene->enemyWaves = 1;
    scene->survivalMode.enemyWaveCount = {1 << 30};
    ModesSelection* modes = GameObject::Create("Modes")->AddComponent<ModesSelection>();
    modes->modeType = ModeType::Survival;
    ModesSelection::instance = modes;
    std::string err;
    GameObject* raptor = world.LoadTemplate("templates/Raptor.json", err);
    if (!raptor) {
        state.SkipWithError(err.c_str());
        return;
    }
    auto* spawner = GameObject::Create("Spawner")->AddComponent<SharkSpawner>();
    spawner->enemyPrefabs = {raptor};
    GameObject* point = GameObject::Create("Point");
    point->transform()->setPosition({0, 0, 40});
    spawner->enemyPositions = {point->transform()};
    spawner->autoSpawner = false;
    world.RunFrames(3);
    for (auto _ : state) {
        spawner->SpawnEnemy();
        world.Frame();
        state.PauseTiming();
        if (GameObject* made = spawner->spawnedPositions[0].get()) Destroy(made);
        world.Frame();
        state.ResumeTiming();
    }
    ModesSelection::instance.reset();
}
BENCHMARK(BM_SurvivalWaveSpawnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
