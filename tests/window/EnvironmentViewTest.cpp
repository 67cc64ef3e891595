// Each of the five environments as the player sees it from the vantage, on real pixels: the picture is
// not blank, the sky is drawn where the camera's rays meet nothing, the terrain where they meet the
// ground, and a creature of the play where the camera puts it. With LONGSHOT_SCREENSHOT_DIR set, the views
// (plain and through the scope) are written there at half size.
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/EnvironmentSetting.h"
#include "game/player/PlayerView.h"
#include "game/weapons/GunKit.h"
#include "support/EnvironmentPlay.h"
#include "window/WindowFixture.h"

using namespace ls;
using namespace ls::testing;

namespace {

float Difference(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// Within the span of two colours, channel by channel, give or take `slack`.
bool Between(const Color& c, const Color& a, const Color& b, float slack) {
    auto in = [&](float v, float x, float y) {
        return v >= std::fmin(x, y) - slack && v <= std::fmax(x, y) + slack;
    };
    return in(c.r, a.r, b.r) && in(c.g, a.g, b.g) && in(c.b, a.b, b.b);
}

int DistinctColours(const Picture& p) {
    std::set<int> seen;
    for (int y = 0; y < p.height; y += 7)
        for (int x = 0; x < p.width; x += 7) {
            const Color c = p.At(x, y);
            seen.insert(int(c.r * 31) << 10 | int(c.g * 31) << 5 | int(c.b * 31));
        }
    return static_cast<int>(seen.size());
}

void SaveHalfSize(const Picture& p, const std::string& name) {
    const char* dir = std::getenv("LONGSHOT_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    const int w = p.width / 2, h = p.height / 2;
    std::vector<uint8_t> half(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += p.rgba[((static_cast<size_t>(2 * y + k / 2) * p.width) + 2 * x + k % 2) * 4 + c];
                half[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(sum / 4);
            }
    std::string error;
    EXPECT_TRUE(WritePng(std::string(dir) + "/" + name + ".png", half.data(), w, h, error)) << error;
}

void ShowRenderers(GameObject* go, bool on) {
    for (Renderer* r : go->GetComponentsInChildren<Renderer>()) r->setEnabled(on);
}

void ShowCanvases(World& world, bool on) {
    for (Canvas* c : world.FindObjectsOfType<Canvas>(true)) c->gameObject()->SetActive(on);
}

// The picture's point nearest the middle whose view ray meets nothing: sky.
bool SkyPoint(const Camera* cam, int width, int height, Vector3& out) {
    for (float f = 0.95f; f > 0.5f; f -= 0.05f) {
        const Vector3 p(width * 0.5f, height * f, 0);
        RaycastHit hit;
        if (!Physics::Raycast(cam->ScreenPointToRay(p), hit, 5000)) return out = p, true;
    }
    return false;
}

class EnvironmentViewTest : public WindowTest {};

TEST_F(EnvironmentViewTest, EachEnvironmentShowsSkyTerrainAndACreatureWhereTheCameraSays) {
    const char* names[] = {"desert", "desert-night", "tropical", "volcanic", "african"};
    for (int env = 0; env < 5; ++env) {
        SCOPED_TRACE(names[env]);
        World world(Windowed());
        std::string error;
        ASSERT_TRUE(LoadEnvironmentPlay(world, env, error)) << error;
        auto* setting = world.FindObjectOfType<EnvironmentSetting>();
        ASSERT_TRUE(setting && setting->terrain());
        EXPECT_EQ(setting->terrain()->name(),
                  "Terrain" + std::string(EnumNames<EnvironmentNum>::names[env]) + "(Clone)");
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        world.RunFrames(2);
        const Picture shot = Read();
        SaveHalfSize(shot, "env-" + std::string(names[env]));
        EXPECT_GT(DistinctColours(shot), 40) << "a blank or flat picture";

        ShowCanvases(world, false);  // the world alone from here on
        world.RunFrames(1);
        const Picture pic = Read();

        Vector3 skyAt;
        ASSERT_TRUE(SkyPoint(cam, pic.width, pic.height, skyAt)) << "no sky in the upper half";
        const Color sky = pic.At(skyAt);
        EXPECT_TRUE(Between(sky, RenderSettings::skyTopColor, RenderSettings::skyHorizonColor, 0.12f))
            << "sky " << Str(sky) << " between " << Str(RenderSettings::skyTopColor) << " and "
            << Str(RenderSettings::skyHorizonColor);

        // Ground 30 percent up the picture: the camera's ray meets the terrain there, and the terrain's
        // picture is what shows (hidden, the pixel changes).
        const Vector3 groundAt(pic.width * 0.5f + 90, pic.height * 0.3f, 0);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(groundAt), hit, 5000));
        ASSERT_NE(hit.collider->GetComponent<TerrainCollider>(), nullptr)
            << hit.collider->gameObject()->name();
        const Color ground = pic.At(groundAt);
        EXPECT_GT(Difference(ground, sky), 0.1f) << Str(ground) << " looks like the sky " << Str(sky);
        GameObject* terrain = hit.collider->gameObject();
        ShowRenderers(terrain, false);
        world.RunFrames(1);
        EXPECT_GT(Difference(Read().At(groundAt), ground), 0.1f) << "the terrain is not what shows there";
        ShowRenderers(terrain, true);

        // The nearest creature of the level: its body where the camera projects it.
        DamageManagerKit* creature = nullptr;
        float nearest = 1e9f;
        for (DamageManagerKit* dm : world.FindObjectsOfType<DamageManagerKit>())
            if (dm->CompareTag("Enemy")) {
                const float d = Vector3::Distance(dm->transform()->position(), cam->transform()->position());
                if (d < nearest) nearest = d, creature = dm;
            }
        ASSERT_TRUE(creature);
        const auto parts = creature->gameObject()->GetComponentsInChildren<Renderer>();
        ASSERT_FALSE(parts.empty());
        Bounds body = parts[0]->bounds();
        for (Renderer* r : parts) body.Encapsulate(r->bounds());
        const Vector3 at = cam->WorldToScreenPoint(body.center);
        ASSERT_GT(at.z, 0) << "the creature is behind the camera";
        ASSERT_TRUE(at.x > 0 && at.x < pic.width && at.y > 0 && at.y < pic.height) << "out of the picture";
        const Color seen = pic.At(at);
        ShowRenderers(creature->gameObject(), false);
        world.RunFrames(1);
        EXPECT_GT(Difference(Read().At(at), seen), 0.08f) << "the creature is not where the camera puts it";
        ShowRenderers(creature->gameObject(), true);

        // Through the scope, aimed at the creature, two zoom steps in.
        ShowCanvases(world, true);
        Camera* view = TakeOverPlayerView();
        ASSERT_TRUE(view);
        view->transform()->LookAt(body.center);
        GunKit* gun = view->GetComponentInChildren<GunKit>();
        ASSERT_TRUE(gun);
        gun->ZoomToggle();
        gun->ZoomToggle();  // the second step: 15 degrees
        world.RunFrames(40);
        const Picture scope = Read();
        SaveHalfSize(scope, "env-" + std::string(names[env]) + "-scope");
        EXPECT_LT(view->fieldOfView, 20) << "not zoomed";
        EXPECT_GT(DistinctColours(scope), 10);
    }
}

}  // namespace
