/*
 * Drives AdOverlay through a World with the local ad provider: a full-screen ad that holds the
 * game, a banner in a corner, and window changes passed on to subscribers. Ad work is done on
 * SdkWorker, so the tests call WaitIdle to let it finish and then run a frame, in which the main
 * thread acts on the outcome and redraws. The provider's configuration is static, so the tests
 * that change it put the default back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/FullScreenAd.h"
#include "engine/sdk/LocalAdProvider.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/SdkWorker.h"
#include "engine/ui/GUI.h"

namespace ls {
// Hears the application's pause, as a game component would.
class PauseListener : public Behaviour {
public:
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    template <class B>
    static void Describe(B&) {}
};
LS_COMPONENT(PauseListener);
}  // namespace ls

using namespace ls;

namespace {
// Reads the last drawn frame, so a change of state shows up here only after another frame has run.
std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (const auto& c : GUI::LastFrame().commands())
        if (c.kind == ScreenDrawKind::Label) out.emplace_back(c.text);
    return out;
}
bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
}  // namespace

TEST(AdOverlay, AFullScreenAdHoldsTheGameAndGivesEverythingBackWhenItCloses) {
    LocalAdProvider::Config c;
    c.loadLatency = 0;
    c.adSeconds = 0.05;
    c.interactive = true;  // stays up until closed, as in a window
    LocalAdProvider::Configure(c);
    World world;
    auto* listener = GameObject::Create("listener")->AddComponent<PauseListener>();
    // Neither this nor the hidden, locked cursor is the usual state, so giving back the saved
    // values can be told apart from resetting to defaults.
    Time::SetTimeScale(0.5f);  // slow motion when the ad came up
    Cursor::visible = false;
    Cursor::lockState = CursorLockMode::Locked;

    std::shared_ptr<RewardedAd> ad;
    RewardedAd::Load("unit", {}, [&](std::shared_ptr<RewardedAd> a, const AdError*) { ad = a; });
    SdkWorker::WaitIdle();
    ASSERT_TRUE(ad);
    bool rewarded = false;
    ad->Show([&](Reward) { rewarded = true; });
    world.RunFrames(2);
    ASSERT_TRUE(AdOverlay::Get() && AdOverlay::Get()->holding());
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_TRUE(Cursor::visible);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_EQ(listener->heard, std::vector<bool>{true});
    const float before = Time::time;
    world.RunFrames(5);
    EXPECT_EQ(Time::time, before) << "no game time passes under the ad";
    auto labels = Labels();
    // At most 0.05 s is left, so the countdown rounds up to a whole second.
    EXPECT_TRUE(Has(labels, "Test ad") && Has(labels, "Close") && Has(labels, "Reward in 1 s"));

    // The ad runs on real time, as game time stands still beneath it: 60 ms outlasts the 50 ms
    // needed for the reward, which more frames alone would not.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    world.Frame();
    EXPECT_TRUE(Has(Labels(), "Reward earned"));
    LocalAdProvider::CloseShowingAd();
    SdkWorker::WaitIdle();
    world.Frame();
    EXPECT_TRUE(rewarded);
    EXPECT_FALSE(AdOverlay::Get()->holding());
    EXPECT_EQ(Time::timeScale, 0.5f);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_FALSE(Cursor::visible);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    // One call each way: the seven frames run under the ad before the reward added no repeats.
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Has(Labels(), "Test ad"));
    Cursor::visible = true;
    Cursor::lockState = CursorLockMode::None;
    LocalAdProvider::Configure({});
}

TEST(AdOverlay, AVisibleBannerIsAStripInItsCorner) {
    LocalAdProvider::Config c;
    c.loadLatency = 0;
    LocalAdProvider::Configure(c);
    World world;
    auto banner = BannerView::Create("unit", AdSize::Banner(), AdPosition::TopRight);
    banner->LoadAd({});
    SdkWorker::WaitIdle();
    world.Frame();
    const Rect r = AdOverlay::BannerRect(static_cast<int>(AdPosition::TopRight), 320, 50);
    // The screen is 1280 wide, so a 320 wide strip flush with the right edge starts at 960.
    EXPECT_EQ(r.x, 1280 - 320);
    EXPECT_EQ(r.y, 0);
    EXPECT_TRUE(Has(Labels(), "Test ad banner"));
    banner->Hide();
    world.Frame();
    EXPECT_FALSE(Has(Labels(), "Test ad banner"));
    banner->Destroy();
    LocalAdProvider::Configure({});
}

TEST(AdOverlay, MinimisingAndRestoringTheWindowReachTheAppStateNotifier) {
    LocalAdProvider::Configure({});
    World world;
    // Guards the list because the callback need not run on the thread that reads it.
    std::mutex m;
    std::vector<AppState> heard;
    const int token = AppStateEventNotifier::Subscribe([&](AppState s) {
        std::lock_guard<std::mutex> lock(m);
        heard.push_back(s);
    });
    world.Frame();
    world.SetMinimised(true);
    // Two frames while minimised must still give a single Background.
    world.RunFrames(2);
    world.SetMinimised(false);
    world.Frame();
    SdkWorker::WaitIdle();
    // The callback holds references to locals of this test, so it has to be removed before they go
    // out of scope.
    AppStateEventNotifier::Unsubscribe(token);
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(heard, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}
