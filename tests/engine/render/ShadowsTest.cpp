#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RenderFixture.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Shadows.h"

using namespace ls;
using namespace ls::testing;

namespace {

// Where a world point falls in a 1024-texel map of a 100-unit radius box, in texels.
Vector2 Texel(const Matrix4x4& worldToShadow, const Vector3& p) {
    const Vector4 c = worldToShadow * Vector4(p.x, p.y, p.z, 1);
    return {(c.x * 0.5f + 0.5f) * 1024, (c.y * 0.5f + 0.5f) * 1024};
}

float Frac(float v) {
    return v - std::floor(v);
}

// A camera sliding by fractions of a texel (0.195 units here) moves the map by whole texels only, so a
// fixed point of the world keeps its place within its texel and shadow edges do not crawl.
TEST(FitShadowBox, SlidesByWholeTexelsAndKeepsTheRegionAroundTheCentre) {
    const Vector3 sun = Vector3(0.3f, -0.8f, 0.5f).normalized();
    const Vector3 fixed(40, 2, -25);
    const Vector2 first = Texel(FitShadowBox({0, 5, 0}, sun, 100, 1024), fixed);
    for (float slide : {0.05f, 0.13f, 0.4f, 1.7f, 23.9f}) {
        SCOPED_TRACE(slide);
        const Vector2 t = Texel(FitShadowBox({slide, 5, slide * 0.5f}, sun, 100, 1024), fixed);
        EXPECT_NEAR(Frac(t.x + 0.5f), Frac(first.x + 0.5f), 2e-2f);
        EXPECT_NEAR(Frac(t.y + 0.5f), Frac(first.y + 0.5f), 2e-2f);
    }
    // The centre lies within a texel of the map's middle; a point 99 units across the light stays inside.
    const Matrix4x4 box = FitShadowBox({500, 30, 800}, sun, 100, 1024);
    const Vector2 mid = Texel(box, {500, 30, 800});
    EXPECT_NEAR(mid.x, 512, 1.01f);
    EXPECT_NEAR(mid.y, 512, 1.01f);
    const Vector3 across = Vector3::Cross(sun, Vector3::up()).normalized();
    const Vector2 edge = Texel(box, Vector3(500, 30, 800) + across * 99);
    EXPECT_TRUE(edge.x > 0 && edge.x < 1024 && edge.y > 0 && edge.y < 1024);
    // Straight down has no horizon to take up from; the box is still sound.
    const Vector2 below = Texel(FitShadowBox({0, 0, 0}, Vector3::down(), 100, 1024), {10, 0, 0});
    EXPECT_FALSE(std::isnan(below.x) || std::isnan(below.y));
}

class ShadowCastersTest : public RenderFixture {
protected:
    void TearDown() override {
        RenderQuality::shadows = true;
        RenderQuality::drawDistance = 0;
    }
    Light* MakeSun(LightShadows shadows = LightShadows::Soft) {
        GameObject* go = GameObject::Create("Sun");
        go->transform()->setEulerAngles({50, 0, 0});
        Light* l = go->AddComponent<Light>();
        l->type = LightType::Directional;
        l->shadows = shadows;
        return l;
    }
};

// Opaque meshes near the camera cast, seen or not (a box behind the camera still shades the ground in
// front of it); blended ones, renderers told not to, and those far past the shadowed region do not.
TEST_F(ShadowCastersTest, CastersAreTheOpaqueMeshesAroundTheCameraSeenOrNot) {
    Light* sun = MakeSun();
    Camera* cam = MakeCamera("Cam", {0, 2, 0});
    MeshRenderer* ahead = MakePrimitive(PrimitiveType::Cube, {0, 1, 10});
    MeshRenderer* behind = MakePrimitive(PrimitiveType::Cube, {0, 1, -10});
    MeshRenderer* glass = MakePrimitive(PrimitiveType::Cube, {2, 1, 10});
    glass->material().transparent = true;
    MeshRenderer* opted = MakePrimitive(PrimitiveType::Sphere, {-2, 1, 10});
    opted->castShadows = false;
    MeshRenderer* far = MakePrimitive(PrimitiveType::Cube, {0, 1, 10 + RenderQuality::shadowDistance * 3});
    MeshRenderer* twin = MakePrimitive(PrimitiveType::Cube, {3, 1, 12});
    world.RunFrames(1);
    const RecordedCamera& rc = DrawnBy(cam);
    EXPECT_EQ(rc.shadowLight, sun);
    auto casts = [&](const Renderer* r) {
        return std::find(rc.shadowCasters.begin(), rc.shadowCasters.end(), r) != rc.shadowCasters.end();
    };
    EXPECT_TRUE(casts(ahead));
    EXPECT_TRUE(casts(behind));
    EXPECT_FALSE(rc.Sees(behind));
    EXPECT_TRUE(casts(twin));
    EXPECT_FALSE(casts(glass));
    EXPECT_FALSE(casts(opted));
    EXPECT_FALSE(casts(far));
    // Three cubes share one mesh: one call.
    EXPECT_EQ(rc.shadowCalls, 1);
}

TEST_F(ShadowCastersTest, NoShadowsWithoutAShadowingSunOrWhenTheQualityLevelTurnsThemOff) {
    Camera* cam = MakeCamera("Cam", {0, 2, 0});
    MakePrimitive(PrimitiveType::Cube, {0, 1, 10});
    Light* sun = MakeSun(LightShadows::None);
    world.RunFrames(1);
    EXPECT_EQ(DrawnBy(cam).shadowLight, nullptr) << "the sun casts none";
    sun->shadows = LightShadows::Hard;
    RenderQuality::shadows = false;
    world.RunFrames(1);
    EXPECT_EQ(DrawnBy(cam).shadowLight, nullptr) << "quality level without shadows";
    EXPECT_TRUE(DrawnBy(cam).shadowCasters.empty());
    RenderQuality::shadows = true;
    sun->intensity = 0;
    world.RunFrames(1);
    EXPECT_EQ(DrawnBy(cam).shadowLight, nullptr) << "a sun that does not shine";
}

}  // namespace

namespace {

// A shorter draw distance leaves out what lies wholly beyond it, measured to the nearest point of its
// bounds, and nothing nearer.
TEST_F(ShadowCastersTest, DrawDistanceLeavesOutRenderersWhollyBeyondIt) {
    Camera* cam = MakeCamera("Cam", {0, 2, 0});
    cam->farClipPlane = 2000;
    MeshRenderer* near = MakePrimitive(PrimitiveType::Cube, {0, 2, 699});    // nearest face at 698.5
    MeshRenderer* beyond = MakePrimitive(PrimitiveType::Cube, {0, 2, 701});  // nearest face at 700.5
    RenderQuality::drawDistance = 700;
    world.RunFrames(1);
    EXPECT_TRUE(DrawnBy(cam).Sees(near));
    EXPECT_FALSE(DrawnBy(cam).Sees(beyond));
    RenderQuality::drawDistance = 0;
    world.RunFrames(1);
    EXPECT_TRUE(DrawnBy(cam).Sees(beyond));
}

}  // namespace
