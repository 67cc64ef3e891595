// The look of the world on real pixels: sun shadows, the sky's sun and stars, water, and what the quality
// level takes away.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "window/WindowFixture.h"

using namespace ls;
using namespace ls::testing;

namespace {

float Brightness(const Color& c) {
    return c.r + c.g + c.b;
}

std::shared_ptr<Material> Lit(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

Camera* LookFrom(Vector3 position, Vector3 euler) {
    GameObject* go = GameObject::Create("Camera");
    go->setTag("MainCamera");
    go->transform()->setPosition(position);
    go->transform()->setEulerAngles(euler);
    Camera* cam = go->AddComponent<Camera>();
    cam->farClipPlane = 2000;
    return cam;
}

Light* Sun(Vector3 euler, LightShadows shadows = LightShadows::Soft) {
    GameObject* go = GameObject::Create("Sun");
    go->transform()->setEulerAngles(euler);
    Light* l = go->AddComponent<Light>();
    l->type = LightType::Directional;
    l->shadows = shadows;
    return l;
}

GameObject* Put(PrimitiveType type, Vector3 position, Vector3 scale, std::shared_ptr<Material> m) {
    GameObject* go = CreatePrimitive(type);
    go->transform()->setPosition(position);
    go->transform()->setLocalScale(scale);
    go->GetComponent<MeshRenderer>()->setSharedMaterial(std::move(m));
    return go;
}

class LookTest : public WindowTest {
protected:
    void TearDown() override {
        RenderQuality::shadows = true;
        RenderQuality::drawDistance = 0;
        WindowTest::TearDown();
    }
};

// A box floats 3 units over a grey field under a sun 60 degrees high. The ground where the sun's ray
// through the box's centre lands is in its shadow; ground a few units aside is not.
TEST_F(LookTest, SunShadowDarkensTheGroundUnderAnObjectUnlessTurnedOff) {
    struct Case {
        const char* name;
        LightShadows shadows;
        bool qualityShadows;
        bool shaded;
    };
    const Case cases[] = {
        {"soft", LightShadows::Soft, true, true},
        {"hard", LightShadows::Hard, true, true},
        {"light casts none", LightShadows::None, true, false},
        {"quality level without shadows", LightShadows::Soft, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(Windowed());
        RenderQuality::shadows = c.qualityShadows;
        RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
        Camera* cam = LookFrom({0, 18, 24}, {40, 180, 0});
        // Euler (60, 0, 0) shines down and toward +z: from the box at height 3 the ray falls 3 / tan 60
        // = 1.73 units farther along z.
        Sun({60, 0, 0}, c.shadows);
        Put(PrimitiveType::Plane, {0, 0, 0}, {6, 1, 6}, Lit(Color(0.7f, 0.7f, 0.7f)));
        Put(PrimitiveType::Cube, {0, 3, 0}, {2, 2, 2}, Lit(Color(0.8f, 0.3f, 0.2f)));
        world.RunFrames(2);
        const Picture pic = Read();
        const Color under = pic.At(cam->WorldToScreenPoint({0, 0, 1.73f + 0.5f}));
        const Color aside = pic.At(cam->WorldToScreenPoint({-6, 0, 2}));
        // Lit: 0.7 x (0.2 + sin 60) = 0.75 a channel; shaded: 0.7 x 0.2 = 0.14.
        EXPECT_GT(Brightness(aside), 1.9f) << Str(aside);
        if (c.shaded)
            EXPECT_LT(Brightness(under), 0.6f) << "under the box: " << Str(under);
        else
            EXPECT_TRUE(Near(under, aside, 0.03f)) << Str(under) << " against " << Str(aside);
        if (c.shaded) {
            // The shadow stays on the ground when the camera turns (the map follows the camera's place,
            // never its direction).
            cam->transform()->setEulerAngles({35, 192, 0});
            world.RunFrames(1);
            const Color turned = Read().At(cam->WorldToScreenPoint({0, 0, 1.73f + 0.5f}));
            EXPECT_TRUE(Near(turned, under, 0.03f)) << Str(turned) << " after turning, " << Str(under);
            EXPECT_GT(gl().lastFrameStats().shadowCalls, 0);
        }
    }
}

// Looking straight at where the sun shines from: its disc fills the middle of the picture, brighter than
// the sky beside it; without a disc the middle is plain sky.
TEST_F(LookTest, SkyShowsTheSunDiscWhereTheSunLightComesFrom) {
    for (float size : {2.5f, 0.0f}) {
        SCOPED_TRACE(size);
        World world(Windowed());
        RenderSettings::sunSize = size;
        Light* sun = Sun({25, 40, 0});
        const Vector3 toSun = -sun->transform()->forward();
        Camera* cam = LookFrom({0, 2, 0}, {});
        cam->transform()->setRotation(Quaternion::LookRotation(toSun));
        world.RunFrames(2);
        const Picture pic = Read();
        const Color middle = pic.At(pic.width / 2, pic.height / 2);
        // 15 degrees to the side, clear of the disc and most of its glow.
        const Vector3 aside = Quaternion::AngleAxis(15, Vector3::up()) * toSun;
        const Color sky = pic.At(cam->WorldToScreenPoint(cam->transform()->position() + aside * 100));
        if (size > 0) {
            EXPECT_GT(Brightness(middle), 2.6f) << Str(middle);
            EXPECT_GT(Brightness(middle), Brightness(sky) + 0.3f) << Str(middle) << " against " << Str(sky);
        } else {
            EXPECT_LT(Brightness(middle), Brightness(sky) + 0.1f) << Str(middle) << " against " << Str(sky);
        }
    }
}

// A night sky: scattered bright points over the dark gradient, none by day, none below the horizon.
TEST_F(LookTest, NightSkyHasStarsAboveTheHorizonOnly) {
    for (float stars : {1.0f, 0.0f}) {
        SCOPED_TRACE(stars);
        World world(Windowed());
        RenderSettings::skyTopColor = Color(0.01f, 0.02f, 0.06f);
        RenderSettings::skyHorizonColor = Color(0.05f, 0.06f, 0.12f);
        RenderSettings::skyBottomColor = Color(0.02f, 0.02f, 0.03f);
        RenderSettings::starBrightness = stars;
        Camera* cam = LookFrom({0, 2, 0}, {-10, 0, 0});  // the horizon a little below the middle
        world.RunFrames(2);
        const Picture pic = Read();
        const int horizon = static_cast<int>(cam->WorldToScreenPoint({0, 2, 1000}).y);
        int above = 0, below = 0;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x)
                if (Brightness(pic.At(x, y)) > 0.9f) ++(y > horizon + 5 ? above : below);
        if (stars > 0)
            EXPECT_GT(above, 100) << "bright pixels above the horizon";
        else
            EXPECT_EQ(above, 0);
        EXPECT_EQ(below, 0);
    }
}

// A lake seen from 10 units up: straight down it shows its own colour; toward the horizon it mirrors the
// sky (fresnel); and it moves by itself.
TEST_F(LookTest, WaterShowsItsColourBelowTheSkyAtGrazingAnglesAndMoves) {
    World world(Windowed());
    RenderSettings::skyHorizonColor = Color(0.9f, 0.85f, 0.8f);
    RenderSettings::skyTopColor = Color(0.3f, 0.5f, 0.8f);
    Camera* cam = LookFrom({0, 10, 0}, {20, 0, 0});
    auto water = std::make_shared<Material>();
    water->color = Color(0.05f, 0.3f, 0.35f);
    water->lit = false;
    water->water = true;
    Put(PrimitiveType::Plane, {0, 0, 500}, {120, 1, 120}, water);
    world.RunFrames(2);
    const Picture pic = Read();
    // Straight below the camera's look, 10 units down at 20 degrees: 27 units ahead, seen 20 degrees from
    // flat: reflectance about 0.02 + 0.98 x (1 - sin 20)^5 = 0.14.
    const Color steep = pic.At(cam->WorldToScreenPoint({0, 0, 10 / std::tan(20 * Mathf::Deg2Rad)}));
    // 900 units ahead, seen 0.6 degrees from flat: almost all sky.
    const Color grazing = pic.At(cam->WorldToScreenPoint({0, 0, 900}));
    EXPECT_TRUE(steep.b > steep.r + 0.1f && steep.g > steep.r + 0.1f) << "steep: " << Str(steep);
    EXPECT_TRUE(Near(grazing, RenderSettings::skyHorizonColor, 0.2f)) << "grazing: " << Str(grazing);
    EXPECT_GT(grazing.r, steep.r + 0.3f);

    // Half a second later the swells have moved: some of a row of the near water changes.
    const int row = static_cast<int>(cam->WorldToScreenPoint({0, 0, 20}).y);
    std::vector<Color> before;
    for (int x = 0; x < pic.width; x += 4) before.push_back(pic.At(x, row));
    for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60);
    const Picture later = Read();
    float change = 0;
    for (int x = 0, i = 0; x < later.width; x += 4, ++i) {
        const Color c = later.At(x, row);
        change = std::max(change, std::fabs(c.r - before[i].r) + std::fabs(c.g - before[i].g));
    }
    EXPECT_GT(change, 0.02f) << "the water stood still";
}

}  // namespace
