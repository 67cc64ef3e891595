/*
 * Checks which renderers each camera draws, in what order and in how many draw calls, and how
 * materials, lights and scene settings feed into that. The tests build a small scene with the
 * fixture, run one frame and read the null backend's recording, so nothing is judged by pixels. A
 * renderer has to pass several independent tests to be drawn: enabled and active, on a layer in
 * the mask, within the layer's distance and inside the view. Most scenes vary one of these and
 * keep the others satisfied. Render settings are global and replaced as scenes load.
 */
#include <algorithm>

#include "RenderFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

using namespace ls;

namespace {

class RenderSystemTest : public ls::testing::RenderFixture {};

TEST_F(RenderSystemTest, CullingMaskLeavesOutTheLayersItDoesNotHold) {
    Camera* world3d = MakeCamera("World");
    Camera* ui = MakeCamera("UI", {}, {}, "Untagged");
    // The mask has one bit per layer. Inverting the UI bit leaves every other layer in, so the two
    // cameras share the scene without overlap.
    world3d->cullingMask = ~(1 << LayerMask::kUI);
    ui->cullingMask = 1 << LayerMask::kUI;
    ui->depth = 1;
    ui->clearFlags = CameraClearFlags::Depth;
    MeshRenderer* ground = MakePrimitive(PrimitiveType::Cube, {0, 0, 10}, 0);
    MeshRenderer* panel = MakePrimitive(PrimitiveType::Quad, {0, 0, 10}, LayerMask::kUI);
    MeshRenderer* bush = MakePrimitive(PrimitiveType::Sphere, {1, 0, 10}, 26);
    world.Frame();
    EXPECT_TRUE(DrawnBy(world3d).Sees(ground));
    EXPECT_TRUE(DrawnBy(world3d).Sees(bush));
    EXPECT_FALSE(DrawnBy(world3d).Sees(panel));
    // The whole list is compared, not just Sees(panel), so anything else drawn by the UI camera
    // would fail here as well.
    EXPECT_EQ(DrawnBy(ui).visible, std::vector<const Renderer*>{panel});

    world3d->cullingMask = 0;
    world.Frame();
    EXPECT_TRUE(DrawnBy(world3d).visible.empty());
    EXPECT_FALSE(ground->isVisible());
    // Visibility is a matter of any camera: the panel is still drawn by the UI camera, while
    // nothing draws the ground now that the mask is empty.
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(RenderSystemTest, LayerCullDistanceLimitsOnlyItsLayer) {
    Camera* cam = MakeCamera("Main");
    cam->layerCullDistances[10] = 15;
    struct Case {
        int layer;
        float z;
        bool seen;
    };
    // Layer 10 is cut off at 15, so 14 is seen and 20 is not. Layer 0 has no limit of its own: it
    // is still seen at 999 and is lost at 1100, beyond the camera's far plane.
    const Case cases[] = {{10, 14, true}, {10, 20, false}, {0, 20, true}, {0, 999, true}, {0, 1100, false}};
    std::vector<MeshRenderer*> made;
    for (const Case& c : cases) made.push_back(MakePrimitive(PrimitiveType::Cube, {0, 0, c.z}, c.layer));
    world.Frame();
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(DrawnBy(cam).Sees(made[i]), cases[i].seen)
            << "layer " << cases[i].layer << " at " << cases[i].z;
    // Spherical culling measures the straight distance instead of the depth: the root of 8² + 14²
    // is about 16.1, over the limit of 15. The sideways move keeps the cube inside the view, so
    // only the distance can remove it.
    cam->layerCullSpherical = true;
    cam->transform()->setPosition({8, 0, 0});  // depth 14 still, but 16 away from the first cube
    world.Frame();
    EXPECT_FALSE(DrawnBy(cam).Sees(made[0]));
}

TEST_F(RenderSystemTest, OnlyWhatIsInsideTheViewIsDrawn) {
    Camera* cam = MakeCamera("Main", {0, 0, 0}, {0, 90, 0});  // looking along +x
    MeshRenderer* ahead = MakePrimitive(PrimitiveType::Cube, {20, 0, 0});
    MeshRenderer* behind = MakePrimitive(PrimitiveType::Cube, {-20, 0, 0});
    MeshRenderer* aside = MakePrimitive(PrimitiveType::Cube, {0, 0, 20});
    // With a 60 degree view the top edge at distance 20 is 20 * tan(30°), about 11.55 high. The
    // cube spans 11.3 to 12.3 and so straddles it: touching the view is enough to be drawn.
    MeshRenderer* edge = MakePrimitive(PrimitiveType::Cube, {20, 11.8f, 0});  // half in, over the top edge
    MeshRenderer* hidden = MakePrimitive(PrimitiveType::Cube, {20, 0, 3});
    // The two cubes at z = 3 and z = -3 are well inside the view, so only being disabled or
    // inactive can keep them out.
    hidden->setEnabled(false);
    MeshRenderer* gone = MakePrimitive(PrimitiveType::Cube, {20, 0, -3});
    gone->gameObject()->SetActive(false);
    world.Frame();
    const auto& seen = DrawnBy(cam);
    EXPECT_TRUE(seen.Sees(ahead));
    EXPECT_TRUE(seen.Sees(edge));
    EXPECT_FALSE(seen.Sees(behind));
    EXPECT_FALSE(seen.Sees(aside));
    EXPECT_FALSE(seen.Sees(hidden));
    EXPECT_FALSE(seen.Sees(gone));
    // Two cubes of 12 triangles each, ahead and edge. The one at the edge counts in full, as
    // culling takes whole renderers and not single triangles.
    EXPECT_EQ(seen.triangles, 24);
}

TEST_F(RenderSystemTest, AHeadlessRunThatNeverLooksGathersNothing) {
    Camera* cam = MakeCamera("Main", {0, 0, 0}, {0, 90, 0});
    MeshRenderer* ahead = MakePrimitive(PrimitiveType::Cube, {20, 0, 0});
    NullRenderBackend* backend = world.GetSubsystem<RenderSystem>()->nullBackend();
    // With recording off no camera's view is gathered, which spares the culling work in runs that
    // never ask what was drawn.
    backend->SetRecording(false);
    world.RunFrames(2);
    EXPECT_TRUE(Drawn().cameras.empty());
    EXPECT_EQ(backend->framesDrawn(), 2) << "frames still begin and end";
    // Visibility is a result of that gathering, so even a cube right in front of the camera
    // reports false until recording is on again.
    EXPECT_FALSE(ahead->isVisible());
    backend->SetRecording(true);
    world.Frame();
    EXPECT_TRUE(DrawnBy(cam).Sees(ahead));
    EXPECT_TRUE(ahead->isVisible());
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderWithTheirClearColours) {
    // The cameras are made out of depth order on purpose, so drawing them in creation order would
    // fail. Mid keeps the default depth, which falls between -1 and 5.
    Camera* overlay = MakeCamera("Overlay");
    overlay->depth = 5;
    overlay->clearFlags = CameraClearFlags::Nothing;
    Camera* base = MakeCamera("Base");
    base->depth = -1;
    base->clearFlags = CameraClearFlags::SolidColor;
    base->backgroundColor = Color(0.2f, 0.1f, 0.05f, 1);
    Camera* off = MakeCamera("Off");
    off->setEnabled(false);
    Camera* mid = MakeCamera("Mid");
    world.Frame();
    const auto& cams = Drawn().cameras;
    // The disabled camera leaves no entry at all, not an empty one.
    ASSERT_EQ(cams.size(), 3u);
    EXPECT_EQ(cams[0].camera, base);
    EXPECT_EQ(cams[1].camera, mid);
    EXPECT_EQ(cams[2].camera, overlay);
    EXPECT_EQ(cams[0].clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cams[0].clearColor, Color(0.2f, 0.1f, 0.05f, 1));
    EXPECT_EQ(cams[2].clearFlags, CameraClearFlags::Nothing);
    EXPECT_EQ(Drawn().width, 1280);
    EXPECT_EQ(Drawn().height, 720);
    EXPECT_EQ(Drawn().frame, Time::frameCount);
}

TEST_F(RenderSystemTest, RepeatedMeshesWithOneMaterialShareADrawCall) {
    Camera* cam = MakeCamera("Main", {0, 5, -30});
    auto stone = std::make_shared<Material>();
    auto moss = std::make_shared<Material>();
    moss->color = Color::green();
    auto glass = std::make_shared<Material>();
    glass->transparent = true;
    // The shapes are chosen so that mesh and material each change once while the other stays:
    // stone cubes, stone spheres, then moss cubes. Only renderers that agree in both can share a
    // call.
    for (int i = 0; i < 10; ++i)
        MakePrimitive(PrimitiveType::Cube, {i * 2.0f - 10, 0, 0})->setSharedMaterial(stone);
    for (int i = 0; i < 4; ++i)
        MakePrimitive(PrimitiveType::Sphere, {i * 2.0f - 4, 3, 0})->setSharedMaterial(stone);
    for (int i = 0; i < 3; ++i) MakePrimitive(PrimitiveType::Cube, {i * 2.0f, 6, 0})->setSharedMaterial(moss);
    // The near pane is made first, so finding it last below shows that the panes were sorted by
    // distance. From the camera at z = -30 they are 10 and 40 away.
    MeshRenderer* nearPane = MakePrimitive(PrimitiveType::Quad, {0, 5, -20});
    MeshRenderer* farPane = MakePrimitive(PrimitiveType::Quad, {0, 5, 10});
    nearPane->setSharedMaterial(glass);
    farPane->setSharedMaterial(glass);
    world.Frame();
    const auto& rc = DrawnBy(cam);
    // 10 stone cubes, 4 stone spheres, 3 moss cubes and 2 panes make 19.
    EXPECT_EQ(rc.visible.size(), 19u);
    // Stone cubes, stone spheres, moss cubes, then the blended panes far before near (one instanced call:
    // instances keep their order).
    EXPECT_EQ(rc.drawCalls, 4);
    // The 17 opaque objects fill places 0 to 16. The blended panes follow, the far one first,
    // since blending needs what lies behind to be drawn already.
    EXPECT_EQ(rc.visible[17], farPane);
    EXPECT_EQ(rc.visible[18], nearPane);
}

TEST_F(RenderSystemTest, RendererOwnMaterialIsACopy) {
    auto shared = std::make_shared<Material>();
    MeshRenderer* a = MakePrimitive(PrimitiveType::Cube, {});
    MeshRenderer* b = MakePrimitive(PrimitiveType::Cube, {});
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);
    // Asking for material() gives the renderer a copy of its own, so the red does not reach b,
    // which still uses the shared one. To change all users at once, edit the shared material
    // instead.
    a->material().color = Color::red();
    EXPECT_EQ(shared->color, Color::white());
    EXPECT_EQ(a->drawMaterial().color, Color::red());
    // The copy takes the place of the renderer's shared material, so later calls return the same
    // object and earlier changes are kept.
    EXPECT_EQ(&a->material(), a->sharedMaterial().get());  // made once
    EXPECT_EQ(b->sharedMaterial(), shared);
    // A renderer that was given no material still has one to draw with: the common default, by
    // identity and not a copy of it.
    EXPECT_EQ(&MakePrimitive(PrimitiveType::Cube, {})->drawMaterial(), Material::Default().get());
}

TEST_F(RenderSystemTest, LightsLinesAndParticlesReachTheBackend) {
    Camera* cam = MakeCamera("Main", {0, 0, -10});
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->type = LightType::Directional;
    auto* line = GameObject::Create("Laser")->AddComponent<LineRenderer>();
    line->positions = {{0, 0, 0}, {0, 0, 50}};
    auto* fx = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    // The burst is at time 0, so there are particles to see in the first and only frame.
    fx->bursts = {{0, 5}};
    auto* empty = GameObject::Create("Short")->AddComponent<LineRenderer>();
    empty->positions = {{1, 1, 1}};  // one point draws nothing
    world.Frame();
    EXPECT_TRUE(DrawnBy(cam).Sees(line));
    EXPECT_TRUE(DrawnBy(cam).Sees(fx));
    EXPECT_FALSE(DrawnBy(cam).Sees(empty));
    EXPECT_EQ(Light::allLights().size(), 1u);
    sun->GetComponent<Light>()->setEnabled(false);
    // The list follows the enabled state at once, with no frame in between.
    EXPECT_TRUE(Light::allLights().empty());
}

TEST_F(RenderSystemTest, SceneRenderSettingsApplyAndResetWithTheNextScene) {
    // The values differ from one another in each colour, so swapped channels would show. A colour
    // may be a list of numbers or a hex string.
    Json scene = Json::parse(R"({"name": "Foggy", "settings": {"render": {
        "fog": true, "fogColor": [0.6, 0.7, 0.8], "fogDensity": 0.03, "fogMode": "Linear",
        "ambientLight": "#336699", "skybox": {"color": [0.1, 0.2, 0.9], "horizonColor": [1, 1, 1]}}},
        "objects": []})");
    std::string error;
    ASSERT_TRUE(world.LoadSceneDocument(scene, "Foggy.json", error)) << error;
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogColor, Color(0.6f, 0.7f, 0.8f));
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.03f);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
    // Each pair of hex digits is one channel out of 255, so 0x33 becomes 51 / 255 = 0.2.
    EXPECT_EQ(RenderSettings::ambientLight, Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f));
    ASSERT_NE(RenderSettings::skybox, nullptr);
    EXPECT_EQ(RenderSettings::skybox->color, Color(0.1f, 0.2f, 0.9f));
    // The mode is written by name, the same form the scene above uses, so written settings can be
    // read back.
    EXPECT_EQ(RenderSettings::Write()["fogMode"], "Linear");

    // The second scene has no settings at all. Loading it must still put the defaults back, or the
    // fog of the scene before would carry over.
    ASSERT_TRUE(
        world.LoadSceneDocument(Json::parse(R"({"name": "Plain", "objects": []})"), "Plain.json", error));
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::skybox, nullptr);

    LogCapture log;
    ASSERT_TRUE(world.LoadSceneDocument(
        Json::parse(R"({"name": "Odd", "settings": {"render": {"fogg": true}}, "objects": []})"), "Odd.json",
        error));
    // A misspelt setting is logged by name but does not refuse the scene: the load above still
    // succeeds.
    EXPECT_EQ(log.Count("render: unknown setting \"fogg\""), 1);
}

}  // namespace
