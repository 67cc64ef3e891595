// The player's whole per-frame cost, headless: motor, first-person controller, input controller, weapon
// holder and scope, and the HUD canvas with its on-screen controls, while walking, looking about and
// zoomed with the breath held; against the same world's frame without the player. Reports heap
// allocations per steady frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/MouseLockKit.h"
#include "game/weapons/GunHanddleKit.h"
#include "tests/support/AllocationCounter.h"

LS_DEFINE_ALLOCATION_COUNTER

using namespace ls;

namespace {

std::unique_ptr<World> MakeWorld(bool withPlayer) {
    auto world = std::make_unique<World>(WorldOptions{.fixedFrameTime = 1.0f / 60.0f});
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {400, 1, 400};
    if (withPlayer) {
        std::string err;
        GameObject* tpl = world->LoadTemplate("templates/Player.json", err);
        if (!tpl) return nullptr;
        world->Instantiate(tpl, Vector3(0, 1, 0), Quaternion::identity());
    }
    world->RunFrames(30);
    return world;
}

// Walking forward and turning, so the motor, the bob and the sway all have work.
void Steer(long i) {
    InputInjector::MoveMouseBy({static_cast<float>(i % 7) - 2.0f, static_cast<float>(i % 5) - 2.0f});
}

void Run(benchmark::State& state, bool withPlayer, bool zoomed) {
    std::unique_ptr<World> world = MakeWorld(withPlayer);
    if (!world) return state.SkipWithError("the player template did not load");
    InputInjector::KeyDown(KeyCode::W);
    if (zoomed) {
        InputInjector::KeyDown(KeyCode::LeftShift);
        InputInjector::MouseButton(1, true);
        world->Frame();
        InputInjector::MouseButton(1, false);
    }
    long i = 0;
    for (int warm = 0; warm < 120; ++warm) {
        Steer(i++);
        world->Frame();
    }
    ls::testing::AllocationScope allocations;
    for (auto _ : state) {
        Steer(i++);
        world->Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.count()) / static_cast<double>(state.iterations());
    if (withPlayer)
        if (GunHanddleKit* h = FindObjectOfType<GunHanddleKit>())
            state.counters["zoomed"] = h->currentGunKit && h->currentGunKit->Zooming ? 1 : 0;
    InputInjector::KeyUp(KeyCode::W);
    InputInjector::KeyUp(KeyCode::LeftShift);
    world->Frame();
    MouseLockKit::SetMouseLocked(false);
}

void BM_EmptyFrame(benchmark::State& state) {
    Run(state, false, false);
}
BENCHMARK(BM_EmptyFrame);

void BM_PlayerWalkingAndLooking(benchmark::State& state) {
    Run(state, true, false);
}
BENCHMARK(BM_PlayerWalkingAndLooking);

void BM_PlayerZoomedHoldingBreath(benchmark::State& state) {
    Run(state, true, true);
}
BENCHMARK(BM_PlayerZoomedHoldingBreath);

}  // namespace

BENCHMARK_MAIN();
