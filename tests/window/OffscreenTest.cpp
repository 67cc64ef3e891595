// Headless runs draw through an offscreen OpenGL context when a picture is wanted: no display needed.
#include <filesystem>

#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenGL.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "support/TempFolder.h"
#include "window/WindowFixture.h"

using namespace ls;
using namespace ls::testing;

namespace {

// Checks the one picture three ways: sampled sky and ground pixels, a target at its projected
// point, and a PNG that is written and loaded again.
TEST(OffscreenTest, HeadlessWorldsDrawTheRangeWithoutADisplay) {
    std::string error;
    auto context = OffscreenGL::Create(error);  // outlives the world, whose renderer uses it
    if (!context) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
    GLBackendOptions o;
    o.samples = 1;
    auto backend = GLRenderBackend::Create(o, error);
    ASSERT_NE(backend, nullptr) << error;
    // Taken before the move below hands the backend over, because ReadPixels is called through it
    // later. It is good only while the world lives.
    GLRenderBackend* gl = backend.get();
    // The root has to change before the settings are reloaded and "Yard" is loaded, since both
    // follow it.
    Assets::SetRoot(std::string(LONGSHOT_FIXTURE_DIR) + "/window");
    BuildSettings::Reload();
    {
        // The inner block ends the world, and the backend with it, while the context still exists
        // and before the asset root goes back to the default.
        World world;  // headless: fixed frame time, null devices
        world.GetSubsystem<RenderSystem>()->SetBackend(std::move(backend));
        ASSERT_TRUE(world.LoadSceneNow("Yard", error)) << error;
        world.RunFrames(2);
        Picture pic;
        ASSERT_TRUE(gl->ReadPixels(pic.rgba, pic.width, pic.height));
        EXPECT_EQ(pic.width, 1280);
        EXPECT_EQ(pic.height, 720);
        // Row 0 is the bottom: of 720 rows, 715 lies near the top edge and 5 near the bottom.
        const Color sky = pic.At(640, 715), ground = pic.At(640, 5);
        EXPECT_TRUE(sky.b > sky.r + 0.15f) << Str(sky);
        EXPECT_TRUE(Greenish(ground)) << Str(ground);
        const Vector3 red =
            Camera::main()->WorldToScreenPoint(GameObject::Find("Red Target")->transform()->position());
        EXPECT_TRUE(Reddish(pic.At(red))) << Str(pic.At(red));
        ls::testing::TempFolder temp;
        const std::string file = (temp.path() / "offscreen.png").string();
        ASSERT_TRUE(world.GetSubsystem<RenderSystem>()->backend().Screenshot(file, error)) << error;
        Texture2D png;
        EXPECT_TRUE(png.LoadImage(file, error)) << error;
        std::filesystem::remove(file);
    }
    Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR);
    BuildSettings::Reload();
}

}  // namespace
