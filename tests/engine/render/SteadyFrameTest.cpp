/*
 * Runs a scene of meshes, a line and particles under two cameras until its buffers have grown,
 * then counts heap allocations over 120 more frames and expects none. The warm-up has to come
 * before the AllocationScope opens, or first-time growth would be counted too.
 */
#include "RenderFixture.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/AllocationCounter.h"

LS_DEFINE_ALLOCATION_COUNTER

using namespace ls;

namespace {

class SteadyFrameTest : public ls::testing::RenderFixture {};

TEST_F(SteadyFrameTest, DrawingABusySceneAllocatesNothingOnceWarm) {
    if (!ls::testing::kCountsAllocations) GTEST_SKIP() << "sanitizer allocator";
    MakeCamera("Main", {0, 10, -40}, {10, 0, 0});
    Camera* scope = MakeCamera("Scope", {0, 10, -40}, {10, 0, 0}, "Untagged");
    scope->depth = 1;
    scope->fieldOfView = 10;
    scope->layerCullDistances[3] = 30;
    // A grid of 10 by 6, 3 units apart: i = 59 lands at x 27, z 15.
    for (int i = 0; i < 60; ++i)
        MakePrimitive(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere, {i % 10 * 3.0f, 0, i / 10 * 3.0f},
                      i % 4);
    GameObject::Create("Sun")->AddComponent<Light>()->type = LightType::Directional;
    auto* line = GameObject::Create("Laser")->AddComponent<LineRenderer>();
    line->positions = {{0, 1, 0}, {0, 1, 10}, {5, 1, 20}};
    auto* smoke = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    smoke->emissionRate = 60;
    smoke->startLifetime = 0.5f;
    smoke->bursts = {{1, 20}};
    smoke->duration = 2;
    world.RunFrames(150);  // particles at their steady count, every list grown
    ls::testing::AllocationScope scope_;
    for (int i = 0; i < 120; ++i) {
        // Index 2 already exists, so the line changes in each frame without its list of points
        // having to grow.
        line->SetPosition(2, {5, 1, 20.0f + i});
        world.Frame();
    }
    EXPECT_EQ(scope_.count(), 0);
    EXPECT_GT(smoke->particleCount(), 0);
    EXPECT_EQ(Drawn().cameras.size(), 2u);
}

}  // namespace
