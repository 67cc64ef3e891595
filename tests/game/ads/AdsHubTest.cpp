/*
 * Drives ADS_HUB against LocalAdProvider, which records its calls as text, so the tests check call
 * order and counts as well as the hub's fields. The fixture sets up the provider, the clock and
 * one probe screen per reward purpose before it creates the hub. A test then sets a purpose and
 * asks for an ad, and Settle alternates between the SDK worker and world frames until the answers
 * have reached the hub and the probes. Provider settings, the offline flag and the reward routes
 * outlive a world, so the fixture's destructor resets them. The last test stands outside the
 * fixture because it needs the default routes.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/FullScreenAd.h"
#include "engine/sdk/LocalAdProvider.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/SdkWorker.h"
#include "game/ads/ADS_HUB.h"
#include "game/ads/AdRewardRoutes.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/state/SaveAndLoadManager.h"
#include "game/state/SingleClass.h"
#include "support/TempDataFolder.h"

namespace ls {
// Stands in for a screen that receives a reward: counts the calls of its operation.
class RewardProbe : public Behaviour {
public:
    int grants = 0;
    void Grant() {
        ++grants;
        // Without a SingleClass in the world only the count moves, so tests that ignore progress
        // need no holder. With one, each grant adds 100, which makes a saved balance comparable
        // with the live one.
        if (SingleClass::Instance) SingleClass::Instance->data.balance += 100;
    }
    template <class B>
    static void Describe(B& b) {
        // Routes name their operation by text, so this name must match the one Start writes into
        // every route.
        b.Method("Grant", &RewardProbe::Grant);
    }
};
LS_COMPONENT(RewardProbe);
}  // namespace ls

using namespace ls;
using AdCalling = ADS_HUB::AdCalling;

namespace {
// A fixed start, in seconds, lets expiry times be asserted exactly.
constexpr long long kStart = 1798761600;

class AdsHub : public ::testing::Test {
protected:
    AdsHub() { Start({}); }
    // The worker is drained while the world still exists, so no request is in progress when the
    // hub goes. The routes are reset because their screen functions refer to this fixture's
    // probes.
    ~AdsHub() override {
        SdkWorker::WaitIdle();
        world_.reset();
        Application::SetOffline(false);
        AdRewardRoutes::ResetToDefaults();
        LocalAdProvider::Configure({});
    }

    // A fresh run: a world with the manager and a probe screen behind every purpose.
    void Start(const LocalAdProvider::Config& base, bool offline = false) {
        if (world_) SdkWorker::WaitIdle();
        // emplace below would also destroy an old world, but only after the provider had been
        // reconfigured. Resetting here takes the old hub down under the settings it ran with.
        world_.reset();
        LocalAdProvider::Config c = base;
        // Latencies are zero whatever the caller passed, so a few rounds of Settle are enough for
        // an answer to arrive.
        c.initLatency = c.loadLatency = 0;
        // Only an untouched ad length is shortened to 0.02; a test that sets a different length
        // keeps it.
        if (c.adSeconds == LocalAdProvider::Config{}.adSeconds) c.adSeconds = 0.02;
        LocalAdProvider::Configure(c);
        Application::SetOffline(offline);
        world_.emplace();
        now_ = kStart;
        // The clock reads now_ at every call, so a test moves time just by assigning to it.
        Time::SetWallClock([this] { return now_; });
        for (int i = 0; i < AdRewardRoutes::kCount; ++i) {
            probes_[i] = GameObject::Create("screen " + std::to_string(i))->AddComponent<RewardProbe>();
            // The route holds its own Ref, which reads as null once the probe is destroyed. The
            // route then yields no screen instead of a dangling pointer.
            Ref<RewardProbe> probe = probes_[i];
            AdRewardRoutes::For(i)->screen = [probe]() -> Behaviour* { return probe.get(); };
            AdRewardRoutes::For(i)->operation = "Grant";
        }
        loading_ = GameObject::Create("loading");
        loading_->SetActive(false);
        // The hub comes last so that its start-up requests meet the configured provider, clock,
        // offline flag and routes. The overlay is assigned before Settle runs the first frame.
        hub_ = GameObject::Create("ads")->AddComponent<ADS_HUB>();
        hub_->loading = loading_;
        Settle();
    }
    // Lets the SDK thread answer and the main thread take the answers, a few rounds deep.
    void Settle(int rounds = 4) {
        // A frame that takes one answer may send the next request, as a reward does when it starts
        // another load, so a single round would stop halfway through such a chain.
        for (int i = 0; i < rounds; ++i) {
            SdkWorker::WaitIdle();
            world_->Frame();
        }
    }
    // The purpose is set before the show because the hub pays whichever purpose currentAdCall
    // holds when the reward arrives.
    void Press(AdCalling purpose) {
        hub_->currentAdCall = purpose;
        hub_->ShowRewardedAd();
        Settle();
    }
    // The index is the purpose number, and -1 marks a probe that has been destroyed, which keeps
    // it distinct from a live screen that was paid nothing.
    std::vector<int> Grants() const {
        std::vector<int> g;
        for (const auto& p : probes_) g.push_back(p ? p->grants : -1);
        return g;
    }

    // Optional, so that Start can replace the world in the middle of a test.
    std::optional<World> world_;
    ls::testing::TempDataFolder folder_;
    Ref<RewardProbe> probes_[AdRewardRoutes::kCount];
    Ref<GameObject> loading_;
    Ref<ADS_HUB> hub_;
    long long now_ = kStart;
};
}  // namespace

// The list is compared whole, so a missing, extra or reordered call fails: configuration has to
// come before initialize, and the loads after it. The clock stands at kStart, so the app-open
// expiry is exactly 14400 seconds later.
TEST_F(AdsHub, StartUpLoadsAppOpenInterstitialAndBannerWithTheTestDevice) {
    EXPECT_EQ(
        LocalAdProvider::Calls(),
        (std::vector<std::string>{"pause on background on", "request configuration SIMULATOR", "initialize",
                                  "load appOpen local-app-open", "load interstitial local-interstitial",
                                  "create banner local-banner-320x50", "load banner local-banner-320x50"}));
    EXPECT_TRUE(hub_->appOpenAd && hub_->interstitialAd && hub_->bannerView);
    EXPECT_EQ(hub_->rewardedAd, nullptr) << "the splash screen asks for the rewarded ad";
    EXPECT_EQ(hub_->appOpenExpireTime, kStart + 4 * 3600);
    EXPECT_EQ(AppStateEventNotifier::subscriberCount(), 1);
}

TEST_F(AdsHub, APressWithNothingLoadedOnlyLoadsAndTheNextGrantsOnce) {
    Press(AdCalling::revivePlayer);
    EXPECT_EQ(Grants(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(LocalAdProvider::CountCalls("show rewarded"), 0);
    ASSERT_TRUE(hub_->rewardedAd && hub_->rewardedAd->CanShowAd());

    Press(AdCalling::revivePlayer);
    EXPECT_EQ(Grants(), (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ(LocalAdProvider::CountCalls("load rewarded"), 2) << "the revive starts the next load";
    ASSERT_TRUE(hub_->rewardedAd && hub_->rewardedAd->CanShowAd());
    // Extra rounds give a late second reward the chance to show up before the counts are compared
    // again.
    Settle();
    EXPECT_EQ(Grants(), (std::vector<int>{0, 1, 0, 0, 0})) << "once";
}

TEST_F(AdsHub, EachPurposeIsPaidToItsOwnScreenOnceAndProgressIsSaved) {
    SingleClass* holder = GameObject::Create("holder")->AddComponent<SingleClass>();
    // Loading ahead makes the first press show an ad instead of only loading one. Each later press
    // depends on the load started after the previous reward.
    hub_->RequestRewarded();
    Settle();
    for (int purpose = 0; purpose < AdRewardRoutes::kCount; ++purpose) {
        Press(static_cast<AdCalling>(purpose));
        std::vector<int> expect(AdRewardRoutes::kCount, 0);
        // Earlier purposes keep their single grant: after purpose 2 the expected counts are 1, 1,
        // 1, 0, 0.
        for (int i = 0; i <= purpose; ++i) expect[i] = 1;
        EXPECT_EQ(Grants(), expect) << "purpose " << purpose;
    }
    // Purposes 0, 2, 3 and 4 change progress and are saved when granted; the revive does not.
    const auto saved = SaveAndLoadManager::LoadData();
    ASSERT_TRUE(saved);
    // Purpose 4 is granted last, so equality also proves that the save follows the grant; a save
    // made before it would be 100 short.
    EXPECT_EQ(saved->balance, holder->data.balance);
    EXPECT_EQ(hub_->currentAdCall, AdCalling::survivalModeAd) << "never cleared";
    Press(AdCalling::survivalModeAd);
    EXPECT_EQ(Grants()[4], 2) << "a later reward without a new setting repeats the last purpose";
}

TEST_F(AdsHub, AnAdClosedEarlyOrFailingGrantsNothingAndTheNextPressOnlyLoads) {
    hub_->RequestRewarded();
    Settle();
    LocalAdProvider::ScriptShow(AdKind::Rewarded, {ShowPolicy::Kind::CloseAfter, 0});
    Press(AdCalling::doubleReward);
    EXPECT_EQ(Grants(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_FALSE(hub_->rewardedAd->CanShowAd()) << "a closed ad is spent and not reloaded";

    LogCapture log;
    // The spent ad is still held but cannot be shown, so this press takes the loading path and the
    // show count stays at 1. The failure scripted next is met by the press after it.
    Press(AdCalling::doubleReward);
    EXPECT_EQ(LocalAdProvider::CountCalls("show rewarded"), 1) << "this press only loads";
    LocalAdProvider::ScriptShow(AdKind::Rewarded, {ShowPolicy::Kind::Fail, 0});
    Press(AdCalling::doubleReward);
    EXPECT_EQ(Grants(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(log.Count("Rewarded ad failed to open full screen content with error : "), 1);
}

TEST_F(AdsHub, ARewardWhoseScreenIsGoneIsSkipped) {
    hub_->RequestRewarded();
    Settle();
    hub_->currentAdCall = AdCalling::buyWeapon;
    // Press is not used here because it would settle, and so pay the reward, before the screen
    // could be destroyed.
    hub_->ShowRewardedAd();
    Destroy(probes_[0]->gameObject());  // the player left the shop while the ad showed
    Settle();
    EXPECT_EQ(Grants(), (std::vector<int>{-1, 0, 0, 0, 0}));
    EXPECT_EQ(LocalAdProvider::CountCalls("load rewarded"), 2) << "the next ad still loads";
}

TEST_F(AdsHub, OfflineEveryLoadFailsWithNetworkErrorAndNothingIsGranted) {
    // Replaces the online run made by the constructor; the call counts below cover only this
    // offline run.
    Start({}, true);
    EXPECT_FALSE(hub_->isInternet);
    LogCapture log;
    // With isInternet false, this request and the two presses stop at the flag and add no rewarded
    // load.
    hub_->RequestRewarded();
    Press(AdCalling::revivePlayer);
    Press(AdCalling::revivePlayer);
    hub_->ShowInterstitialAd();
    hub_->isInternet = true;  // a screen that believes the network is back; the SDK still cannot reach it
    hub_->RequestSmallBannerAd();
    // A failed load leaves rewardedAd null, so each of these two presses tries again, giving the
    // two loads counted below.
    Press(AdCalling::revivePlayer);
    Press(AdCalling::revivePlayer);
    EXPECT_EQ(Grants(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(hub_->rewardedAd, nullptr);
    EXPECT_EQ(hub_->appOpenAd, nullptr) << "the app-open load is tried and fails";
    EXPECT_EQ(LocalAdProvider::CountCalls("load appOpen"), 1);
    EXPECT_EQ(LocalAdProvider::CountCalls("load rewarded"), 2) << "only once the flag said reachable";
    EXPECT_EQ(log.Count("Banner view failed to load an ad with error : Code: 2"), 1);
}

TEST_F(AdsHub, TheAppOpenAdShowsOnReturnWithinFourHoursOfItsLoad) {
    // The cases lie on either side of the four-hour limit of 14400 seconds: 3 hours is 10800, 5
    // hours is 18000.
    const struct {
        long long hours;
        bool shows;
    } cases[] = {{3, true}, {5, false}};
    for (const auto& c : cases) {
        LocalAdProvider::Config interactive;
        // An interactive ad stays up until CloseShowingAd, so the overlay and the banner can be
        // checked while it is showing.
        interactive.interactive = true;
        Start(interactive);
        now_ = kStart + c.hours * 3600;
        AppStateEventNotifier::Notify(AppState::Background);
        AppStateEventNotifier::Notify(AppState::Foreground);
        Settle();
        EXPECT_EQ(LocalAdProvider::CountCalls("show appOpen"), c.shows ? 1 : 0) << c.hours << " h";
        EXPECT_EQ(hub_->isShowingAppOpenAd, c.shows);
        EXPECT_EQ(loading_->activeSelf(), c.shows) << "the loading overlay covers an app-open ad";
        EXPECT_EQ(hub_->bannerView->isVisible(), !c.shows) << "and the banner is hidden";
        LocalAdProvider::CloseShowingAd();
        Settle();
        EXPECT_FALSE(loading_->activeSelf());
        EXPECT_TRUE(hub_->bannerView->isVisible());
        // One load comes from start-up, and closing a shown ad adds the second. The expired case
        // never shows an ad, so nothing triggers another load.
        EXPECT_EQ(LocalAdProvider::CountCalls("load appOpen"), c.shows ? 2 : 1)
            << "a close reloads; an expired ad is not replaced";
    }
}

TEST_F(AdsHub, ADuplicateDoesNothingAndTheKeptOneUnsubscribesWhenDestroyed) {
    const int calls = static_cast<int>(LocalAdProvider::Calls().size());
    Ref<GameObject> second = GameObject::Create("ads again");
    second->AddComponent<ADS_HUB>();
    Settle();
    EXPECT_FALSE(second) << "a duplicate is gone";
    EXPECT_EQ(ADS_HUB::instance.get(), hub_.get());
    EXPECT_EQ(static_cast<int>(LocalAdProvider::Calls().size()), calls) << "and started nothing";
    EXPECT_EQ(AppStateEventNotifier::subscriberCount(), 1);
    // A weak pointer watches the banner without owning it; a shared one would itself keep the
    // banner alive and defeat the last check.
    std::weak_ptr<BannerView> banner = hub_->bannerView;
    ASSERT_FALSE(banner.expired());
    Destroy(hub_->gameObject());
    Settle(1);
    EXPECT_EQ(AppStateEventNotifier::subscriberCount(), 0);
    EXPECT_TRUE(banner.expired()) << "the banner's own handlers must not keep it alive";
}

TEST_F(AdsHub, OverlappingLoadsOfOneKindDestroyTheReplacedAd) {
    // Holding a share keeps the object readable after the hub lets go of it, so isDestroyed can
    // still be asked.
    std::shared_ptr<InterstitialAd> first = hub_->interstitialAd;
    // Two requests in flight at once: the slot is empty while both load.
    hub_->RequestInterstitial();
    // The first request destroys the start-up ad and this one finds none to destroy. Whichever
    // answer comes second must destroy the ad stored by the other, which makes two destroys in
    // all.
    hub_->RequestInterstitial();
    Settle();
    ASSERT_TRUE(hub_->interstitialAd);
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_EQ(LocalAdProvider::CountCalls("destroy interstitial"), 2)
        << "the first ad, then the replaced one";
    EXPECT_TRUE(hub_->interstitialAd->CanShowAd());
}

TEST(AdRewardRoutesDefaults, TheReviveGoesToTheLiveGameplayControllersOwnOperation) {
    // Other tests point the routes at probes, so the defaults are restored before they are
    // examined.
    AdRewardRoutes::ResetToDefaults();
    World world;
    const AdRewardRoute* revive = AdRewardRoutes::For(static_cast<int>(AdCalling::revivePlayer));
    ASSERT_TRUE(revive);
    EXPECT_EQ(revive->screen(), nullptr) << "no gameplay scene: nothing to pay";
    EXPECT_FALSE(AdRewardRoutes::Call(revive->screen(), revive->operation));
    auto* controller = GameObject::Create("controller")->AddComponent<GamePlayScene>();
    // The same route gave null a moment ago: its screen is looked up at each call, so it follows
    // controllers that come and go.
    EXPECT_EQ(revive->screen(), controller);
    // The operation is only text in the route, so this catches a renamed or unregistered method
    // that the compiler would not.
    EXPECT_NE(controller->type().FindMethod(revive->operation), nullptr);
    EXPECT_FALSE(revive->changesProgress);
    // Valid purposes run from 0 to 4; the neighbours on both sides give null instead of reading
    // outside the table.
    EXPECT_EQ(AdRewardRoutes::For(5), nullptr);
    EXPECT_EQ(AdRewardRoutes::For(-1), nullptr);
}
