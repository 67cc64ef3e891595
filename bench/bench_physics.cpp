// Physics on a 500-collider scene: ray casts through our layer against raw btCollisionWorld::rayTest with
// Bullet's stock callbacks on the same Bullet world, a whole physics step with 200 bodies and 30 character
// controllers, and sphere overlaps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeBuilder.h"

using namespace ls;

namespace {

// The benchmarks step through this many prepared rays and wrap round, so the rays are not
// generated inside the timed loops.
constexpr int kRays = 1024;
constexpr float kRayLength = 150;
constexpr float kHalf = 100;  // the scene spans [-100, 100] in x and z

// A small repeatable generator: the same seed gives the same scene and rays in each benchmark. The
// state wraps at 32 bits by unsigned overflow, and Next scales it to between 0 and 1. Range(2, 5)
// with a draw of 0.5 gives 3.5.
struct Lcg {
    uint32_t s;
    float Next() { return (s = s * 1664525u + 1013904223u) / 4294967296.0f; }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

WorldOptions Options() {
    WorldOptions o;
    // Equal to the fixed physics step the scenes set, so one frame advances the simulation by one
    // step.
    o.fixedFrameTime = 0.02f;
    return o;
}

// Ground, 399 static boxes, spheres and capsules (one in ten a trigger, some on layer 2), and 100 bodies
// resting among them: 500 colliders.
void BuildScene(int bodies = 100) {
    // The scene depends on the order of the draws, so an extra draw changes the props and bodies
    // after it. Draws inside braces run left to right, which keeps that order fixed.
    Lcg rng{12345};
    GameObject* ground = GameObject::Create("Ground");
    // The ground box is 1 unit thick and centred half a unit down, which puts its top at y = 0.
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {2 * kHalf, 1, 2 * kHalf};
    for (int i = 0; i < 399; ++i) {
        GameObject* go = GameObject::Create("Prop" + std::to_string(i));
        const float x = rng.Range(-kHalf, kHalf), z = rng.Range(-kHalf, kHalf);
        go->transform()->setPosition({x, rng.Range(0.5f, 6), z});
        go->transform()->setEulerAngles({0, rng.Range(0, 360), 0});
        Collider* c;
        // Cycles through the three shapes, giving 133 of each among the 399 props.
        switch (i % 3) {
            case 0: {
                auto* b = go->AddComponent<BoxCollider>();
                b->size = {rng.Range(0.5f, 4), rng.Range(0.5f, 4), rng.Range(0.5f, 4)};
                c = b;
                break;
            }
            case 1: {
                auto* s = go->AddComponent<SphereCollider>();
                s->radius = rng.Range(0.3f, 2);
                c = s;
                break;
            }
            default: {
                auto* k = go->AddComponent<CapsuleCollider>();
                k->radius = rng.Range(0.2f, 1);
                k->height = rng.Range(2, 5);
                c = k;
                break;
            }
        }
        // Props 0, 10, 20 and so on up to 390 become triggers, 40 in all. The layer change below
        // picks 24 props, and 0, 170 and 340 get both.
        c->isTrigger = i % 10 == 0;
        if (i % 17 == 0) go->setLayer(2);
    }
    for (int i = 0; i < bodies; ++i) {
        GameObject* go = GameObject::Create("Body" + std::to_string(i));
        // With a radius of 0.5, a body placed at this height already touches the ground and has
        // little settling to do.
        go->transform()->setPosition({rng.Range(-kHalf, kHalf), 0.5f, rng.Range(-kHalf, kHalf)});
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        go->AddComponent<Rigidbody>();
    }
}

struct RaySet {
    std::vector<Vector3> origins, directions;
};

// Eye-height rays in every horizontal direction, a little up or down: what a rifle and a scope cast.
const RaySet& Rays() {
    // Built once and shared, so our layer and the raw Bullet tests cast the same rays in the same
    // order.
    static const RaySet set = [] {
        RaySet r;
        Lcg rng{777};
        for (int i = 0; i < kRays; ++i) {
            r.origins.push_back({rng.Range(-kHalf, kHalf), 1.6f, rng.Range(-kHalf, kHalf)});
            const float yaw = rng.Range(0, 6.2831853f);
            // Normalised so that the cast length is a true distance. A ray at the steepest slope,
            // -0.1, drops the 1.6 units to the ground after 16 units of horizontal travel, while
            // an upward one can miss everything.
            r.directions.push_back(
                Vector3(std::cos(yaw), rng.Range(-0.1f, 0.05f), std::sin(yaw)).normalized());
        }
        return r;
    }();
    return set;
}

// A world with the scene built and settled.
struct Scene {
    // The world exists before the constructor body runs, which is what lets BuildScene create
    // objects in it.
    World world{Options()};
    Scene() {
        Time::SetFixedDeltaTime(0.02f);
        BuildScene();
        // 200 frames of 0.02 seconds make 4 simulated seconds, spent before any timing starts.
        world.RunFrames(200);  // the bodies come to rest
    }
    PhysicsWorld& physics() { return *world.GetSubsystem<PhysicsWorld>(); }
};

void BM_RaycastNearest(benchmark::State& state) {
    Scene scene;
    const RaySet& rays = Rays();
    int i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // The returned bool adds 0 or 1 to the count. Handing the hit to DoNotOptimize keeps the
        // compiler from dropping the work that fills it.
        hits += Physics::Raycast(rays.origins[i], rays.directions[i], hit, kRayLength);
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % kRays;
    }
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastNearest)->MinWarmUpTime(0.2);

void BM_RawRayTestNearest(benchmark::State& state) {
    Scene scene;
    PhysicsWorld& physics = scene.physics();
    const RaySet& rays = Rays();
    int i = 0, hits = 0;
    for (auto _ : state) {
        // The raw test takes an end point instead of a direction and a length; origin plus
        // direction times 150 covers the same segment as the cast above.
        hits += physics.RawRayTestNearest(rays.origins[i], rays.origins[i] + rays.directions[i] * kRayLength);
        i = (i + 1) % kRays;
    }
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawRayTestNearest)->MinWarmUpTime(0.2);

void BM_RaycastAll(benchmark::State& state) {
    Scene scene;
    const RaySet& rays = Rays();
    int i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        // The returned collection is built and destroyed inside the timed loop, so its cost is
        // part of the figure.
        hits +=
            static_cast<int64_t>(Physics::RaycastAll(rays.origins[i], rays.directions[i], kRayLength).size());
        i = (i + 1) % kRays;
    }
    state.counters["hits/ray"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll)->MinWarmUpTime(0.2);

void BM_RawRayTestAll(benchmark::State& state) {
    Scene scene;
    PhysicsWorld& physics = scene.physics();
    const RaySet& rays = Rays();
    int i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        hits += physics.RawRayTestAll(rays.origins[i], rays.origins[i] + rays.directions[i] * kRayLength);
        i = (i + 1) % kRays;
    }
    state.counters["hits/ray"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawRayTestAll)->MinWarmUpTime(0.2);

void BM_OverlapSphere(benchmark::State& state) {
    Scene scene;
    // Radius 20 finds the neighbourhood of a point. Radius 1000 takes in the whole scene from any
    // origin, since the far corner is at most about 283 units away, and so measures gathering all
    // the colliders.
    const float radius = static_cast<float>(state.range(0));
    const RaySet& spots = Rays();
    int i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        found +=
            static_cast<int64_t>(Physics::OverlapSphere(spots.origins[i], radius, Physics::AllLayers).size());
        i = (i + 1) % kRays;
    }
    state.counters["colliders"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Arg(20)->Arg(1000)->MinWarmUpTime(0.2);

// Drives a character controller round a circle, as a walking creature or the player does.
class Walker : public Behaviour {
public:
    float phase = 0;
    void Update() override {
        // The heading turns by half a radian a second, so a speed of 3 gives a circle of radius 6
        // and a lap of about 12.6 seconds.
        phase += Time::deltaTime * 0.5f;
        controller->SimpleMove(Vector3(std::cos(phase), 0, std::sin(phase)) * 3.0f);
    }
    // Update uses this without a null check, so it must be set before the first frame runs;
    // BM_Step does so right after adding the component.
    CharacterController* controller = nullptr;
};
LS_COMPONENT(Walker);

// One frame holding one physics step: range(0) bodies (re-dropped in turn so most are falling or
// settling, not asleep) in the 500-collider scene, and range(1) character controllers walking.
void BM_Step(benchmark::State& state) {
    const int bodyCount = static_cast<int>(state.range(0)), walkers = static_cast<int>(state.range(1));
    World world{Options()};
    Time::SetFixedDeltaTime(0.02f);
    // Leaves out the resting bodies, so only the bodies and walkers created here move among the
    // 400 static colliders.
    BuildScene(0);
    Lcg rng{99};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < bodyCount; ++i) {
        GameObject* go = GameObject::Create("Body" + std::to_string(i));
        go->transform()->setPosition({rng.Range(-30, 30), rng.Range(1, 15), rng.Range(-30, 30)});
        if (i % 2)
            go->AddComponent<SphereCollider>()->radius = 0.4f;
        else
            go->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    for (int i = 0; i < walkers; ++i) {
        GameObject* go = GameObject::Create("Walker" + std::to_string(i));
        go->transform()->setPosition({rng.Range(-40, 40), 1.1f, rng.Range(-40, 40)});
        auto* w = go->AddComponent<Walker>();
        w->controller = go->AddComponent<CharacterController>();
        // A random starting angle keeps the walkers from all heading the same way in step.
        w->phase = rng.Range(0, 6.28f);
    }
    world.RunFrames(100);
    int frame = 0;
    for (auto _ : state) {
        // Each body is lifted back up every 150 frames.
        for (int k = frame % 150; k < bodyCount; k += 150) {
            // With 200 bodies, frame 0 lifts bodies 0 and 150, frame 49 lifts 49 and 199, and
            // frame 50 lifts only 50. With no bodies the loop does nothing.
            Rigidbody* rb = bodies[k];
            rb->transform()->setPosition({rng.Range(-30, 30), 15, rng.Range(-30, 30)});
            // Without this the speed gained in the last fall would carry on from the new height.
            rb->velocity = {};
        }
        world.Frame();
        ++frame;
    }
    // A snapshot after the last frame, not an average; it shows whether the bodies were really
    // being simulated.
    int awake = 0;
    for (Rigidbody* rb : bodies) awake += !rb->IsSleeping();
    state.counters["awake"] = awake;
}
// The four pairs separate the costs: bodies and controllers together, each alone, and the scene
// with neither as the baseline.
BENCHMARK(BM_Step)
    ->ArgNames({"bodies", "controllers"})
    ->Args({200, 30})
    ->Args({200, 0})
    ->Args({0, 30})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
