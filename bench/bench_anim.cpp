// Per-frame cost of animation: 200 animated creatures of 20 bones each, sampled and posed every frame,
// against the same curves sampled into a plain array (no components, no transforms, no blending).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "tests/support/AllocationCounter.h"

using namespace ls;

// Heap allocations, counted to show that steady animation allocates nothing per frame.
LS_DEFINE_ALLOCATION_COUNTER

namespace {
constexpr int kCreatures = 200;
constexpr int kLimbs = 4;
constexpr int kBonesPerLimb = 5;  // 20 bones: four chains of five

std::string BonePath(int limb, int bone) {
    std::string p;
    for (int b = 0; b <= bone; ++b)
        p += (b ? "/" : "") + std::string("L") + std::to_string(limb) + "B" + std::to_string(b);
    return p;
}

// A looping clip keying every bone's rotation (Euler, 5 keys) and position (3 keys).
std::shared_ptr<AnimationClip> GaitClip(const char* name, float length, float swing) {
    Json curves = Json::array();
    for (int l = 0; l < kLimbs; ++l)
        for (int b = 0; b < kBonesPerLimb; ++b) {
            Json rot = Json::array(), pos = Json::array();
            for (int k = 0; k <= 4; ++k) {
                float t = length * k / 4;
                rot.push_back({t, swing * ((k % 2) ? 1 : -1) * (b + 1), 3.0f * l, 0});
            }
            for (int k = 0; k <= 2; ++k) pos.push_back({length * k / 2, 0, 0.5f + 0.05f * k, 0});
            curves.push_back({{"path", BonePath(l, b)}, {"rotation", rot}, {"position", pos}});
        }
    std::string err;
    return AnimationClip::FromJson(
        {{"name", name}, {"length", length}, {"wrapMode", "Loop"}, {"curves", curves}}, name, err);
}

std::shared_ptr<AnimatorController> Controller(bool blending) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters.push_back({"movementX", AnimatorControllerParameterType::Float});
    c->states.push_back({"Walk", GaitClip("Walk", 1.0f, 20), 1, true, {}});
    c->states.push_back({"Run", GaitClip("Run", 0.6f, 35), 1, true, {}});
    // With blending, every creature stays inside a long Walk -> Run transition: two clips mixed per frame.
    AnimatorStateTransition t;
    t.from = 0;
    t.to = 1;
    t.conditions.push_back({0, AnimatorConditionMode::Greater, 1.5f});
    t.duration = blending ? 1e6f : 0;
    c->transitions.push_back(t);
    c->states[0].transitions.push_back(0);
    c->BindClipPaths();
    return c;
}

GameObject* Creature(int i) {
    GameObject* root = GameObject::Create("Creature" + std::to_string(i));
    for (int l = 0; l < kLimbs; ++l) {
        Transform* parent = root->transform();
        for (int b = 0; b < kBonesPerLimb; ++b)
            parent =
                GameObject::Create("L" + std::to_string(l) + "B" + std::to_string(b), parent)->transform();
    }
    return root;
}

void RunFrames(benchmark::State& state, World& world) {
    for (int i = 0; i < 3; ++i) world.Frame();  // bind, start, settle
    long before = ls::testing::allocationCount.load();
    for (auto _ : state) world.Frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(ls::testing::allocationCount.load() - before) /
                           static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kCreatures * kLimbs * kBonesPerLimb);
}

void BM_Animators200x20(benchmark::State& state) {
    const bool blending = state.range(0) != 0;
    World world;
    auto controller = Controller(blending);
    for (int i = 0; i < kCreatures; ++i) {
        auto* a = Creature(i)->AddComponent<Animator>();
        a->controller = controller;
        a->SetFloat("movementX", blending ? 2.0f : 0.0f);
        a->Play("Walk", 0, static_cast<float>(i) / kCreatures);  // out of step, like a herd
    }
    RunFrames(state, world);
}
BENCHMARK(BM_Animators200x20)->Arg(0)->Arg(1)->ArgName("blending");

void BM_LegacyAnimations200x20(benchmark::State& state) {
    World world;
    auto walk = GaitClip("Walk", 1.0f, 20);
    for (int i = 0; i < kCreatures; ++i) {
        auto* a = Creature(i)->AddComponent<Animation>();
        a->clip = walk;
    }
    RunFrames(state, world);
}
BENCHMARK(BM_LegacyAnimations200x20);

// The baseline: the same sampling (one clip, every bone, every creature) into a plain array of poses.
void BM_PlainSampling200x20(benchmark::State& state) {
    auto walk = GaitClip("Walk", 1.0f, 20);
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Pose> poses(kCreatures * walk->curves.size());
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        size_t k = 0;
        for (int c = 0; c < kCreatures; ++c) {
            float local =
                AnimationClip::WrapTime(t + static_cast<float>(c) / kCreatures, walk->length, WrapMode::Loop);
            for (const TransformCurve& curve : walk->curves) {
                poses[k].position = curve.SamplePosition(local);
                poses[k].rotation = curve.SampleRotation(local);
                ++k;
            }
        }
        benchmark::DoNotOptimize(poses.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCreatures * kLimbs * kBonesPerLimb);
}
BENCHMARK(BM_PlainSampling200x20);
}  // namespace

BENCHMARK_MAIN();
