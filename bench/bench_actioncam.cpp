// The action camera at work in the range: one frame while it follows a bullet (framing, field-of-view
// easing, the obstacle cast every physics step, the time step) against the same frame with the camera idle.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/player/PlayerView.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/DestroyAfter.h"

using namespace ls;

namespace {

WorldOptions Options() {
    WorldOptions o;
    o.fixedFrameTime = 0.02f;  // one physics step per frame
    return o;
}

// The range with its rig, and one bullet climbing over it for the whole measurement.
ActionCamera* RangeWithBullet(World& world, GameObject*& bullet) {
    Time::SetFixedDeltaTime(0.02f);
    std::string err;
    if (!world.LoadSceneNow("Range", err)) return nullptr;
    world.Frame();
    ActionCamera* ac = AS_SniperKit::ActionCam.get();
    if (!ac) return nullptr;
    ac->ActionPresets.clear();  // no preset: the benchmark drives the camera itself
    GameObject* tpl = world.LoadTemplate("templates/Bullet.json", err);
    Transform* cam = TakeOverPlayerView()->transform();
    bullet = Instantiate(tpl, cam->position(), Quaternion::Euler(-30, 0, 0));
    bullet->GetComponent<Bullet>()->LifeTime = 1e6f;
    DestroyAfter::Schedule(bullet, 1e6f)->Restart(1e6f);
    world.RunFrames(3);
    return ac;
}

void BM_FrameFollowingABullet(benchmark::State& state) {
    World world(Options());
    GameObject* bullet = nullptr;
    ActionCamera* ac = RangeWithBullet(world, bullet);
    if (!ac) return state.SkipWithError("range scene or rig did not load");
    ac->ObjectLookAt = bullet;
    ac->Follow = true;
    ac->LengthMult = 0.1f;
    ac->FOVTarget = 20;
    ac->ActionBullet(1e6f);
    ac->TimeSet(1);
    for (auto _ : state) {
        ac->InAction = true;  // as a preset's report would: the obstacle cast runs every step
        world.Frame();
    }
    state.counters["view_taken"] = ac->cameraTemp ? 1 : 0;
}
BENCHMARK(BM_FrameFollowingABullet)->Unit(benchmark::kMicrosecond);

void BM_FrameWithIdleActionCamera(benchmark::State& state) {
    World world(Options());
    GameObject* bullet = nullptr;
    if (!RangeWithBullet(world, bullet)) return state.SkipWithError("range scene or rig did not load");
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_FrameWithIdleActionCamera)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
