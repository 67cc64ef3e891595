// A full-screen ad in a window: the local overlay covers the game, holds it, closes from its button and
// pays the reward, and the game comes back without the click that closed the ad.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/FullScreenAd.h"
#include "engine/sdk/LocalAdProvider.h"
#include "engine/sdk/SdkWorker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "window/WindowFixture.h"

namespace ls {
// Fires on the left button or Fire1, as the rifle's input does.
class TriggerProbe : public Behaviour {
public:
    int updates = 0, shots = 0;
    void Update() override {
        ++updates;
        if (Input::GetMouseButtonDown(0) || Input::GetButtonDown("Fire1")) ++shots;
    }
    template <class B>
    static void Describe(B&) {}
};
LS_COMPONENT(TriggerProbe);
}  // namespace ls

using namespace ls;
using namespace ls::testing;

namespace {

class AdOverlayWindowTest : public WindowTest {
protected:
    // A left click at a point of the drawable (pixels from the top left), through SDL as a mouse sends it.
    void Click(World& world, float x, float y) {
        const float s = static_cast<float>(window->drawableWidth()) / 1280.0f;  // window points are 1280 wide
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(x / s);
            e.button.y = static_cast<int>(y / s);
            SDL_PushEvent(&e);
            world.Frame(1.0f / 60);
        }
    }
    static bool Showing(const char* label) {
        for (const auto& c : GUI::LastFrame().commands())
            if (c.kind == ScreenDrawKind::Label && c.text == label) return true;
        return false;
    }
};

TEST_F(AdOverlayWindowTest, ARewardedAdCoversTheGameClosesFromItsButtonAndLeavesNoStrayInput) {
    LocalAdProvider::Config config;
    config.loadLatency = 0;
    config.adSeconds = 0.05;
    LocalAdProvider::Configure(config);
    World world(Windowed());
    ASSERT_TRUE(LocalAdProvider::config().interactive) << "in a window the player closes the ad";

    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.9f, 0.1f, 0.1f, 1);
    auto* probe = GameObject::Create("Rifle")->AddComponent<TriggerProbe>();
    // A game button right under the ad's close button: the click that closes the ad must not press it.
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->setLayer(LayerMask::kUI);
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<RectTransform>();
    GameObject* under = GameObject::Create("Pause", canvasObject->transform());
    under->setLayer(LayerMask::kUI);
    auto* rt = under->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->anchoredPosition = {-104, -60};
    rt->sizeDelta = {240, 120};
    under->AddComponent<Image>();
    int pauses = 0;
    under->AddComponent<Button>()->onClick.AddListener([&] { ++pauses; });
    world.RunFrames(2);
    const int w = Screen::width(), h = Screen::height();
    EXPECT_TRUE(Reddish(Read().At(w / 2, h / 2))) << "the game's view before the ad";

    std::shared_ptr<RewardedAd> ad;
    RewardedAd::Load("unit", {}, [&](std::shared_ptr<RewardedAd> a, const AdError*) { ad = a; });
    SdkWorker::WaitIdle();
    ASSERT_TRUE(ad);
    int rewards = 0;
    ad->Show([&](Reward) { ++rewards; });
    world.RunFrames(2);
    ASSERT_TRUE(AdOverlay::Get()->holding());
    const int updates = probe->updates;
    world.RunFrames(3);
    EXPECT_EQ(probe->updates, updates) << "no hook of the game runs under the ad";
    Picture shown = Read();
    EXPECT_TRUE(Near(shown.At(10, 10), Color(0.08f, 0.1f, 0.14f, 1))) << Str(shown.At(10, 10));
    EXPECT_FALSE(Reddish(shown.At(w / 2, h / 2))) << "the ad covers the whole view";
    EXPECT_TRUE(Showing("Test ad") && Showing("Close"));

    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    world.Frame(1.0f / 60);
    EXPECT_TRUE(Showing("Reward earned"));
    const Rect close = AdOverlay::CloseButtonRect();
    Click(world, close.x + close.width / 2, close.y + close.height / 2);
    SdkWorker::WaitIdle();
    world.RunFrames(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(AdOverlay::Get()->holding());
    EXPECT_FALSE(world.held());
    EXPECT_GT(probe->updates, updates) << "the game runs again";
    EXPECT_EQ(probe->shots, 0) << "the click on the close button fired the rifle";
    EXPECT_EQ(pauses, 0) << "the click on the close button pressed the button under it";
    EXPECT_TRUE(Reddish(Read().At(w / 2, h / 2))) << "the game's view is back";

    // The next click is the game's again.
    Click(world, static_cast<float>(w) / 2, static_cast<float>(h) / 2);
    EXPECT_EQ(probe->shots, 1);
    Click(world, close.x + close.width / 2, close.y + close.height / 2);
    EXPECT_EQ(pauses, 1);
    LocalAdProvider::Configure({});
}

}  // namespace
