// Per-frame cost of the input model: turning a frame's device events into the state game code reads, with
// ten fingers on the screen, and the reads a gameplay frame makes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/CnInputManager.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "tests/support/AllocationCounter.h"

LS_DEFINE_ALLOCATION_COUNTER

using namespace ls;

namespace {

constexpr int kFingers = 10;

// Eight fingers sliding, two resting; every 16th frame one finger lifts and comes down again, so fingers
// are added and removed as in play.
void QueueTouchFrame(long i) {
    for (int f = 0; f < 8; ++f)
        InputInjector::TouchMoved(
            f, {100.0f + f * 100 + static_cast<float>(i % 50), 200.0f + static_cast<float>(i % 30)});
    if (i % 16 == 0) InputInjector::TouchEnded(9);
    if (i % 16 == 1) InputInjector::TouchBegan(9, {1200, 100});
}

void PutFingersDown() {
    for (int f = 0; f < kFingers; ++f) InputInjector::TouchBegan(f, {100.0f + f * 100, 200});
}

void BM_InputUpdate10Touches(benchmark::State& state) {
    World world;
    PutFingersDown();
    world.Frame();
    InputSystem* input = InputSystem::Get();
    long i = 0;
    for (int warm = 0; warm < 64; ++warm) {
        QueueTouchFrame(i++);
        input->BeginFrame();
    }
    ls::testing::AllocationScope allocations;
    for (auto _ : state) {
        QueueTouchFrame(i++);
        input->BeginFrame();
        benchmark::DoNotOptimize(Input::touchCount());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.count()) / static_cast<double>(state.iterations());
    state.counters["touches"] = Input::touchCount();
}
BENCHMARK(BM_InputUpdate10Touches);

void BM_InputUpdateIdle(benchmark::State& state) {
    // Baseline: the same update with no events and no fingers.
    World world;
    world.Frame();
    InputSystem* input = InputSystem::Get();
    for (auto _ : state) input->BeginFrame();
}
BENCHMARK(BM_InputUpdateIdle);

void BM_Frame10Touches(benchmark::State& state) {
    // A whole frame of an otherwise empty world with the same ten fingers.
    World world;
    PutFingersDown();
    world.Frame();
    long i = 0;
    for (auto _ : state) {
        QueueTouchFrame(i++);
        world.Frame();
    }
}
BENCHMARK(BM_Frame10Touches);

void BM_EmptyFrame(benchmark::State& state) {
    World world;
    world.Frame();
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_EmptyFrame);

void BM_GameplayReads(benchmark::State& state) {
    // What the gameplay input controller and the touch zones read in one frame, through the on-screen
    // control package with three on-screen controls registered.
    World world;
    VirtualButton fire("Fire1"), jump("Jump");
    VirtualAxis look("Mouse X");
    PutFingersDown();
    world.Frame();
    const KeyCode keys[] = {KeyCode::LeftShift, KeyCode::R, KeyCode::Q, KeyCode::Z,
                            KeyCode::X,         KeyCode::C, KeyCode::V};
    for (auto _ : state) {
        float sum = CnInputManager::GetAxis("Mouse X") + CnInputManager::GetAxis("Mouse Y") +
                    Input::GetAxis("Horizontal") + Input::GetAxis("Vertical");
        bool any = CnInputManager::GetButton("Jump") || CnInputManager::GetButton("Fire1") ||
                   CnInputManager::GetButtonDown("Fire2") || Input::GetKeyDown(KeyCode::LeftControl);
        for (KeyCode k : keys) any = any || CnInputManager::GetKeyDown(k);
        for (int t = 0; t < CnInputManager::touchCount(); ++t) sum += CnInputManager::GetTouch(t).position.x;
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_GameplayReads);

}  // namespace

BENCHMARK_MAIN();
