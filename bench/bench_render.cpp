// A rendered frame at 1280 x 720 through the OpenGL backend, with batching (one instanced call per mesh
// and material) and without (one call per renderer): the fixture range scene, the shipped Range, and a
// field of a thousand primitive parts, and the gameplay scene in each of the five environments. Needs a
// display: run under `xvfb-run -a build/window-rel/bench/bench_render`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Asset.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerView.h"
#include "game/weapons/GunKit.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EnvironmentPlay.h"

LS_DEFINE_ALLOCATION_COUNTER

using namespace ls;

namespace {

Window* TheWindow(std::string& error) {
    static std::unique_ptr<Window> window;
    static std::string why;
    if (!window && why.empty()) {
        WindowOptions o;
        o.samples = 4;
        window = Window::Open(o, why);
        if (window) {
            window->Install();
            AudioSystem::SetPreferredBackend(AudioBackendKind::Null);
            Application::targetFrameRate = -1;
        }
    }
    error = why;
    return window.get();
}

// A thousand parts in four materials and three shapes over a ground plane, lit by the sun: what a busy
// level built from primitives puts in front of the camera. In cubes only (12 triangles a part) the cost of
// issuing calls shows past the cost of shading on a software rasteriser.
void BuildField(bool cubesOnly = false) {
    GameObject* cam = GameObject::Create("Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 12, -45});
    cam->transform()->setEulerAngles({15, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->type = LightType::Directional;
    std::shared_ptr<Material> mats[4];
    const Color colors[4] = {{0.8f, 0.2f, 0.1f}, {0.2f, 0.6f, 0.2f}, {0.3f, 0.3f, 0.8f}, {0.7f, 0.6f, 0.3f}};
    for (int i = 0; i < 4; ++i) {
        mats[i] = std::make_shared<Material>();
        mats[i]->color = colors[i];
    }
    GameObject* ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
    ground->transform()->setLocalScale({12, 1, 12});
    const PrimitiveType shapes[3] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder};
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = CreatePrimitive(cubesOnly ? PrimitiveType::Cube : shapes[i % 3]);
        go->transform()->setPosition(
            {(i % 40) * 2.0f - 39, 0.5f + (i / 40 % 5), (i / 200) * 6.0f + (i / 40 % 5)});
        go->transform()->setEulerAngles({0, i * 7.0f, 0});
        go->GetComponent<MeshRenderer>()->setSharedMaterial(mats[(i / 3) % 4]);
    }
}

void RunFrames(benchmark::State& state, World& world, GLRenderBackend& gl) {
    gl.batching = state.range(0) != 0;
    for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60);
    gl.Finish();
    ls::testing::AllocationScope allocations;
    for (auto _ : state) {
        world.Frame(1.0f / 60);
        gl.Finish();  // the frame is drawn, not just queued
    }
    const long allocated = allocations.count();  // before the counters below allocate
    const GLFrameStats& s = gl.lastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["mesh_calls"] = s.meshCalls;
    state.counters["shadow_calls"] = s.shadowCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = s.triangles;
    state.counters["samples"] = gl.samples();
    state.counters["allocs/frame"] =
        static_cast<double>(allocated) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.SetLabel(gl.batching ? "batched" : "one call per renderer");
}

void BM_RenderFrameRange(benchmark::State& state) {
    std::string error;
    if (!TheWindow(error)) {
        state.SkipWithError(("needs a display (run under xvfb-run -a): " + error).c_str());
        return;
    }
    Assets::SetRoot(std::string(LONGSHOT_DEFAULT_ASSET_DIR) + "/../tests/fixtures/window");
    BuildSettings::Reload();
    WorldOptions wo;
    wo.headless = false;
    World world(wo);
    if (!world.LoadSceneNow("Yard", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RunFrames(state, world, *TheWindow(error)->backend());
    Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR);
    BuildSettings::Reload();
}
BENCHMARK(BM_RenderFrameRange)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The shipped Range scene: terrain, props, three creatures built from primitives, the HUD.
void BM_RenderFrameShippedRange(benchmark::State& state) {
    std::string error;
    if (!TheWindow(error)) {
        state.SkipWithError(("needs a display (run under xvfb-run -a): " + error).c_str());
        return;
    }
    WorldOptions wo;
    wo.headless = false;
    World world(wo);
    if (!world.LoadSceneNow("Range", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RunFrames(state, world, *TheWindow(error)->backend());
}
BENCHMARK(BM_RenderFrameShippedRange)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The shipped Range with 40 Trex from templates/Trex.json (13 parts each) in two rows 30 to 60 units in
// front of the player, nearly all in view: a Survival wave's frame, where batching draws each part of the
// creature in one call for the whole wave.
void BM_RenderFrameFortyCreatures(benchmark::State& state) {
    std::string error;
    if (!TheWindow(error)) {
        state.SkipWithError(("needs a display (run under xvfb-run -a): " + error).c_str());
        return;
    }
    WorldOptions wo;
    wo.headless = false;
    World world(wo);
    GameObject* trex = nullptr;
    if (!world.LoadSceneNow("Range", error) || !(trex = world.LoadTemplate("templates/Trex.json", error))) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 40; ++i)
        world.Instantiate(trex, {-38.0f + 4.0f * static_cast<float>(i % 20), 0, 30.0f + 30.0f * (i / 20)},
                          Quaternion::Euler(0, 180, 0));
    RunFrames(state, world, *TheWindow(error)->backend());
}
BENCHMARK(BM_RenderFrameFortyCreatures)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RenderFrameThousandParts(benchmark::State& state) {
    std::string error;
    if (!TheWindow(error)) {
        state.SkipWithError(("needs a display (run under xvfb-run -a): " + error).c_str());
        return;
    }
    WorldOptions wo;
    wo.headless = false;
    World world(wo);
    BuildField();
    RunFrames(state, world, *TheWindow(error)->backend());
}
BENCHMARK(BM_RenderFrameThousandParts)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RenderFrameThousandCubes(benchmark::State& state) {
    std::string error;
    if (!TheWindow(error)) {
        state.SkipWithError(("needs a display (run under xvfb-run -a): " + error).c_str());
        return;
    }
    WorldOptions wo;
    wo.headless = false;
    World world(wo);
    BuildField(true);
    RunFrames(state, world, *TheWindow(error)->backend());
}
BENCHMARK(BM_RenderFrameThousandCubes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The thousand parts at a quality level: 3 (the default: sun shadows from a 2048-texel map) against 0
// (no shadows, a 700-unit draw distance).
void BM_RenderFrameQuality(benchmark::State& state) {
    std::string error;
    if (!TheWindow(error)) {
        state.SkipWithError(("needs a display (run under xvfb-run -a): " + error).c_str());
        return;
    }
    WorldOptions wo;
    wo.headless = false;
    World world(wo);
    BuildField();
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    TheWindow(error)->backend()->batching = true;
    for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60);
    GLRenderBackend& gl = *TheWindow(error)->backend();
    gl.Finish();
    for (auto _ : state) {
        world.Frame(1.0f / 60);
        gl.Finish();
    }
    const GLFrameStats& s = gl.lastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_calls"] = s.shadowCalls;
    state.SetLabel("quality level " + std::to_string(state.range(0)));
    QualitySettings::SetQualityLevel(3);
}
BENCHMARK(BM_RenderFrameQuality)->Arg(3)->Arg(0)->Unit(benchmark::kMillisecond);

// The lakeside fixture: shore, water, sun disc in view, two shadow casters.
void BM_RenderFrameLakeside(benchmark::State& state) {
    std::string error;
    if (!TheWindow(error)) {
        state.SkipWithError(("needs a display (run under xvfb-run -a): " + error).c_str());
        return;
    }
    Assets::SetRoot(std::string(LONGSHOT_DEFAULT_ASSET_DIR) + "/../tests/fixtures/window");
    BuildSettings::Reload();
    WorldOptions wo;
    wo.headless = false;
    World world(wo);
    if (!world.LoadSceneNow("Lakeside", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RunFrames(state, world, *TheWindow(error)->backend());
    Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR);
    BuildSettings::Reload();
}
BENCHMARK(BM_RenderFrameLakeside)->Arg(1)->Unit(benchmark::kMillisecond);

// The shipped gameplay scene in each environment (argument 0: Desert, DesertNight, Tropical, Volcanic,
// African): Campaign level 1 in play, HUD on, seen from the vantage (argument 1 = 0) or through the scope
// two zoom steps in (1). Before timing, the view is turned through eight headings and the most calls of
// any is reported as `busiest_calls`; the timed frames face the field.
void BM_RenderFrameEnvironment(benchmark::State& state) {
    std::string error;
    if (!TheWindow(error)) {
        state.SkipWithError(("needs a display (run under xvfb-run -a): " + error).c_str());
        return;
    }
    WorldOptions wo;
    wo.headless = false;
    World world(wo);
    GLRenderBackend& gl = *TheWindow(error)->backend();  // the world's, once it is made
    gl.batching = true;
    if (!ls::testing::LoadEnvironmentPlay(world, static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Camera* view = TakeOverPlayerView();
    if (!view) {
        state.SkipWithError("no player view");
        return;
    }
    if (state.range(1) != 0)
        if (GunKit* gun = view->GetComponentInChildren<GunKit>()) {
            gun->ZoomToggle();
            gun->ZoomToggle();
        }
    for (int i = 0; i < 40; ++i) world.Frame(1.0f / 60);
    int busiest = 0;
    for (int heading = 0; heading < 8; ++heading) {
        view->transform()->setEulerAngles({0, heading * 45.0f, 0});
        world.Frame(1.0f / 60);
        gl.Finish();
        busiest = std::max(busiest, gl.lastFrameStats().drawCalls);
    }
    view->transform()->setEulerAngles({0, 0, 0});
    for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);
    gl.Finish();
    for (auto _ : state) {
        world.Frame(1.0f / 60);
        gl.Finish();
    }
    const GLFrameStats& s = gl.lastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_calls"] = s.shadowCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = s.triangles;
    state.counters["busiest_calls"] = busiest;
    static const char* names[] = {"Desert", "DesertNight", "Tropical", "Volcanic", "African"};
    state.SetLabel(std::string(names[state.range(0)]) + (state.range(1) ? ", scope" : ", vantage"));
}
BENCHMARK(BM_RenderFrameEnvironment)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The engine's side alone: the same field collected, culled and sorted for the null backend.
void BM_HeadlessFrameThousandParts(benchmark::State& state) {
    World world;
    BuildField();
    for (int i = 0; i < 10; ++i) world.Frame();
    ls::testing::AllocationScope allocations;
    for (auto _ : state) world.Frame();
    state.counters["allocs/frame"] = static_cast<double>(allocations.count()) /
                                     static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_HeadlessFrameThousandParts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
