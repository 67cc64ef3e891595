// Bullets in the range scene: 100 bullets in flight (cost per bullet per physics step, against the two bare
// ray casts through our layer that a bullet's step makes), and a whole kill shot at 300 units, from the
// trigger pull to the creature's death.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/player/PlayerView.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/DestroyAfter.h"
#include "game/weapons/GunKitMecanimKit.h"
#include "game/weapons/Hit_BodyKit.h"

using namespace ls;

namespace {

constexpr int kBullets = 100;

WorldOptions Options() {
    WorldOptions o;
    o.fixedFrameTime = 0.02f;  // one physics step per frame
    return o;
}

bool LoadRange(World& world) {
    Time::SetFixedDeltaTime(0.02f);
    std::string err;
    if (!world.LoadSceneNow("Range", err)) return false;
    world.Frame();
    return true;
}

// 100 bullets from the player's camera, fanned out over the range and climbing, so they stay in flight
// (under gravity and the scene's wind) for the whole measurement.
std::vector<Ref<Bullet>> FireFan(World& world) {
    std::vector<Ref<Bullet>> out;
    std::string err;
    GameObject* tpl = world.LoadTemplate("templates/Bullet.json", err);
    Transform* cam = TakeOverPlayerView()->transform();
    for (int i = 0; i < kBullets; ++i) {
        const float yaw = -40 + 80.0f * i / kBullets;
        const float pitch = -20 - 20.0f * (i % 10) / 10;
        GameObject* b = Instantiate(tpl, cam->position(), Quaternion::Euler(pitch, yaw, 0));
        Bullet* bullet = b->GetComponent<Bullet>();
        bullet->LifeTime = 1e6f;
        DestroyAfter::Schedule(b, 1e6f)->Restart(1e6f);
        out.emplace_back(bullet);
    }
    world.Frame();  // starts: birth casts and trajectory predictions
    return out;
}

void BM_BulletsInFlight100(benchmark::State& state) {
    World world(Options());
    if (!LoadRange(world)) return state.SkipWithError("range scene did not load");
    auto bullets = FireFan(world);
    world.RunFrames(5);
    for (auto _ : state) world.Frame();
    int alive = 0;
    for (auto& b : bullets) alive += b ? 1 : 0;
    state.counters["alive"] = alive;
    state.counters["per_bullet_step_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBullets,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BulletsInFlight100)->Unit(benchmark::kMicrosecond);

// The same scene and frame without bullets: what the bullets add is the difference.
void BM_RangeFrameWithoutBullets(benchmark::State& state) {
    World world(Options());
    if (!LoadRange(world)) return state.SkipWithError("range scene did not load");
    world.RunFrames(5);
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_RangeFrameWithoutBullets)->Unit(benchmark::kMicrosecond);

// Baseline: the same 100 bodies with their trigger spheres, flying the same paths, without the bullet's
// logic: the physics engine's share of a bullet.
void BM_BareBodies100(benchmark::State& state) {
    World world(Options());
    if (!LoadRange(world)) return state.SkipWithError("range scene did not load");
    auto bullets = FireFan(world);
    world.RunFrames(5);
    for (auto& b : bullets) b->setEnabled(false);
    world.Frame();
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_BareBodies100)->Unit(benchmark::kMicrosecond);

// Baseline: the two all-hits casts a flying bullet makes each step (its last 16 units, 40 units ahead),
// straight through our query layer, for 100 bullets' worth of rays.
void BM_BareCastsFor100(benchmark::State& state) {
    World world(Options());
    if (!LoadRange(world)) return state.SkipWithError("range scene did not load");
    auto bullets = FireFan(world);
    world.RunFrames(5);
    std::vector<Vector3> pos, dir;
    for (auto& b : bullets) {
        pos.push_back(b->transform()->position());
        dir.push_back(b->transform()->forward());
    }
    for (auto& b : bullets)
        if (b) Destroy(b->gameObject());
    world.Frame();
    std::vector<RaycastHit> hits;
    for (auto _ : state) {
        for (size_t i = 0; i < pos.size(); ++i) {
            Physics::RaycastAll(pos[i] - dir[i] * 16, dir[i], hits, 16, Bullet::ignoreWalkThru);
            Physics::RaycastAll(pos[i], dir[i], hits, 40);
        }
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_BareCastsFor100)->Unit(benchmark::kMicrosecond);

// A bullet's launch (its start: the kill-shot check, the birth cast and the trajectory prediction) with
// 40 creatures in the range, fired level over the range so the prediction runs its whole arc. The frame
// it starts in, less the same frame without a launch (BM_Frame40Creatures), is the launch.
void Spawn40(World& world) {
    std::string err;
    GameObject* trex = world.LoadTemplate("templates/Trex.json", err);
    for (int i = 0; i < 40; ++i) {
        const float x = -60 + 120.0f * (i % 8) / 7, z = 80 + 60.0f * (i / 8);
        Instantiate(trex, {x, 0, z}, Quaternion::Euler(0, 180, 0));
    }
    world.RunFrames(3);
}

void BM_Launch40Creatures(benchmark::State& state) {
    World world(Options());
    if (!LoadRange(world)) return state.SkipWithError("range scene did not load");
    Spawn40(world);
    std::string err;
    GameObject* tpl = world.LoadTemplate("templates/Bullet.json", err);
    Transform* cam = TakeOverPlayerView()->transform();
    for (auto _ : state) {
        state.PauseTiming();
        // Above the herd, climbing a little: it lands far beyond, so the whole prediction runs.
        GameObject* b = Instantiate(tpl, cam->position() + Vector3(0, 30, 0), Quaternion::Euler(-5, 3, 0));
        state.ResumeTiming();
        world.Frame();
        state.PauseTiming();
        Destroy(b);
        world.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Launch40Creatures)->Unit(benchmark::kMicrosecond);

// The launch's parts alone, on a started bullet: the trajectory prediction over its whole arc, and the
// birth cast of 400 units.
void BM_LaunchParts40Creatures(benchmark::State& state) {
    World world(Options());
    if (!LoadRange(world)) return state.SkipWithError("range scene did not load");
    Spawn40(world);
    std::string err;
    Transform* cam = TakeOverPlayerView()->transform();
    GameObject* b = Instantiate(world.LoadTemplate("templates/Bullet.json", err),
                                cam->position() + Vector3(0, 30, 0), Quaternion::Euler(-5, 3, 0));
    world.Frame();
    Bullet* bullet = b->GetComponent<Bullet>();
    const bool prediction = state.range(0) == 0;
    for (auto _ : state) {
        if (prediction)
            bullet->PredictionTrajectory();
        else
            bullet->DetectTarget();
    }
    state.SetLabel(prediction ? "prediction" : "kill-shot ray");
}
BENCHMARK(BM_LaunchParts40Creatures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Frame40Creatures(benchmark::State& state) {
    World world(Options());
    if (!LoadRange(world)) return state.SkipWithError("range scene did not load");
    Spawn40(world);
    for (auto _ : state) {
        world.Frame();
        state.PauseTiming();
        world.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Frame40Creatures)->Unit(benchmark::kMicrosecond);

// 100 bullets launched and flown together: every frame the oldest ten are replaced by ten new ones, so a
// tenth of the bullets launch each step and each bullet lives ten steps.
void BM_BulletsLaunchedAndFlying100(benchmark::State& state) {
    World world(Options());
    if (!LoadRange(world)) return state.SkipWithError("range scene did not load");
    std::string err;
    GameObject* tpl = world.LoadTemplate("templates/Bullet.json", err);
    Transform* cam = TakeOverPlayerView()->transform();
    std::vector<GameObject*> live(kBullets, nullptr);
    int next = 0;
    for (auto _ : state) {
        for (int j = 0; j < kBullets / 10; ++j, next = (next + 1) % kBullets) {
            if (live[next]) Destroy(live[next]);
            const float yaw = -40 + 80.0f * next / kBullets;
            const float pitch = -5 - 20.0f * (next % 10) / 10;
            live[next] = Instantiate(tpl, cam->position(), Quaternion::Euler(pitch, yaw, 0));
        }
        world.Frame();
    }
    state.counters["per_bullet_step_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBullets,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BulletsLaunchedAndFlying100)->Unit(benchmark::kMicrosecond);

// 100 bullets in flight as a rifle's fly: each fired nearly level across the range to either side of the
// lane (clear of the creatures), and flying its whole flight, until it lands or has flown 1,500 units
// (its LifeTime set to 95 steps at 790 units/s), when a new one is fired in its place: about one launch
// a frame, each bullet living up to 95 steps. The frame begins with 100 in flight.
constexpr int kFlightSteps = 95;

void BM_BulletsRealFlight100(benchmark::State& state) {
    World world(Options());
    if (!LoadRange(world)) return state.SkipWithError("range scene did not load");
    std::string err;
    GameObject* tpl = world.LoadTemplate("templates/Bullet.json", err);
    Transform* cam = TakeOverPlayerView()->transform();
    std::vector<Ref<Bullet>> live(kBullets);
    int frame = 0, shots = 0;
    auto refill = [&] {
        for (int i = 0; i < kBullets; ++i) {
            // The first hundred leave one slot at a time over a flight's length, so lives stay staggered.
            if (live[i] || frame < i * kFlightSteps / kBullets) continue;
            const float side = (shots % 2) ? 1.0f : -1.0f;
            const float yaw = side * (60 + 60.0f * static_cast<float>(shots * 37 % 100) / 100);
            const float pitch =
                -1.5f + 2.0f * static_cast<float>(shots * 13 % 10) / 10;  // 1.5° up to 0.5° down
            GameObject* b = Instantiate(tpl, cam->position(), Quaternion::Euler(pitch, yaw, 0));
            Bullet* bullet = b->GetComponent<Bullet>();
            bullet->LifeTime = kFlightSteps * 0.02f;
            live[i] = bullet;
            ++shots;
        }
    };
    for (; frame < 3 * kFlightSteps; ++frame) {
        refill();
        world.Frame();
    }
    const int before = shots;
    for (auto _ : state) {
        refill();
        world.Frame();
        ++frame;
    }
    state.counters["launches_per_frame"] =
        static_cast<double>(shots - before) / static_cast<double>(state.iterations());
    state.counters["per_bullet_step_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBullets,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BulletsRealFlight100)->Unit(benchmark::kMicrosecond);

// From the trigger pull at the head of the creature 300 units away to its death: the birth ray, the
// slowed kill-shot flight that homes through wind and gravity, the impact, the ragdoll.
void BM_ShotToDeath300(benchmark::State& state) {
    int frames = 0;
    std::unique_ptr<World> owner;
    for (auto _ : state) {
        state.PauseTiming();
        owner.reset();
        owner = std::make_unique<World>(Options());
        World& world = *owner;
        if (!LoadRange(world)) return state.SkipWithError("range scene did not load");
        GameObject* trex = GameObject::Find("Trex 300");
        Ref<DamageManagerKit> victim = trex->GetComponent<DamageManagerKit>();
        Vector3 aim;
        for (Hit_BodyKit* z : trex->GetComponentsInChildren<Hit_BodyKit>())
            if (z->hitPoint == "Head") aim = z->GetComponent<Collider>()->bounds().center;
        Camera* cam = TakeOverPlayerView();
        cam->transform()->LookAt(aim);
        std::string err;
        auto* gun = Instantiate(world.LoadTemplate("templates/Rifle.json", err), cam->transform())
                        ->GetComponent<GunKitMecanimKit>();
        gun->NormalCamera = cam;
        world.RunFrames(15);
        state.ResumeTiming();
        gun->Shoot();
        int n = 0;
        for (; n < 1000 && victim; ++n) world.Frame();
        frames = n;
        if (victim) state.SkipWithError("the creature did not die");
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ShotToDeath300)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
