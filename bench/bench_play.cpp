// The busiest headless frame of a play: the shipped GameplayScene in Survival, its play started through
// the mission panel, with N creatures from templates/Trex.json chasing the player on the navigation mesh
// (each handed the player's position every frame, as an attacking creature's AI does), 10 civilians
// walking between spots, 10 bullets from templates/Bullet.json in flight, and the HUD (health, ammunition,
// score, timer, wave banner) live. Run with N = 10, 40 and 160 to show how the frame grows.
#include <benchmark/benchmark.h>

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
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/MissionsTextTyping.h"
#include "game/menus/LevelsSelection.h"
#include "game/menus/ModesSelection.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/DestroyAfter.h"
#include "tests/support/AllocationCounter.h"

// Defines the allocation counter that BM_PlayFrame reads before and after its loop.
LS_DEFINE_ALLOCATION_COUNTER

using namespace ls;

namespace {

constexpr int kCivilians = 10;
constexpr int kBullets = 10;

using bench::Ground;

WorldOptions Options() {
    WorldOptions o;
    // Shorter than the 0.02 second physics step set in Populate, so six frames hold five steps and
    // some frames have none.
    o.fixedFrameTime = 1.0f / 60.0f;
    return o;
}

struct Play {
    // A reference tests false once its bullet is destroyed, which is how Refill finds the slots to
    // fill.
    std::vector<Ref<Bullet>> bullets;
    const GameObject* bulletTemplate = nullptr;
    int shots = 0;
};

// A bullet leaving the camera steeply upward, so it stays in flight for a long while.
Ref<Bullet> Fire(World& world, Play& play) {
    Transform* cam = Camera::main()->transform();
    const int i = play.shots++;
    // Spreads the shots over ten yaws, 6 degrees apart, and seven pitches. Shot 13 gets yaw -12
    // and pitch -42, and a combination comes back only after 70 shots.
    const float yaw = -30 + 60.0f * static_cast<float>(i % kBullets) / kBullets;
    const float pitch = -30 - 2.0f * static_cast<float>(i % 7);
    GameObject* b = world.Instantiate(play.bulletTemplate, cam->position(), Quaternion::Euler(pitch, yaw, 0));
    Bullet* bullet = b->GetComponent<Bullet>();
    // Both the bullet's own lifetime and its destroy timer are raised, as either could otherwise
    // end the flight early.
    bullet->LifeTime = 1e6f;
    DestroyAfter::Schedule(b, 1e6f)->Restart(1e6f);
    return bullet;
}

bool Populate(World& world, int creatures, Play& play, std::string& err) {
    Time::SetFixedDeltaTime(0.02f);
    GameObject* holders = world.CreateObject("Holders");
    // The mode and level holders must survive the scene load below, and their static instances are
    // set before it so the scene can find Survival chosen when it starts.
    world.DontDestroyOnLoad(holders);
    ModesSelection::instance = holders->AddComponent<ModesSelection>();
    ModesSelection::instance->modeType = ModeType::Survival;
    LevelsSelection::instance = holders->AddComponent<LevelsSelection>();
    if (!world.LoadSceneNow("GameplayScene", err)) return false;
    world.Frame();
    // Stands in for the player confirming the mission panel. The frame before lets the scene start
    // up, and the one after lets the confirmation take effect. If there is no panel this is
    // skipped, and BM_PlayFrame checks afterwards that the play is running.
    if (auto* mission = world.FindObjectOfType<MissionsTextTyping>()) mission->ok();
    world.Frame();
    GameObject* trex = world.LoadTemplate("templates/Trex.json", err);
    play.bulletTemplate = world.LoadTemplate("templates/Bullet.json", err);
    if (!trex || !play.bulletTemplate) return false;
    Transform* player = GameObject::Find("Player")->transform();
    for (int i = 0; i < creatures; ++i) {
        // Rings of 20 between 70 and 160 units out.
        const float a = 6.2831853f * static_cast<float>(i % 20) / 20.0f;
        // Integer division picks the ring. Creature 25 is sixth in the second ring, so its angle
        // is a quarter turn and its radius 80, which puts it at about x = 0, z = 140.
        const float r = 70.0f + 10.0f * static_cast<float>(i / 20);
        GameObject* t =
            world.Instantiate(trex, Ground(r * std::cos(a), 60 + r * std::sin(a)), Quaternion::identity());
        auto* agent = t->AddComponent<NavMeshAgent>();
        agent->radius = 1.0f;
        agent->height = 4.0f;
        agent->speed = 6.0f;
        agent->stoppingDistance = 4.0f;
        auto* chaser = t->AddComponent<bench::CrowdChaser>();
        // The agent and target are filled in before the next frame runs.
        chaser->agent = agent;
        chaser->quarry = player;
    }
    for (int i = 0; i < kCivilians; ++i) {
        GameObject* c = GameObject::Create("Civilian");
        // The civilians stand in a row 4 units apart, from x = -20 to x = 16.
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
    for (int i = 0; i < kBullets; ++i) play.bullets.push_back(Fire(world, play));
    // Half a simulated second of untimed frames, so the start-up of the new objects stays out of
    // the figures.
    world.RunFrames(30);
    return true;
}

// Replaces lost bullets in place, so the list keeps its ten entries. It runs inside the timed
// loop, so the cost and allocations of a new shot are counted.
void Refill(World& world, Play& play) {
    for (auto& b : play.bullets)
        if (!b) b = Fire(world, play);
}

void BM_PlayFrame(benchmark::State& state) {
    World world(Options());
    Play play;
    std::string err;
    if (!Populate(world, static_cast<int>(state.range(0)), play, err))
        return state.SkipWithError(err.c_str());
    // A paused play would give a cheap frame and a misleading time, so that case is reported as an
    // error.
    if (!GamePlayScene::instance || GamePlayScene::instance->IsPause)
        return state.SkipWithError("the play did not start");
    // Read after Populate, so loading and warm-up allocations are left out of the per-frame
    // average.
    const long allocsBefore = ls::testing::allocationCount.load();
    for (auto _ : state) {
        world.Frame();
        Refill(world, play);
    }
    auto* nav = world.GetSubsystem<NavigationWorld>();
    state.counters["agents"] = nav ? nav->agentCount() : 0;
    state.counters["objects"] = static_cast<double>(world.objects().size());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(ls::testing::allocationCount.load() - allocsBefore) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlayFrame)->ArgName("creatures")->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
