#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/AdTypes.h"

namespace ls {

class FullScreenAd;
class BannerView;

// How a headless show of a full-screen ad ends: watched to the end, closed after some seconds (watched to
// the end when that is the ad's length or more), or failing to show.
struct ShowPolicy {
    enum class Kind { Watch, CloseAfter, Fail };
    Kind kind = Kind::Watch;
    double seconds = 0;
};
// "watch", "fail", "close" (at once) or "close:N" (after N seconds).
bool ParseShowPolicy(std::string_view text, ShowPolicy& out);

// How shows end, by the kind of ad: one policy for every kind, and the kinds that end otherwise.
struct AdPolicy {
    ShowPolicy all;
    std::map<AdKind, ShowPolicy> byKind;
    const ShowPolicy& For(AdKind kind) const;
};
// A comma-separated list, read left to right: a bare POLICY sets every kind (and forgets the kinds set
// before it), KIND=POLICY sets one full-screen kind (interstitial, rewarded or appOpen). "close" closes
// every ad at once; "close,rewarded=watch" watches rewarded ads to their end and closes the others.
bool ParseAdPolicy(std::string_view text, AdPolicy& out);

enum class LoadOutcome { Fill, NoFill, NetworkError };

// The ad network of this build: a local stand-in that behaves like a device SDK. Loads fill after a
// latency (or fail: no fill by the seeded fill rate or a script, network error when offline, invalid
// request for an empty unit id); callbacks come from the SDK thread; full-screen ads run for `adSeconds`
// and, in a window, show as the overlay (AdOverlay) until closed. Every call is recorded for tests.
// Configuration and scripts are set from the main thread.
class LocalAdProvider {
public:
    struct Config {
        double initLatency = 0.05;  // real seconds from Initialize to its completion
        double loadLatency = 0.25;  // real seconds from a load to its result
        double adSeconds = 5;       // length of a full-screen ad
        double fillRate = 1;        // chance that a load fills, drawn from the seeded generator
        uint64_t seed = 1;
        bool interactive = false;  // a window: the overlay's close button ends a show
        AdPolicy policy;           // shows that no script line covers
        // Delays and ad lengths counted on the frame clock (Time::realtimeSinceStartup), the SDK's jobs
        // run at the start of the frame they fall due in (AdvanceFrame): a headless play whose ads end
        // on the same frames every time it runs, so that its recording replays.
        bool frameClock = false;
        InitializationStatus adapters = DefaultAdapters();
    };
    static InitializationStatus DefaultAdapters();

    // Replaces the configuration and forgets scripts, records and the ad on screen.
    static void Configure(const Config& config);
    static const Config& config();
    // A window's overlay ends shows with its close button; headless runs follow their policies.
    static void SetInteractive(bool interactive);
    // How shows end when no script line covers them (the --ad-policy flag).
    static void SetPolicy(const AdPolicy& policy);
    static void SetFrameClock(bool on);
    // With the frame clock, once per frame on the main thread (the ad overlay's BeginFrame): ends the
    // show that is due and runs the SDK jobs that fell due, on the SDK thread, waiting for them.
    static void AdvanceFrame();

    // The next load or show of that kind takes the next scripted entry, in order; then the defaults again.
    static void ScriptLoad(AdKind kind, LoadOutcome outcome);
    static void ScriptShow(AdKind kind, ShowPolicy policy);
    // Script lines {"ad": KIND, "load": "fill"|"nofill"|"error"} and {"ad": KIND, "show": POLICY}, also
    // read from the input script; false with `error` naming the entry when one cannot be read. Only
    // `apply` takes the line into the scripts.
    static bool ScriptLine(const std::string& line, std::string& error, bool apply = true);

    // Every call made, as "op kind detail" lines ("load rewarded unit-id", "show rewarded", ...).
    static std::vector<std::string> Calls();
    static int CountCalls(std::string_view prefix);

    // The full-screen ad on screen (between its show and its closed event), or none; and how long it has
    // been showing, in real seconds.
    static std::shared_ptr<FullScreenAd> showingAd();
    static double showingSeconds();
    // The player's close button on the overlay: ends the show, with the reward if watched to the end.
    static void CloseShowingAd();
    // Banners alive now (for the overlay).
    static std::vector<std::shared_ptr<BannerView>> banners();

    // Used by the ad classes.
    using LoadResult = std::function<void(std::shared_ptr<FullScreenAd>, const AdError*)>;
    static void Load(AdKind kind, const std::string& unitId, const AdRequest& request, LoadResult done);
    static void Show(FullScreenAd& ad, std::function<void(Reward)> onReward);
    static void Destroy(FullScreenAd& ad);
    static void Record(std::string call);
    static void LoadBanner(BannerView& banner, const AdRequest& request);
    static void AddBanner(const std::shared_ptr<BannerView>& banner);
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);

private:
    static void Post(std::function<void()> job, double delaySeconds = 0);
    static void FinishShow(const std::shared_ptr<FullScreenAd>& ad, bool watched,
                           const std::function<void(Reward)>& onReward);
};

}  // namespace ls
