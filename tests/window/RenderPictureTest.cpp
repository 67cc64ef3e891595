// What the OpenGL backend draws, checked on the pixels it produced at points the cameras project.
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/core/BuildSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "support/TempFolder.h"
#include "window/WindowFixture.h"

using namespace ls;
using namespace ls::testing;

namespace {

// Unlit, so a sampled pixel can be compared with the material's own colour whatever lights there
// are. An alpha below 1, such as the 0.5 of the fog test's quad, also makes it transparent.
std::shared_ptr<Material> Flat(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->lit = false;
    m->transparent = c.a < 1;
    return m;
}

// The clear flags stay at their default, which draws the sky; tests that need a plain background
// set SolidColor themselves.
Camera* MakeCamera(Vector3 position, Vector3 euler = {}, const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Camera");
    go->setTag(tag);
    go->transform()->setPosition(position);
    go->transform()->setEulerAngles(euler);
    return go->AddComponent<Camera>();
}

// Returns the renderer rather than the object, so a caller that needs the layer goes on through
// gameObject().
MeshRenderer* Put(PrimitiveType type, Vector3 position, std::shared_ptr<Material> m,
                  Vector3 scale = Vector3::one()) {
    GameObject* go = CreatePrimitive(type);
    go->transform()->setPosition(position);
    go->transform()->setLocalScale(scale);
    auto* r = go->GetComponent<MeshRenderer>();
    r->setSharedMaterial(std::move(m));
    return r;
}

// Tests that point the asset root at the fixture folder rely on TearDown to put it back. It runs
// even when a failed ASSERT ends the test body early, and does no harm after tests that left the
// root alone.
class RenderPictureTest : public WindowTest {
protected:
    void TearDown() override {
        Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR);
        BuildSettings::Reload();
        WindowTest::TearDown();
    }
};

// Loads the fixture scene and compares it twice: first the pixels read back from the backend, then
// the same points in the PNG written from it.
TEST_F(RenderPictureTest, FixtureRangeShowsSkyAboveGroundBelowAndTargetsWhereTheCameraProjectsThem) {
    // Set before the reload and the scene load, which both look under this root; TearDown restores
    // it.
    Assets::SetRoot(std::string(LONGSHOT_FIXTURE_DIR) + "/window");
    BuildSettings::Reload();
    World world(Windowed());
    std::string err;
    ASSERT_TRUE(world.LoadSceneNow("Yard", err)) << err;
    world.RunFrames(3);
    const Picture pic = Read();
    ASSERT_EQ(pic.width, Screen::width());
    ASSERT_EQ(pic.height, Screen::height());

    // Both edges and the middle are sampled, so a sky or ground that fills only part of the width
    // fails. Rows count from the bottom, so height - 5 is sky and 5 is ground.
    for (int x : {5, pic.width / 2, pic.width - 5}) {
        const Color sky = pic.At(x, pic.height - 5), ground = pic.At(x, 5);
        EXPECT_TRUE(sky.b > sky.r + 0.15f && sky.b > sky.g) << "sky at x " << x << ": " << Str(sky);
        EXPECT_TRUE(Greenish(ground)) << "ground at x " << x << ": " << Str(ground);
    }

    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    struct Target {
        const char* name;
        bool (*looks)(const Color&);
    };
    // Each target is paired with the colour test its pixel must pass, so swapped or mirrored
    // targets fail as well as absent ones.
    for (const Target& t :
         {Target{"Red Target", Reddish}, Target{"Yellow Target", Yellowish}, Target{"Blue Target", Bluish}}) {
        const GameObject* go = GameObject::Find(t.name);
        ASSERT_NE(go, nullptr) << t.name;
        const Vector3 at = cam->WorldToScreenPoint(go->transform()->position());
        // A point behind the camera can still project to plausible x and y, so the depth is
        // checked before the pixel is trusted.
        ASSERT_GT(at.z, 0) << t.name << " is behind the camera";
        EXPECT_TRUE(t.looks(pic.At(at)))
            << t.name << " at " << at.x << ", " << at.y << ": " << Str(pic.At(at));
    }

    // The PNG holds the same picture, top row first as viewers expect (read back bottom row first).
    ls::testing::TempFolder temp;
    const std::string file = (temp.path() / "range.png").string();
    ASSERT_TRUE(world.GetSubsystem<RenderSystem>()->backend().Screenshot(file, err)) << err;
    Texture2D png;
    ASSERT_TRUE(png.LoadImage(file, err)) << err;
    std::filesystem::remove(file);
    // The sizes must agree before points projected for the screen can be used as pixel positions
    // in the PNG.
    ASSERT_EQ(png.width(), pic.width);
    ASSERT_EQ(png.height(), pic.height);
    // GetPixel is asked with the same bottom-up coordinates as the picture read back. If writing
    // and loading disagreed on row order, row 5 would show sky instead of ground.
    const Vector3 red = cam->WorldToScreenPoint(GameObject::Find("Red Target")->transform()->position());
    EXPECT_TRUE(Reddish(png.GetPixel(static_cast<int>(red.x), static_cast<int>(red.y))));
    EXPECT_TRUE(Greenish(png.GetPixel(pic.width / 2, 5)));
}

// The shipped range: sky over the ground, and each target drawn where the camera projects it: the pixel
// at the projection of its largest part changes when the target is hidden.
TEST_F(RenderPictureTest, ShippedRangeDrawsItsTargetsWhereTheCameraProjectsThem) {
    // No colours are assumed for the shipped targets: each is compared with the same pixel while
    // it is hidden, so a change of material does not break the test.
    World world(Windowed());
    std::string err;
    ASSERT_TRUE(world.LoadSceneNow("Range", err)) << err;
    world.RunFrames(3);
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Picture pic = Read();
    // Clear of the help text at the top left and the slider at the bottom left.
    for (int x : {pic.width / 2, pic.width - 5}) {
        const Color sky = pic.At(x, pic.height - 80), ground = pic.At(x, 5);
        EXPECT_TRUE(sky.b > sky.r + 0.1f && sky.b > sky.g) << "sky at x " << x << ": " << Str(sky);
        EXPECT_TRUE(Greenish(ground)) << "ground at x " << x << ": " << Str(ground);
    }
    int checked = 0;
    for (const char* name : {"Practice Box", "Trex 25", "Trex 120"}) {
        SCOPED_TRACE(name);
        GameObject* target = GameObject::Find(name);
        if (!target) continue;  // the range's line-up is the level designer's
        // The part with the longest bounds diagonal is chosen, compared by its square, as the
        // centre of a big part is the likeliest point to be covered by the target.
        const MeshRenderer* largest = nullptr;
        for (MeshRenderer* r : target->GetComponentsInChildren<MeshRenderer>())
            if (!largest || r->bounds().size().sqrMagnitude() > largest->bounds().size().sqrMagnitude())
                largest = r;
        ASSERT_NE(largest, nullptr);
        const Vector3 at = cam->WorldToScreenPoint(largest->bounds().center);
        ASSERT_GT(at.z, 0);
        ASSERT_TRUE(at.x >= 0 && at.x < pic.width && at.y >= 0 && at.y < pic.height) << "off screen";
        const Color shown = pic.At(at);
        // A frame has to run after each switch, since the picture changes only when the scene is
        // drawn again. The target is shown again before the next one is tried, so each is compared
        // against the full scene.
        target->SetActive(false);
        world.RunFrames(1);
        const Color hidden = Read().At(at);
        target->SetActive(true);
        world.RunFrames(1);
        EXPECT_FALSE(Near(shown, hidden, 0.04f))
            << "at " << at.x << ", " << at.y << ": " << Str(shown) << " with, " << Str(hidden) << " without";
        ++checked;
    }
    // Absent names are skipped above, so without this a range with none of the three would pass
    // with nothing checked.
    EXPECT_GT(checked, 0) << "no target of the range was found";
}

// Two nearly equal cubes stand in the same place on different layers, so the colour seen in each
// view tells which layer that camera drew.
TEST_F(RenderPictureTest, CamerasDrawInDepthOrderInTheirViewportsWithTheirCullingMasks) {
    World world(Windowed());
    // Made first but deeper, so it must still draw last, over the main view's lower right quarter.
    Camera* overlay = MakeCamera({0, 0, 0}, {}, "Untagged");
    overlay->depth = 1;
    // Fractions of the picture from its lower left corner: x from 0.5 to 1 and y from 0 to 0.5.
    overlay->rect = Rect(0.5f, 0, 0.5f, 0.5f);
    overlay->clearFlags = CameraClearFlags::SolidColor;
    overlay->backgroundColor = Color::blue();
    // Layer 8 alone; the main camera takes the complement, so no object is drawn by both.
    overlay->cullingMask = 1 << 8;
    Camera* main = MakeCamera({0, 0, 0});
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = Color::black();
    main->cullingMask = ~(1 << 8);
    Put(PrimitiveType::Cube, {0, 0, 5}, Flat(Color::red()));
    // One percent larger, the green cube encloses the red one: its front face is at 5 - 0.505 =
    // 4.495 against 4.5. Were the main camera to ignore its mask, green would cover the red there.
    Put(PrimitiveType::Cube, {0, 0, 5}, Flat(Color::green()), Vector3::one() * 1.01f)
        ->gameObject()
        ->setLayer(8);
    world.RunFrames(2);
    const Picture pic = Read();
    const int w = pic.width, h = pic.height;

    const Vector3 mainCentre = main->WorldToScreenPoint({0, 0, 5});
    const Vector3 overlayCentre = overlay->WorldToScreenPoint({0, 0, 5});
    EXPECT_TRUE(Near(pic.At(mainCentre), Color::red())) << Str(pic.At(mainCentre));
    // The middle of the viewport is 0.5 + 0.5 / 2 = 0.75 across and 0.25 up; in a 1280 by 720
    // picture that is (960, 180).
    EXPECT_NEAR(overlayCentre.x, w * 0.75f, 1);
    EXPECT_NEAR(overlayCentre.y, h * 0.25f, 1);
    EXPECT_TRUE(Near(pic.At(overlayCentre), Color::green())) << Str(pic.At(overlayCentre));
    EXPECT_TRUE(Near(pic.At(w - 3, 3), Color::blue())) << "the overlay clears its own rectangle only";
    EXPECT_TRUE(Near(pic.At(3, h - 3), Color::black()));
    // Three pixels left of the viewport's edge: a clear that ignored the rectangle would turn this
    // blue.
    EXPECT_TRUE(Near(pic.At(w / 2 - 3, 3), Color::black())) << "left of the overlay is the main view";
}

// Draws the same thousand parts with batching on and then off, and compares both the counters and
// the bytes of the two pictures.
TEST_F(RenderPictureTest, BatchingDrawsAThousandPartsInAFewCallsAndTheSamePicture) {
    World world(Windowed());
    Camera* cam = MakeCamera({0, 0, -40});
    cam->clearFlags = CameraClearFlags::SolidColor;
    // Materials written out separately but alike (as a scene file's inline materials are) batch together.
    auto light = Flat(Color(0.9f, 0.9f, 0.2f)), dark = Flat(Color(0.2f, 0.3f, 0.9f));
    // A separate object with equal contents, so batching has to group materials by what they hold
    // and not by their address.
    auto lightTwin = std::make_shared<Material>(*light);
    for (int i = 0; i < 1000; ++i) {
        // Gives 40 columns and 25 rows, centred on the view: i = 0 is at (-19.5, -12) and i = 999
        // at (19.5, 12). At scale 0.8 neighbours stay apart, so drawing order cannot change the
        // picture.
        const int col = i % 40, row = i / 40;
        // Every third part is a sphere, and the material changes every seven parts: 0 to 6 are
        // dark, 7 is light, 8 is its twin. Neighbours in creation order thus often differ, and
        // merging only consecutive equal parts would not reach the limit of four calls.
        Put(i % 3 == 0 ? PrimitiveType::Sphere : PrimitiveType::Cube, {col - 19.5f, row - 12.0f, 0},
            (i / 7) % 2 ? (i % 2 ? light : lightTwin) : dark, Vector3::one() * 0.8f);
    }
    world.RunFrames(2);
    const GLFrameStats batched = gl().lastFrameStats();
    const Picture a = Read();
    EXPECT_EQ(batched.instances, 1000);
    EXPECT_LE(batched.meshCalls, 4) << "two meshes times two materials";
    EXPECT_LE(batched.drawCalls, 8);

    // Takes effect with the next frame: one mesh call for each part, yet the same number of
    // triangles as before.
    gl().batching = false;
    world.RunFrames(1);
    const GLFrameStats single = gl().lastFrameStats();
    EXPECT_EQ(single.meshCalls, 1000);
    EXPECT_EQ(single.triangles, batched.triangles);
    const Picture b = Read();
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (a.rgba[i] != b.rgba[i]) {
            ++differing;
            worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
        }
    // No tolerance is given: every byte, alpha included, must match. The worst difference is there
    // to tell rounding from a real fault when this fails.
    EXPECT_EQ(differing, 0u) << "instanced and one-by-one drawing differ; worst " << worst;
}

// The setup runs inside a fresh world after the ambient light is set to black, and adds whatever
// light the case needs. The points lie on the plane at y = 0.
struct LightCase {
    const char* name;
    std::function<void()> setup;
    std::vector<Vector3> lit, dark;  // ground points
};

TEST_F(RenderPictureTest, SurfacesTakeAmbientDirectionalPointAndSpotLight) {
    // Range and angle are set whatever the type; the directional cases just leave them at their
    // defaults.
    auto light = [](LightType type, Vector3 pos, Vector3 euler, float range = 10, float angle = 30) {
        GameObject* go = GameObject::Create("Light");
        go->transform()->setPosition(pos);
        go->transform()->setEulerAngles(euler);
        Light* l = go->AddComponent<Light>();
        l->type = type;
        l->range = range;
        l->spotAngle = angle;
    };
    const LightCase cases[] = {
        {"no light", [] {}, {}, {{0, 0, 0}, {3, 0, 3}}},
        {"ambient", [] { RenderSettings::ambientLight = Color::gray(); }, {{0, 0, 0}, {3, 0, 3}}, {}},
        {"sun from above",
         [&] {
             light(LightType::Directional, {}, {90, 0, 0});
         },
         {{0, 0, 0}, {-3, 0, 3}},
         {}},
        {"sun from below",
         [&] {
             // Shines straight up, so the plane's upper side faces away from the light and must
             // stay dark.
             light(LightType::Directional, {}, {-90, 0, 0});
         },
         {},
         {{0, 0, 0}}},
        {"point light in range",
         [&] {
             // The light hangs 1 unit above the lit point, and is about 6.1 units from (-3, 0, 0),
             // well past its range of 2.5.
             light(LightType::Point, {3, 1, 0}, {}, 2.5f);
         },
         {{3, 0, 0}},
         {{-3, 0, 0}}},
        {"spot light cone",
         [&] {
             // Even with 30 degrees taken as the half angle, the cone's radius on the ground is 4
             // x tan 30 = 2.31 units, so the points 2.5 out are dark on either reading.
             light(LightType::Spot, {0, 4, 0}, {90, 0, 0}, 10, 30);
         },
         {{0, 0, 0}},
         {{2.5f, 0, 0}, {0, 0, -2.5f}}},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the lights of one from shining in the next.
        World world(Windowed());
        // Has to come before the setup, as the ambient case replaces it; it also clears what that
        // case leaves for those after it.
        RenderSettings::ambientLight = Color::black();
        Camera* cam = MakeCamera({0, 10, 0}, {90, 0, 0});
        cam->clearFlags = CameraClearFlags::SolidColor;
        // Made with the default settings and not by Flat, whose materials are unlit and would
        // ignore every light here.
        auto white = std::make_shared<Material>();
        Put(PrimitiveType::Plane, {0, 0, 0}, white);
        c.setup();
        world.RunFrames(2);
        const Picture pic = Read();
        for (const Vector3& p : c.lit) {
            const Color px = pic.At(cam->WorldToScreenPoint(p));
            EXPECT_GT(px.r + px.g + px.b, 0.9f) << "lit at " << p.x << ", " << p.z << ": " << Str(px);
        }
        for (const Vector3& p : c.dark) {
            const Color px = pic.At(cam->WorldToScreenPoint(p));
            // The limit is on the sum of three channels, about 0.02 each, which leaves room for
            // rounding but not for faint light.
            EXPECT_LT(px.r + px.g + px.b, 0.06f) << "dark at " << p.x << ", " << p.z << ": " << Str(px);
        }
    }
}

// Near objects stay in front of the fog's start, so blending and fog are each checked on pixels
// the other does not touch.
TEST_F(RenderPictureTest, FogAndTransparencyAfterOpaque) {
    World world(Windowed());
    Camera* cam = MakeCamera({0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    // Beyond the green cube at 300, which would otherwise risk being clipped and leave only
    // background to sample.
    cam->farClipPlane = 1000;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    // The quad at 5 and the red cube's front at 7 are nearer than 10 and keep their colours; the
    // green cube's front, at 300 - 20 = 280, is past 100 and turns wholly to fog.
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 100;
    RenderSettings::fogColor = Color(0.6f, 0.6f, 0.6f);
    // The blended quad is made first: drawing order, not creation order, must put it after the cube.
    Put(PrimitiveType::Quad, {-2, 0, 5}, Flat(Color(0, 0, 1, 0.5f)), Vector3::one() * 2);
    Put(PrimitiveType::Cube, {-2, 0, 8}, Flat(Color::red()), Vector3::one() * 2);
    Put(PrimitiveType::Cube, {3, 0, 300}, Flat(Color::green()), Vector3::one() * 40);
    world.RunFrames(2);
    const Picture pic = Read();
    // Half of blue plus half of the red behind it gives (0.5, 0, 0.5). If the quad were drawn
    // before the cube, red could not show through it in this proportion.
    const Color blend = pic.At(cam->WorldToScreenPoint({-2, 0, 5}));
    EXPECT_TRUE(Near(blend, Color(0.5f, 0, 0.5f), 0.05f)) << "half blue over red: " << Str(blend);
    const Color far = pic.At(cam->WorldToScreenPoint({3, 0, 280}));
    EXPECT_TRUE(Near(far, RenderSettings::fogColor)) << "past the fog's end: " << Str(far);
}

TEST_F(RenderPictureTest, SkyIsAGradientOrTheSkyboxTexture) {
    // The expected colour is copied when the table is built, so the first three cases compare
    // against the sky colours in force before their worlds are made.
    struct SkyCase {
        const char* name;
        Vector3 euler;
        std::function<void()> setup;
        Color expected;
    };
    const SkyCase cases[] = {
        {"zenith", {-90, 0, 0}, [] {}, RenderSettings::skyTopColor},
        {"nadir", {90, 0, 0}, [] {}, RenderSettings::skyBottomColor},
        {"horizon", {0, 0, 0}, [] {}, RenderSettings::skyHorizonColor},
        {"skybox gradient",
         {-90, 0, 0},
         [] {
             RenderSettings::skybox = std::make_shared<Material>();
             // With no texture, the skybox material's colour is what the zenith must show.
             RenderSettings::skybox->color = Color(0.1f, 0.2f, 0.3f);
         },
         Color(0.1f, 0.2f, 0.3f)},
        {"skybox texture",
         {0, 40, 0},
         [] {
             RenderSettings::skybox = std::make_shared<Material>();
             // All texels share one colour, so the case checks that the texture is drawn, not
             // which texel a direction meets.
             RenderSettings::skybox->mainTexture = std::make_shared<Texture2D>(4, 2, Color(0.9f, 0.5f, 0.1f));
         },
         Color(0.9f, 0.5f, 0.1f)},
    };
    for (const SkyCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world(Windowed());
        Camera* cam = MakeCamera({0, 0, 0}, c.euler);
        cam->fieldOfView = 10;
        c.setup();
        world.RunFrames(1);
        const Picture pic = Read();
        const Color centre = pic.At(pic.width / 2, pic.height / 2);
        EXPECT_TRUE(Near(centre, c.expected, 0.05f)) << Str(centre) << " want " << Str(c.expected);
        (void)cam;
    }
}

TEST_F(RenderPictureTest, TexturesTileAndAMissingPictureShowsTheStandIn) {
    auto halves = std::make_shared<Texture2D>(2, 1, Color::red());  // left red, right green
    halves->SetPixel(1, 0, Color::green());
    // Keeps the border between the two texels sharp; smoothing would mix red and green near it.
    halves->filterMode = FilterMode::Point;
    struct Case {
        // With an offset of 0.5 the left stripe's centre reads u = 0.25 + 0.5 = 0.75, green, and
        // the right one's 1.25 wraps to 0.25, red. A scale of 2 runs through the texture twice.
        const char* name;
        Vector2 scale, offset;
        std::vector<Color> stripes;  // left to right across the quad
    };
    const Case cases[] = {
        {"plain", {1, 1}, {0, 0}, {Color::red(), Color::green()}},
        {"offset half a turn", {1, 1}, {0.5f, 0}, {Color::green(), Color::red()}},
        {"tiled twice", {2, 1}, {0, 0}, {Color::red(), Color::green(), Color::red(), Color::green()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(Windowed());
        Camera* cam = MakeCamera({0, 0, -2});
        cam->clearFlags = CameraClearFlags::SolidColor;
        auto m = Flat(Color::white());
        m->mainTexture = halves;
        m->mainTextureScale = c.scale;
        m->mainTextureOffset = c.offset;
        Put(PrimitiveType::Quad, {0, 0, 0}, m);
        world.RunFrames(1);
        const Picture pic = Read();
        const int n = static_cast<int>(c.stripes.size());
        for (int i = 0; i < n; ++i) {
            // The quad spans -0.5 to 0.5, and the middle of each stripe is sampled: for four
            // stripes x is -0.375, -0.125, 0.125 and 0.375.
            const Vector3 at = cam->WorldToScreenPoint({-0.5f + (i + 0.5f) / n, 0, 0});
            EXPECT_TRUE(Near(pic.At(at), c.stripes[i])) << "stripe " << i << ": " << Str(pic.At(at));
        }
    }

    // A picture that cannot be read: one line naming it, and the magenta and black checker in its place.
    Assets::SetRoot(std::string(LONGSHOT_FIXTURE_DIR) + "/window");
    // Must exist before the load, whose message it is to count.
    LogCapture log;
    std::string err;
    auto missing = Assets::Load<Texture2D>("textures/no-such-picture.png", err);
    // An unreadable picture still yields a texture, so the material below can be drawn as usual.
    ASSERT_NE(missing, nullptr) << err;
    EXPECT_EQ(log.Count("textures/no-such-picture.png"), 1);
    World world(Windowed());
    Camera* cam = MakeCamera({0, 0, -2});
    cam->clearFlags = CameraClearFlags::SolidColor;
    // White counts as neither magenta nor black, so points that miss the quad add to neither
    // total.
    cam->backgroundColor = Color::white();
    auto m = Flat(Color::white());
    m->mainTexture = missing;
    Put(PrimitiveType::Quad, {0, 0, 0}, m);
    world.RunFrames(1);
    const Picture pic = Read();
    int magenta = 0, black = 0;
    // Samples an 8 by 8 grid at cell centres, 0.125 apart, from -0.4375 to 0.4375 on both axes.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Color px =
                pic.At(cam->WorldToScreenPoint({-0.4375f + x * 0.125f, -0.4375f + y * 0.125f, 0}));
            // The comparison adds 1 or 0.
            magenta += px.r > 0.6f && px.b > 0.6f && px.g < 0.3f;
            black += px.r + px.g + px.b < 0.3f;
        }
    // A quarter of the 64 samples must be of each colour, which a plain fill of either one fails.
    EXPECT_GE(magenta, 16);
    EXPECT_GE(black, 16);
}

TEST_F(RenderPictureTest, LinesAndParticlesFaceTheCamera) {
    World world(Windowed());
    Camera* cam = MakeCamera({0, 0, -10});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    GameObject* lineObject = GameObject::Create("Line");
    auto* line = lineObject->AddComponent<LineRenderer>();
    // The colours run along these 8 units: the samples at -3.5 and 3.5 are a sixteenth of the way
    // in from each end, so one colour still dominates.
    line->positions = {{-4, 1, 0}, {4, 1, 0}};
    // The line covers y from 0.85 to 1.15, so the sample at 1.5 is clear of it.
    line->startWidth = line->endWidth = 0.3f;
    line->startColor = Color::red();
    line->endColor = Color::green();
    GameObject* fx = GameObject::Create("Puff");
    fx->transform()->setPosition({0, -2, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // No emission of its own and no speed: the single particle from Emit stays at the object's
    // place, where it is sampled.
    ps->emissionRate = 0;
    ps->startSpeed = 0;
    ps->startSize = 1.5f;
    ps->startColor = Color::white();
    ps->Emit(1);
    world.RunFrames(1);
    const Picture pic = Read();
    const Color left = pic.At(cam->WorldToScreenPoint({-3.5f, 1, 0}));
    const Color right = pic.At(cam->WorldToScreenPoint({3.5f, 1, 0}));
    EXPECT_TRUE(Reddish(left)) << Str(left);
    EXPECT_TRUE(Greenish(right)) << Str(right);
    EXPECT_TRUE(Near(pic.At(cam->WorldToScreenPoint({0, 1.5f, 0})), Color::black()))
        << "the line is 0.3 wide";
    const Color puff = pic.At(cam->WorldToScreenPoint({0, -2, 0}));
    EXPECT_GT(puff.r, 0.6f) << "the particle's soft centre: " << Str(puff);
    // The quad reaches 0.75 from its centre, or about 1.06 at a corner, so 1.2 is outside it even
    // if it is turned.
    EXPECT_TRUE(Near(pic.At(cam->WorldToScreenPoint({1.2f, -2, 0})), Color::black())) << "outside its quad";
}

}  // namespace
