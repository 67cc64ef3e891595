// Navigation on a 500 x 500 terrain: the bake, and 100 agents per frame against a bare Detour crowd.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"

using namespace ls;

namespace {
// Agent count shared by the three crowd benchmarks, so their items-per-second figures can be
// compared directly.
constexpr int kAgents = 100;
constexpr float kSide = 500;

float Height(float x, float z) {
    // Depends on x and z alone, so the mesh vertices, the agents' spots and the moving target
    // agree on where the ground is. The two waves add up to at most 5.5 units above or below zero.
    return 4.0f * std::sin(x / 37.0f) * std::cos(z / 29.0f) + 1.5f * std::sin(x / 11.0f + z / 17.0f);
}

// Rolling ground at one-unit spacing (half a million triangles) with 80 rocks scattered over it.
const NavMeshSource& Terrain() {
    // Built once, on the first call, and then shared by reference. BM_BakeTerrain500 fetches it
    // before its loop so that building the geometry is not timed as part of the bake.
    static const NavMeshSource source = [] {
        NavMeshSource s;
        // A side of 500 cells needs 501 vertices, which gives 251,001 vertices and 500 * 500 * 2 =
        // 500,000 triangles.
        const int n = static_cast<int>(kSide) + 1;
        s.vertices.reserve(n * n);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const float wx = static_cast<float>(x) - kSide / 2, wz = static_cast<float>(z) - kSide / 2;
                s.vertices.push_back({wx, Height(wx, wz), wz});
            }
        for (int z = 0; z + 1 < n; ++z)
            for (int x = 0; x + 1 < n; ++x) {
                const int i = z * n + x;
                // Both triangles of a cell are wound so that their normals point up, which Recast
                // needs to count them as walkable ground. Cell 0 gives the triangles 0, 501, 502
                // and 0, 502, 1.
                for (int t : {i, i + n, i + n + 1, i, i + n + 1, i + 1}) s.indices.push_back(t);
            }
        uint32_t seed = 7;
        // The seed is fixed and the unsigned product wraps, so the rocks are the same on each run.
        // Changing the number or order of the draws moves the rocks that follow.
        auto next = [&] { return (seed = seed * 1664525u + 1013904223u) / 4294967296.0f; };
        for (int r = 0; r < 80; ++r) {
            // Rock centres stay within 230 units of the middle, which is 20 units in from the
            // terrain's edge.
            const float x = (next() - 0.5f) * (kSide - 40), z = (next() - 0.5f) * (kSide - 40);
            s.AddBox({x, Height(x, z) + 1, z}, {2 + 6 * next(), 3, 2 + 6 * next()});
        }
        return s;
    }();
    return source;
}

// Start and goal of agent i and of its later legs: points spread over the terrain.
Vector3 Spot(uint32_t i) {
    // The multiplication wraps at 32 bits and scatters neighbouring indices; the remainder by 4000
    // gives x and the next remainder gives z. Index 0 lands at (-60, -60), while index 1 hashes to
    // 2654435761, whose parts 3761 and 3608 give about (52.8, 48.2).
    uint32_t h = i * 2654435761u;
    const float x = static_cast<float>(h % 4000u) / 4000.0f,
                z = static_cast<float>((h / 4000u) % 4000u) / 4000.0f;
    const float wx = (x - 0.5f) * 120, wz = (z - 0.5f) * 120;  // within 60 units of the centre
    return {wx, Height(wx, wz), wz};
}

void BM_BakeTerrain500(benchmark::State& state) {
    World world;
    auto* nav = world.GetSubsystem<NavigationWorld>();
    const NavMeshSource& terrain = Terrain();
    for (auto _ : state) benchmark::DoNotOptimize(nav->Bake(terrain, {}));
    // These counters describe the last bake of the loop; they are not summed over the iterations.
    state.counters["tiles"] = nav->lastBake().tilesBuilt;
    state.counters["polys"] = nav->lastBake().polygons;
    state.counters["triangles"] = nav->lastBake().triangles;
}
BENCHMARK(BM_BakeTerrain500)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same terrain read back from a cached bake (fingerprint of half a million triangles, file read, tiles).
void BM_LoadCachedTerrain500(benchmark::State& state) {
    World world;
    auto* nav = world.GetSubsystem<NavigationWorld>();
    const auto folder = std::filesystem::temp_directory_path() / "longshot-bench-navcache";
    nav->cacheFolder = folder.string();
    // This untimed bake puts the mesh in the cache folder before the timed ones ask for it.
    nav->Bake(Terrain(), {});
    for (auto _ : state) benchmark::DoNotOptimize(nav->Bake(Terrain(), {}));
    // Checks only the last load, and reports an error instead of a time if that one baked afresh.
    if (!nav->lastBake().fromCache) state.SkipWithError("not read from the cache");
    std::error_code ec;
    // The error code overload keeps a failed clean-up from throwing out of the benchmark.
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_LoadCachedTerrain500)->Unit(benchmark::kMillisecond)->UseRealTime();

// Agents walk between spots; one that arrives takes the next spot, as patrolling creatures do.
void BM_Agents100(benchmark::State& state) {
    World world;
    auto* nav = world.GetSubsystem<NavigationWorld>();
    if (!nav->Bake(Terrain(), {})) {
        state.SkipWithError("bake failed");
        return;
    }
    std::vector<NavMeshAgent*> agents;
    std::vector<uint32_t> leg(kAgents);
    for (int i = 0; i < kAgents; ++i) {
        GameObject* go = GameObject::Create("agent");
        // Agent i takes its spots from index i * 1000 upwards, so agent 3 starts at Spot(3000) and
        // heads for Spot(3001), then Spot(3002). Two agents share an index only after a thousand
        // legs.
        go->transform()->setPosition(Spot(i * 1000));
        agents.push_back(go->AddComponent<NavMeshAgent>());
        agents.back()->SetDestination(Spot(i * 1000 + 1));
        leg[i] = 1;
    }
    // Leaves the first path requests and the initial speeding-up out of the timing.
    world.RunFrames(60);
    for (auto _ : state) {
        world.Frame();
        // An agent whose path is still pending is passed over, so a distance left from before the
        // new path cannot make it skip a leg.
        for (int i = 0; i < kAgents; ++i)
            if (!agents[i]->pathPending() && agents[i]->remainingDistance() < 1.0f)
                agents[i]->SetDestination(Spot(i * 1000 + ++leg[i]));
    }
    state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_Agents100)->Unit(benchmark::kMicrosecond);

// Every agent is told the position of a moving target every frame, as chasing creatures are.
void BM_Agents100Chasing(benchmark::State& state) {
    World world;
    auto* nav = world.GetSubsystem<NavigationWorld>();
    if (!nav->Bake(Terrain(), {})) {
        state.SkipWithError("bake failed");
        return;
    }
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* go = GameObject::Create("agent");
        go->transform()->setPosition(Spot(i * 1000));
        agents.push_back(go->AddComponent<NavMeshAgent>());
        agents.back()->stoppingDistance = 10;
    }
    float angle = 0;
    // Moves the target by 0.01 radian per call on a circle of radius 40, about 0.4 units a frame
    // and 628 frames a lap. It must be called once per frame, since the call itself advances the
    // angle.
    auto quarry = [&] {
        angle += 0.01f;
        const float x = 40 * std::cos(angle), z = 40 * std::sin(angle);
        return Vector3(x, Height(x, z), z);
    };
    for (int f = 0; f < 60; ++f) {
        const Vector3 q = quarry();
        for (NavMeshAgent* a : agents) a->SetDestination(q);
        world.Frame();
    }
    for (auto _ : state) {
        const Vector3 q = quarry();
        for (NavMeshAgent* a : agents) a->SetDestination(q);
        world.Frame();
    }
    state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_Agents100Chasing)->Unit(benchmark::kMicrosecond);

// The baseline: a bare Detour crowd on the same mesh, with the same agents and the same legs.
void BM_RawCrowd100(benchmark::State& state) {
    World world;
    auto* nav = world.GetSubsystem<NavigationWorld>();
    if (!nav->Bake(Terrain(), {})) {
        state.SkipWithError("bake failed");
        return;
    }
    // The crowd refers to the mesh owned by the navigation world, so it is freed at the end of
    // this function, before the World goes.
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(kAgents, 0.5f, nav->detourMesh());
    // Fills four avoidance presets, from coarse to fine sampling; the agents below use number 3.
    // Copying from slot 0 after it was changed carries nothing over, because the same four fields
    // are set again in each pass.
    for (int i = 0; i < 4; ++i) {
        const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd->setObstacleAvoidanceParams(i, &p);
    }
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    params.maxAcceleration = 8;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 6;
    params.pathOptimizationRange = 15;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 3;
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const float ext[3] = {2, 4, 2};
    // Detour wants a polygon as well as a point, so the spot is snapped to the mesh within 2 units
    // sideways and 4 up or down. If none is found the reference stays 0, the request is refused
    // and the agent keeps its former target.
    auto target = [&](int i, const Vector3& p) {
        dtPolyRef ref = 0;
        float at[3];
        query->findNearestPoly(&p.x, ext, crowd->getFilter(0), &ref, at);
        crowd->requestMoveTarget(i, ref, at);
    };
    std::vector<uint32_t> leg(kAgents, 1);
    for (int i = 0; i < kAgents; ++i) {
        const Vector3 p = Spot(i * 1000);
        // A new crowd hands out its slots in order from 0, so the loop index serves as the agent's
        // index from here on.
        crowd->addAgent(&p.x, &params);
        target(i, Spot(i * 1000 + 1));
    }
    const float dt = 1.0f / 60.0f;
    // One simulated second of untimed steps, matching the 60 warm-up frames of BM_Agents100.
    for (int f = 0; f < 60; ++f) crowd->update(dt, nullptr);
    for (auto _ : state) {
        crowd->update(dt, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            // Only a target whose path request has finished counts as reached. The distance is a
            // straight line to the target, not the length of the remaining path.
            const dtCrowdAgent* ag = crowd->getAgent(i);
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && dtVdist(ag->npos, ag->targetPos) < 1.0f)
                target(i, Spot(i * 1000 + ++leg[i]));
        }
    }
    dtFreeCrowd(crowd);
    state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_RawCrowd100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
