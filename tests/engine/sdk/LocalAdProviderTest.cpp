/*
 * Runs ad loads, shows, banners, initialisation and app state events through the local provider
 * and compares the exact event sequence each one delivers. Callbacks arrive on the SDK worker's
 * thread and append to one shared trace; a test then drains that trace, which first waits for the
 * worker to go idle. Provider configuration, the offline flag and the wall clock are process-wide,
 * so the fixture sets up the first and the last before each test and its destructor puts the first
 * two back. Scripted outcomes are queued ahead of the load or show that is to use them. The last
 * test swaps real time for frame time and advances it by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/FullScreenAd.h"
#include "engine/sdk/LocalAdProvider.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/SdkWorker.h"

using namespace ls;

namespace {
// What the SDK delivered, in order, and whether any of it came on the caller's thread.
struct Trace {
    // Guards the event list and the thread flag while the worker's callbacks write them. The tests
    // read the flag without the lock, but only after a Take has waited for the worker.
    std::mutex m;
    std::vector<std::string> events;
    bool onMainThread = false;
    // Taken when the fixture is built, which happens on the same thread that runs the test body,
    // so it identifies the caller of the SDK.
    std::thread::id main = std::this_thread::get_id();
    void Add(std::string e) {
        std::lock_guard<std::mutex> lock(m);
        if (std::this_thread::get_id() == main) onMainThread = true;
        events.push_back(std::move(e));
    }
    // Waits before locking, and that order matters: a callback blocked in Add on a mutex held here
    // would keep the worker busy, and the wait would never end.
    std::vector<std::string> Take() {
        SdkWorker::WaitIdle();
        std::lock_guard<std::mutex> lock(m);
        // Leaves an empty list behind, so the next Take returns only what was delivered since this
        // one and the tests can compare whole sequences.
        return std::exchange(events, {});
    }
};

// A fresh fixture is built for each test. The base setup has no latency and ads of 0.05 s, so a
// complete show costs little real time; tests that need a longer window copy the current
// configuration and change one field.
class LocalAds : public ::testing::Test {
protected:
    LocalAds() {
        LocalAdProvider::Config c;
        c.initLatency = c.loadLatency = 0;
        c.adSeconds = 0.05;
        LocalAdProvider::Configure(c);
        // The clock reads now_ on each call, so moving the member moves the engine's wall time
        // without any waiting.
        Time::SetWallClock([this] { return now_; });
    }
    ~LocalAds() override {
        // Must come first: callbacks still queued write to trace_, which is destroyed as soon as
        // this body ends. Only then are the global settings put back for the next test.
        SdkWorker::WaitIdle();
        Application::SetOffline(false);
        LocalAdProvider::Configure({});
    }

    // Attaches the handlers to any full screen ad type. Call it before Show, or the opening may go
    // by unrecorded. The handlers hold this, so they rely on the destructor's wait for the worker.
    template <class T>
    void Watch(const std::shared_ptr<T>& ad) {
        ad->OnAdFullScreenContentOpened = [this] { trace_.Add("opened"); };
        ad->OnAdFullScreenContentClosed = [this] { trace_.Add("closed"); };
        ad->OnAdFullScreenContentFailed = [this](AdError e) {
            trace_.Add("failed " + std::to_string(e.code));
        };
    }
    // Makes the asynchronous load look synchronous. Take blocks until the callback has run, which
    // keeps the reference to the local got valid and removes the load's own event from the trace.
    // Exactly one callback is required, but either outcome is accepted: a failed load returns null
    // and the caller decides what that means.
    std::shared_ptr<RewardedAd> LoadRewarded(const std::string& unit = "unit-rewarded") {
        std::shared_ptr<RewardedAd> got;
        RewardedAd::Load(unit, {}, [&](std::shared_ptr<RewardedAd> ad, const AdError* e) {
            trace_.Add(e ? "load failed " + std::to_string(e->code) : "loaded");
            got = std::move(ad);
        });
        EXPECT_EQ(trace_.Take().size(), 1u);
        if (got) Watch(got);
        return got;
    }
    void ShowRewarded(const std::shared_ptr<RewardedAd>& ad) {
        // The reward is recorded as an event of its own, so tests can check both that it came and
        // that it came between opening and closing.
        ad->Show([this](Reward) { trace_.Add("reward"); });
    }

    World world_;
    Trace trace_;
    // Wall time in seconds. Only the difference between a load and a later check matters to the
    // expiry test.
    long long now_ = 1798761600;
};
using Events = std::vector<std::string>;
}  // namespace

TEST_F(LocalAds, WatchedRewardedAdReportsLoadOpenedRewardClosedFromTheSdkThread) {
    std::shared_ptr<RewardedAd> ad;
    // Loads directly rather than through LoadRewarded, which would swallow the "loaded" event that
    // this test wants to see.
    RewardedAd::Load("unit-rewarded", {}, [&](std::shared_ptr<RewardedAd> a, const AdError*) {
        ad = a;
        trace_.Add("loaded");
    });
    EXPECT_EQ(trace_.Take(), Events{"loaded"});
    ASSERT_TRUE(ad && ad->CanShowAd());
    Watch(ad);
    ShowRewarded(ad);
    EXPECT_EQ(trace_.Take(), (Events{"opened", "reward", "closed"}));
    EXPECT_FALSE(trace_.onMainThread) << "every callback comes from the SDK's own thread";
    EXPECT_FALSE(ad->CanShowAd()) << "a shown ad is spent";
    // The call log is compared whole, so an extra request to the provider would fail here even if
    // it produced no callback.
    EXPECT_EQ(LocalAdProvider::Calls(), (Events{"load rewarded unit-rewarded", "show rewarded"}));
}

TEST_F(LocalAds, LoadFailuresCarryTheSdkCodes) {
    // Each row isolates one cause, except the last, which combines an empty unit with being
    // offline: it expects code 1, so the unit is checked before the network.
    const struct {
        std::string unit;
        bool offline;
        bool scriptNoFill;
        const char* expect;
    } cases[] = {{"", false, false, "load failed 1"},
                 {"u", true, false, "load failed 2"},
                 {"u", false, true, "load failed 3"},
                 {"", true, false, "load failed 1"}};
    for (const auto& c : cases) {
        Application::SetOffline(c.offline);
        // Queued just before the load that should use it; the other rows get their failure from
        // the unit or the offline flag instead.
        if (c.scriptNoFill) LocalAdProvider::ScriptLoad(AdKind::Interstitial, LoadOutcome::NoFill);
        InterstitialAd::Load(c.unit, {}, [this](std::shared_ptr<InterstitialAd>, const AdError* e) {
            trace_.Add(e ? "load failed " + std::to_string(e->code) : "loaded");
        });
        EXPECT_EQ(trace_.Take(), Events{c.expect}) << c.unit << " offline=" << c.offline;
    }
    // The flag is global and the last row left it set, so the load below would otherwise fail with
    // code 2.
    Application::SetOffline(false);
    EXPECT_NE(LoadRewarded(), nullptr) << "the script is used up: the default fills";
}

TEST_F(LocalAds, TheSeededFillRateRepeatsWithItsSeed) {
    // Configuring again with the same seed has to restart the random sequence, otherwise the
    // second draw(7) would continue where the first stopped and give another string.
    auto draw = [this](uint64_t seed) {
        LocalAdProvider::Config c = LocalAdProvider::config();
        c.fillRate = 0.5;
        c.seed = seed;
        LocalAdProvider::Configure(c);
        std::string fills;
        // LoadRewarded waits for each result before the next request goes out, so character i
        // always belongs to draw i. An unfilled load comes back null and becomes '-'.
        for (int i = 0; i < 24; ++i) fills += LoadRewarded() ? 'F' : '-';
        return fills;
    };
    const std::string a = draw(7);
    EXPECT_EQ(draw(7), a);
    // Guards against a rate that is ignored: all fills or all failures would also repeat
    // perfectly. With a fair rate of 0.5, 24 draws come out all alike about once in eight million
    // seeds.
    EXPECT_NE(a.find('F'), std::string::npos);
    EXPECT_NE(a.find('-'), std::string::npos);
}

TEST_F(LocalAds, ShowsThatCannotHappenFailWithoutOpening) {
    LocalAdProvider::Config c = LocalAdProvider::config();
    c.adSeconds = 0.3;  // long enough for the second show to land while the first is on screen
    LocalAdProvider::Configure(c);
    // Both ads are loaded before either is shown, so the two Show calls follow each other well
    // within the 0.3 s of the first.
    auto first = LoadRewarded();
    auto second = LoadRewarded();
    ShowRewarded(first);
    ShowRewarded(second);  // over the first, still showing
    SdkWorker::WaitIdle();
    // The refusal lands between the first ad's opening and its reward, which shows that the second
    // request neither interrupts nor delays the ad on screen. The wait also covers the running ad,
    // since "closed" is already in the list.
    EXPECT_EQ(trace_.Take(), (Events{"opened", "failed 6", "reward", "closed"}));
    EXPECT_TRUE(second->CanShowAd()) << "refused only while the other was on screen";

    // The codes tell the refusals apart: 4 for an ad already shown, 5 for one destroyed before
    // showing, 6 for one asked for while another is up.
    ShowRewarded(first);
    EXPECT_EQ(trace_.Take(), Events{"failed 4"}) << "a second show";
    second->Destroy();
    ShowRewarded(second);
    EXPECT_EQ(trace_.Take(), Events{"failed 5"}) << "a destroyed ad";
    auto third = LoadRewarded();
    // Here the second value is the error code to report, whereas for CloseAfter in the next test
    // it is a time in seconds.
    LocalAdProvider::ScriptShow(AdKind::Rewarded, {ShowPolicy::Kind::Fail, 0});
    ShowRewarded(third);
    EXPECT_EQ(trace_.Take(), Events{"failed 0"}) << "a scripted failure";
}

TEST_F(LocalAds, ClosedEarlyOrDestroyedWhileShowingClosesOnceWithoutReward) {
    auto ad = LoadRewarded();
    // 0.01 s is less than the ad's 0.05 s, so it closes before the reward is earned.
    LocalAdProvider::ScriptShow(AdKind::Rewarded, {ShowPolicy::Kind::CloseAfter, 0.01});
    ShowRewarded(ad);
    EXPECT_EQ(trace_.Take(), (Events{"opened", "closed"}));

    ad = LoadRewarded();
    // 10 s is past the end of the 0.05 s ad, so the ad finishes first and pays out. The show ends
    // with the ad and not after 10 s.
    LocalAdProvider::ScriptShow(AdKind::Rewarded, {ShowPolicy::Kind::CloseAfter, 10});
    ShowRewarded(ad);
    EXPECT_EQ(trace_.Take(), (Events{"opened", "reward", "closed"})) << "closing after the end is watching";

    LocalAdProvider::Config c = LocalAdProvider::config();
    // Long enough that Destroy below lands in the middle of the show rather than after its natural
    // end.
    c.adSeconds = 0.5;
    LocalAdProvider::Configure(c);
    ad = LoadRewarded();
    ShowRewarded(ad);
    while (!LocalAdProvider::showingAd()) std::this_thread::yield();
    // The loop above waits until the ad is really on screen; destroyed any earlier, it would fail
    // as a destroyed ad instead of opening and closing.
    ad->Destroy();
    // Take waits for the worker, so a second "closed" from the ad's original end time would show
    // up here too.
    EXPECT_EQ(trace_.Take(), (Events{"opened", "closed"}));
    EXPECT_EQ(LocalAdProvider::showingAd(), nullptr);
}

TEST_F(LocalAds, AdsExpireOnTheEnginesClock) {
    // The limits are inclusive: an interstitial is good at 3599 s and gone at 3600 s, while an app
    // open ad lasts past three hours and is gone at exactly four.
    const struct {
        AdKind kind;
        long long after;
        bool showable;
    } cases[] = {{AdKind::Interstitial, 3599, true},
                 {AdKind::Interstitial, 3600, false},
                 {AdKind::AppOpen, 3 * 3600, true},
                 {AdKind::AppOpen, 4 * 3600, false},
                 {AdKind::AppOpen, 5 * 3600, false}};
    for (const auto& c : cases) {
        // Reset before the load, because age counts from the time of loading; the previous row has
        // moved the clock forward.
        now_ = 1798761600;
        std::shared_ptr<FullScreenAd> ad;
        // Generic so that one callback serves both ad types, each converting to the common base
        // pointer. It runs on the worker, so ad may be read only after WaitIdle.
        auto keep = [&](auto a, const AdError*) { ad = a; };
        if (c.kind == AdKind::AppOpen)
            AppOpenAd::Load("unit-open", ScreenOrientation::LandscapeLeft, {}, keep);
        else
            InterstitialAd::Load("unit-inter", {}, keep);
        SdkWorker::WaitIdle();
        ASSERT_TRUE(ad);
        // Nothing runs between moving the clock and asking, so CanShowAd has to compare times when
        // called rather than wait for an expiry event.
        now_ += c.after;
        EXPECT_EQ(ad->CanShowAd(), c.showable) << AdKindName(c.kind) << " after " << c.after << " s";
    }
}

TEST_F(LocalAds, BannerLoadsOnceItsLatestLoadLandsAndHidesAndShows) {
    auto banner = BannerView::Create("unit-banner", AdSize::Banner(), AdPosition::TopRight);
    banner->OnBannerAdLoaded = [this] { trace_.Add("loaded"); };
    banner->OnBannerAdLoadFailed = [this](AdError e) { trace_.Add("failed " + std::to_string(e.code)); };
    // A loaded banner becomes visible by itself; Show is needed only to undo a Hide.
    banner->LoadAd({});
    EXPECT_EQ(trace_.Take(), Events{"loaded"});
    EXPECT_TRUE(banner->isVisible());
    banner->Hide();
    EXPECT_FALSE(banner->isVisible());
    banner->Show();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(LocalAdProvider::banners().size(), 1u);
    // Destroying takes the banner off the provider's list, whereas hiding it leaves it there.
    banner->Destroy();
    EXPECT_TRUE(LocalAdProvider::banners().empty());

    Application::SetOffline(true);
    auto offline = BannerView::Create("unit-banner", AdSize::Banner(), AdPosition::TopRight);
    offline->OnBannerAdLoadFailed = [this](AdError e) { trace_.Add("failed " + std::to_string(e.code)); };
    offline->LoadAd({});
    // The exact match also shows that hiding, showing and destroying the first banner reported no
    // further events.
    EXPECT_EQ(trace_.Take(), Events{"failed 2"});
    EXPECT_FALSE(offline->isVisible());
}

TEST_F(LocalAds, InitialisationReportsEachAdapterAndOfflineOnlyTheSdkIsReady) {
    // Filled from both rounds in turn: three entries online at indices 0 to 2, then three offline
    // at 3 to 5. In the pairs, 1 means ready and 0 not ready.
    std::vector<std::pair<std::string, int>> seen;
    for (bool offline : {false, true}) {
        Application::SetOffline(offline);
        MobileAds::Initialize([&](const InitializationStatus& s) {
            for (const auto& [name, st] : s) seen.emplace_back(name, st.initializationState);
        });
        // Needed inside the loop: the first round must finish before the offline flag changes, or
        // its adapters could report the second round's state.
        SdkWorker::WaitIdle();
    }
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], (std::pair<std::string, int>{"GADMobileAds", 1}));
    EXPECT_EQ(seen[1].second, 1);
    EXPECT_EQ(seen[3].second, 1) << "offline the SDK itself still comes up";
    EXPECT_EQ(seen[4].second, 0);
    EXPECT_EQ(seen[5].second, 0);
}

TEST_F(LocalAds, AppStateChangesReachSubscribersOnTheSdkThread) {
    // The token is the only handle for ending the subscription. The handler captures this, so it
    // must be removed before the fixture goes away.
    const int token = AppStateEventNotifier::Subscribe(
        [this](AppState s) { trace_.Add(s == AppState::Foreground ? "foreground" : "background"); });
    AppStateEventNotifier::Notify(AppState::Background);
    AppStateEventNotifier::Notify(AppState::Foreground);
    EXPECT_EQ(trace_.Take(), (Events{"background", "foreground"}));
    AppStateEventNotifier::Unsubscribe(token);
    AppStateEventNotifier::Notify(AppState::Foreground);
    // Take waits for the worker first, so an empty list means nothing was delivered, not that it
    // was still on its way.
    EXPECT_EQ(trace_.Take(), Events{});
    EXPECT_FALSE(trace_.onMainThread);
}

TEST_F(LocalAds, ScriptLinesAreReadOrRefusedNamingTheEntry) {
    std::string error;
    // An accepted line is queued as soon as it is read. This one and the next stay pending through
    // the refusals below and are used up at the end of the test.
    EXPECT_TRUE(LocalAdProvider::ScriptLine(R"({"ad": "rewarded", "show": "close:2.5"})", error)) << error;
    EXPECT_TRUE(LocalAdProvider::ScriptLine(R"({"ad": "interstitial", "load": "nofill"})", error)) << error;
    // Each line breaks one rule: a known ad kind, a known value, a number after "close:", no show
    // for banners, exactly one of load and show, no extra fields, and valid JSON. The text beside
    // it is the part of the message that must name the culprit.
    const struct {
        const char* line;
        const char* says;
    } bad[] = {{R"({"ad": "video", "show": "watch"})", "\"ad\" must be"},
               {R"({"ad": "rewarded", "show": "skip"})", "\"show\""},
               {R"({"ad": "rewarded", "show": "close:x"})", "\"show\""},
               {R"({"ad": "banner", "show": "watch"})", "\"show\""},
               {R"({"ad": "rewarded", "load": "maybe"})", "\"load\""},
               {R"({"ad": "rewarded"})", "exactly one"},
               {R"({"ad": "rewarded", "show": "watch", "speed": 2})", "unknown field \"speed\""},
               {R"({"ad": )", "not a JSON object"}};
    for (const auto& b : bad) {
        // Without this, a refusal that set no message could pass on the text left by the line
        // before.
        error.clear();
        EXPECT_FALSE(LocalAdProvider::ScriptLine(b.line, error)) << b.line;
        EXPECT_NE(error.find(b.says), std::string::npos) << b.line << " -> " << error;
    }
    // The pending "nofill" is for interstitials, so this rewarded load still fills; the
    // interstitial load below is the one that meets it.
    auto ad = LoadRewarded();
    ShowRewarded(ad);
    EXPECT_EQ(trace_.Take(), (Events{"opened", "reward", "closed"})) << "close:2.5 outlasts a 0.05 s ad";
    InterstitialAd::Load("u", {}, [this](std::shared_ptr<InterstitialAd>, const AdError* e) {
        trace_.Add(e ? "load failed " + std::to_string(e->code) : "loaded");
    });
    EXPECT_EQ(trace_.Take(), Events{"load failed 3"});
}

TEST_F(LocalAds, TheInputScriptCarriesAdLinesThatTakeEffectWhenItPlays) {
    std::string error;
    const std::string text =
        "{\"frame\": 1, \"key\": \"Space\", \"down\": true}\n"
        "{\"ad\": \"rewarded\", \"show\": \"close\"}\n"
        "{\"ad\": \"rewarded\", \"load\": \"nofill\"}\n";
    auto script = InputScript::Parse(text, "run.jsonl", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->eventCount(), 1u) << "ad lines are no input events";
    // Loaded before the lines are applied, because the queued "nofill" would otherwise hit this
    // load and leave no ad to show.
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad) << "nothing is scripted until the script plays";
    // This is the step that hands the ad lines to the provider; parsing only checks and stores
    // them.
    script->TakeServiceLines();
    // Uses up the scripted "nofill". The scripted "close" stays queued, as it applies to shows and
    // not to loads.
    EXPECT_EQ(LoadRewarded(), nullptr);
    ShowRewarded(ad);
    EXPECT_EQ(trace_.Take(), (Events{"opened", "closed"})) << "closed at once, no reward";

    EXPECT_FALSE(InputScript::Parse("\n{\"ad\": \"video\", \"show\": \"watch\"}\n", "run.jsonl", error));
    EXPECT_EQ(error, "run.jsonl:2: \"ad\" must be banner, interstitial, rewarded or appOpen");
}

TEST(AdPolicyText, SetsEveryKindOrOneKindLeftToRight) {
    using K = ShowPolicy::Kind;
    // A bare word sets all kinds and kind=word sets one, applied in order. In
    // "close,rewarded=watch" rewarded is changed back afterwards; in "rewarded=fail,close" the
    // later bare word overwrites it. Kinds not mentioned keep the default Watch, and a close
    // without a time has 0 seconds.
    const struct {
        const char* text;
        K interstitial, rewarded, appOpen;
        double rewardedSeconds;
    } good[] = {{"watch", K::Watch, K::Watch, K::Watch, 0},
                {"close,rewarded=watch", K::CloseAfter, K::Watch, K::CloseAfter, 0},
                {"rewarded=close:2.5", K::Watch, K::CloseAfter, K::Watch, 2.5},
                {"rewarded=fail,close", K::CloseAfter, K::CloseAfter, K::CloseAfter, 0},
                {"fail,appOpen=watch,interstitial=close", K::CloseAfter, K::Fail, K::Watch, 0}};
    for (const auto& g : good) {
        AdPolicy p;
        ASSERT_TRUE(ParseAdPolicy(g.text, p)) << g.text;
        EXPECT_EQ(p.For(AdKind::Interstitial).kind, g.interstitial) << g.text;
        EXPECT_EQ(p.For(AdKind::Rewarded).kind, g.rewarded) << g.text;
        EXPECT_EQ(p.For(AdKind::Rewarded).seconds, g.rewardedSeconds) << g.text;
        EXPECT_EQ(p.For(AdKind::AppOpen).kind, g.appOpen) << g.text;
    }
    for (const char* bad : {"", "close,", ",close", "banner=watch", "video=close", "rewarded=", "=watch",
                            "rewarded=skip", "rewarded:watch", "close;rewarded=watch"}) {
        AdPolicy p;
        // Set to something that is not the default, so a parser writing as it goes is caught:
        // "close," would have changed this to CloseAfter before reaching the empty entry.
        p.all.kind = K::Fail;
        EXPECT_FALSE(ParseAdPolicy(bad, p)) << bad;
        EXPECT_EQ(p.all.kind, K::Fail) << "a refused text leaves the policy as it was: " << bad;
    }
}

// On the frame clock a play's ads land, show and end on the same frames however fast the frames run:
// each delay is counted in frame time and the SDK's callbacks come at the start of the frame they fall
// due in, still from the SDK's thread.
TEST_F(LocalAds, OnTheFrameClockLoadsAndShowsEndOnTheirFrames) {
    LocalAdProvider::Config c;
    c.initLatency = 0;
    c.loadLatency = 0.25;
    c.adSeconds = 0.5;
    c.frameClock = true;
    // Gives the two kinds different endings under one clock: interstitials close after 0 s,
    // rewarded ads run their full 0.5 s.
    ParseAdPolicy("close,rewarded=watch", c.policy);
    LocalAdProvider::Configure(c);
    // At this step the 0.25 s latency takes two frames and the 0.5 s ad takes four, with no
    // rounding to push either into a neighbouring frame.
    constexpr float kDt = 0.125f;  // exact in binary: the ad's end falls exactly on its fourth frame

    std::shared_ptr<RewardedAd> rewarded;
    std::shared_ptr<InterstitialAd> interstitial;
    RewardedAd::Load("r", {}, [&](std::shared_ptr<RewardedAd> a, const AdError*) { rewarded = a; });
    InterstitialAd::Load("i", {},
                         [&](std::shared_ptr<InterstitialAd> a, const AdError*) { interstitial = a; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // real time does not load them
    // The pointers are read straight after Frame with no wait for the worker, so the test relies
    // on Frame returning only once the callbacks due in it have run.
    world_.Frame(kDt);
    EXPECT_FALSE(rewarded || interstitial) << "0.125 s of frames is short of the 0.25 s latency";
    world_.Frame(kDt);
    ASSERT_TRUE(rewarded && interstitial) << "loaded at the start of the frame that reaches 0.25 s";

    Watch(interstitial);
    interstitial->Show();
    world_.Frame(kDt);
    // Even a close after 0 s needs a frame to pass, since delays expire only when frame time
    // advances.
    EXPECT_EQ(trace_.Take(), (Events{"opened", "closed"})) << "an interstitial closed on the next frame";
    EXPECT_FALSE(LocalAdProvider::showingAd());

    Watch(rewarded);
    ShowRewarded(rewarded);
    // Three frames make 0.375 s, still short of the ad's 0.5 s.
    for (int frame = 1; frame <= 3; ++frame) {
        world_.Frame(kDt);
        EXPECT_TRUE(LocalAdProvider::showingAd()) << "still showing after frame " << frame;
    }
    // Unlike a show on real time, this one does not hold up the wait for idle: Take returns with
    // the ad still on screen, because only another frame can end it.
    EXPECT_EQ(trace_.Take(), Events{"opened"});
    world_.Frame(kDt);
    EXPECT_FALSE(LocalAdProvider::showingAd()) << "0.5 s of frames watched it to its end";
    EXPECT_EQ(trace_.Take(), (Events{"reward", "closed"}));
    EXPECT_FALSE(trace_.onMainThread) << "the callbacks still come from the SDK's own thread";
}
