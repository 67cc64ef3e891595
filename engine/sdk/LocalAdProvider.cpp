/*
 * Plays the part of an ad network on the local machine: it decides load and show outcomes from
 * scripts, a fill rate and a policy, and delivers the events later on the SDK's thread. Post
 * carries callbacks either straight to SdkWorker or, with the frame clock, into a list that
 * AdvanceFrame empties. A successful Show fills the single showing slot; a timer, the close button
 * or Destroy then leads to FinishShow, which frees the slot and sends closed once. Where both the
 * provider's mutex and an ad's are needed, the provider's is taken first.
 */
#include "engine/sdk/LocalAdProvider.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/FullScreenAd.h"
#include "engine/sdk/SdkWorker.h"

namespace ls {

namespace {
constexpr long long kHour = 3600;

double SteadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A job of the frame clock: due at a frame-clock time, run in posting order among equals.
struct TimedJob {
    double due;
    unsigned long long order;
    std::function<void()> run;
};

// The members above m are used without a lock, so they rely on calls coming from one thread. Those
// below it are also reached by jobs on the SDK's thread.
struct ProviderState {
    LocalAdProvider::Config config;
    // The fixed seed makes the draws repeatable even when Configure is not called.
    std::mt19937_64 random{1};
    std::map<AdKind, std::deque<LoadOutcome>> loadScript;
    std::map<AdKind, std::deque<ShowPolicy>> showScript;
    // Weak, so that listing a banner does not keep it alive.
    std::vector<std::weak_ptr<BannerView>> banners;
    // Shared with the SDK thread.
    std::mutex m;
    std::vector<std::string> calls;
    // A strong reference: the ad on screen survives the game dropping its own pointer.
    std::shared_ptr<FullScreenAd> showing;
    std::function<void(Reward)> showingReward;
    double showingSince = 0;
    // With the frame clock: when the show on screen ends by itself (-1: only by its close button), and
    // whether it was watched to the end by then; the jobs waiting for their frame.
    double showingEnd = -1;
    bool showingWatched = false;
    std::vector<TimedJob> timed;
    unsigned long long nextOrder = 0;
};
ProviderState& P() {
    static ProviderState p;
    return p;
}

// The clock that ad lengths are measured on: the frame clock, or real time.
double Clock() {
    return P().config.frameClock ? static_cast<double>(Time::realtimeSinceStartup) : SteadyNow();
}

// Call it only for an outcome other than Fill, since whatever is not a network error becomes "No
// fill."
AdError ErrorFor(LoadOutcome outcome) {
    if (outcome == LoadOutcome::NetworkError) return {AdErrorCode::kNetwork, "Network error."};
    return {AdErrorCode::kNoFill, "No fill."};
}

// Decides a load's outcome on the calling thread, so the seeded draws follow the order of the calls.
LoadOutcome DecideLoad(AdKind kind, const std::string& unitId, AdError& error) {
    ProviderState& p = P();
    // An empty id is refused before a scripted outcome or a random draw is used up. The NoFill
    // returned only means "not filled"; the error carries the real code.
    if (unitId.empty()) {
        error = {AdErrorCode::kInvalidRequest, "Invalid request: the ad unit id is empty."};
        return LoadOutcome::NoFill;
    }
    // A scripted outcome is taken even when the offline test below then overrides it, so the queue
    // stays in step with the calls.
    auto& script = p.loadScript[kind];
    LoadOutcome outcome = LoadOutcome::Fill;
    if (!script.empty()) {
        outcome = script.front();
        script.pop_front();
    } else if (p.config.fillRate < 1) {
        // The draw lies in [0, 1). With a fill rate of 0.25 a draw of 0.1 fills and 0.25 does not,
        // and a rate of 0 never fills. At a rate of 1 or more no draw is made.
        outcome = std::uniform_real_distribution<double>(0, 1)(p.random) < p.config.fillRate
                      ? LoadOutcome::Fill
                      : LoadOutcome::NoFill;
    }
    // Offline nothing reaches the network, whatever was scripted.
    if (Application::internetReachability() == Application::NetworkReachability::NotReachable)
        outcome = LoadOutcome::NetworkError;
    if (outcome != LoadOutcome::Fill) error = ErrorFor(outcome);
    return outcome;
}

std::shared_ptr<FullScreenAd> MakeAd(AdKind kind, const std::string& unitId) {
    // An absolute time in seconds: 14400 from now for an app-open ad, 3600 for the others.
    const long long expires = Time::Now() + (kind == AdKind::AppOpen ? 4 * kHour : kHour);
    // The class built must match the kind, because the typed Load functions downcast the result
    // without a check.
    switch (kind) {
        case AdKind::Interstitial:
            return std::make_shared<InterstitialAd>(unitId, expires);
        case AdKind::Rewarded:
            return std::make_shared<RewardedAd>(unitId, expires);
        default:
            return std::make_shared<AppOpenAd>(unitId, expires);
    }
}

// The input script's "ad" lines: checked when the script is read, taken when it starts playing.
[[maybe_unused]] const bool scriptLinesRegistered =
    (RegisterScriptLineKind("ad", {[](const std::string& line, std::string& error) {
                                       return LocalAdProvider::ScriptLine(line, error, false);
                                   },
                                   [](const std::string& line) {
                                       std::string error;
                                       LocalAdProvider::ScriptLine(line, error, true);
                                   }}),
     true);

// Handlers are optional, and calling an empty std::function would throw.
void Deliver(const std::function<void()>& f) {
    if (f) f();
}
}  // namespace

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::AppOpen:
            return "appOpen";
    }
    return "?";
}

bool ParseAdKind(const std::string& name, AdKind& out) {
    // Compares with AdKindName so both directions share one spelling. The match is case-sensitive,
    // and `out` is left alone when nothing matches.
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen})
        if (name == AdKindName(k)) {
            out = k;
            return true;
        }
    return false;
}

bool ParseShowPolicy(std::string_view text, ShowPolicy& out) {
    if (text == "watch") {
        out = {ShowPolicy::Kind::Watch, 0};
        return true;
    }
    if (text == "fail") {
        out = {ShowPolicy::Kind::Fail, 0};
        return true;
    }
    // Plain "close" equals "close:0": the ad ends as soon as it can.
    if (text == "close") {
        out = {ShowPolicy::Kind::CloseAfter, 0};
        return true;
    }
    if (text.substr(0, 6) != "close:" || text.size() == 6) return false;
    const std::string number(text.substr(6));
    size_t used = 0;
    double s = 0;
    // stod throws when there is no number or it is out of range.
    try {
        s = std::stod(number, &used);
    } catch (...) {
        return false;
    }
    // "5s" fails because only 1 of its 2 characters was used. The negated comparison also rejects
    // NaN, and the upper limit rejects infinity.
    if (used != number.size() || !(s >= 0) || s > 1e6) return false;
    out = {ShowPolicy::Kind::CloseAfter, s};
    return true;
}

const ShowPolicy& AdPolicy::For(AdKind kind) const {
    const auto it = byKind.find(kind);
    return it != byKind.end() ? it->second : all;
}

bool ParseAdPolicy(std::string_view text, AdPolicy& out) {
    // Built in a local copy, so a bad item leaves `out` untouched. "watch,rewarded=close:5" gives
    // Watch for all kinds and a close after 5 seconds for rewarded ads.
    AdPolicy policy;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        const std::string_view item =
            text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            if (!ParseShowPolicy(item, policy.all)) return false;
            // A bare item resets the exceptions before it, so order matters: "rewarded=fail,watch"
            // ends as Watch for every kind, while "watch,rewarded=fail" keeps the exception. An
            // empty item, as after a trailing comma, is an error.
            policy.byKind.clear();
        } else {
            AdKind kind{};
            ShowPolicy one;
            if (!ParseAdKind(std::string(item.substr(0, eq)), kind) || kind == AdKind::Banner ||
                !ParseShowPolicy(item.substr(eq + 1), one))
                return false;
            policy.byKind[kind] = one;
        }
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    out = policy;
    return true;
}

InitializationStatus LocalAdProvider::DefaultAdapters() {
    // The SDK's own adapter must stay first: Initialize leaves entry 0 ready when offline and
    // marks the rest not ready.
    return {{"GADMobileAds", {1, "Local ad network"}},
            {"LocalMediationAdapter", {1, "Mediation of local test ads"}},
            {"LocalBiddingAdapter", {1, "Bidding of local test ads"}}};
}

void LocalAdProvider::Configure(const Config& config) {
    ProviderState& p = P();
    p.config = config;
    // Reseeding makes the same seed and the same order of calls give the same fills again.
    p.random.seed(config.seed);
    p.loadScript.clear();
    p.showScript.clear();
    p.banners.clear();
    std::lock_guard<std::mutex> lock(p.m);
    p.calls.clear();
    p.showing.reset();
    p.showingReward = {};
    p.showingEnd = -1;
    // Waiting frame-clock jobs are discarded without running, along with their callbacks. Jobs
    // already handed to SdkWorker are not recalled here.
    p.timed.clear();
}

const LocalAdProvider::Config& LocalAdProvider::config() {
    return P().config;
}

void LocalAdProvider::SetInteractive(bool interactive) {
    // Read when a show starts, so an ad already on screen keeps the ending it was given.
    P().config.interactive = interactive;
}

void LocalAdProvider::SetPolicy(const AdPolicy& policy) {
    P().config.policy = policy;
}

void LocalAdProvider::SetFrameClock(bool on) {
    // Switch only while no ad shows and no job waits: stored times belong to the clock they were
    // read on, and AdvanceFrame leaves the waiting jobs alone while the frame clock is off.
    P().config.frameClock = on;
}

void LocalAdProvider::Post(std::function<void()> job, double delaySeconds) {
    ProviderState& p = P();
    if (!p.config.frameClock) {
        SdkWorker::Post(std::move(job), delaySeconds);
        return;
    }
    std::lock_guard<std::mutex> lock(p.m);
    // A job posted at 10.0 with a delay of 0.5 is due at 10.5 and runs on the first frame at or
    // after that. A negative delay counts as 0, yet the job still waits for AdvanceFrame and does
    // not run inside this call.
    p.timed.push_back({Clock() + std::max(0.0, delaySeconds), p.nextOrder++, std::move(job)});
}

void LocalAdProvider::AdvanceFrame() {
    ProviderState& p = P();
    if (!p.config.frameClock) return;
    const double now = Clock();
    std::vector<TimedJob> due;
    {
        std::lock_guard<std::mutex> lock(p.m);
        // An ad opened at 10 with an end of 5 finishes on the first frame whose clock reads 15 or
        // more.
        if (p.showing && p.showingEnd >= 0 && now - p.showingSince >= p.showingEnd) {
            std::shared_ptr<FullScreenAd> ad = p.showing;
            const bool watched = p.showingWatched;
            std::function<void(Reward)> onReward = p.showingReward;
            // Keeps the next frame from queueing a second finish. The finish is itself a job due
            // now, so it sorts behind the opened event posted earlier.
            p.showingEnd = -1;
            p.timed.push_back(
                {now, p.nextOrder++, [ad, watched, onReward] { FinishShow(ad, watched, onReward); }});
        }
        for (auto it = p.timed.begin(); it != p.timed.end();)
            if (it->due <= now) {
                due.push_back(std::move(*it));
                it = p.timed.erase(it);
            } else {
                ++it;
            }
    }
    if (due.empty()) return;
    // The list is in posting order, which differs from due order when delays differ: a job due at
    // 10.2 must run before one posted earlier but due at 10.5.
    std::sort(due.begin(), due.end(), [](const TimedJob& a, const TimedJob& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    // The lock is released by now because the jobs need it themselves, FinishShow among them.
    // Whatever they post goes into the list for a later call.
    for (TimedJob& job : due) SdkWorker::Post(std::move(job.run));
    SdkWorker::WaitIdle();
}

void LocalAdProvider::ScriptLoad(AdKind kind, LoadOutcome outcome) {
    // Each entry serves one load of its kind, first in, first out; when the queue is empty the
    // fill rate decides again.
    P().loadScript[kind].push_back(outcome);
}
void LocalAdProvider::ScriptShow(AdKind kind, ShowPolicy policy) {
    P().showScript[kind].push_back(policy);
}

bool LocalAdProvider::ScriptLine(const std::string& line, std::string& error, bool apply) {
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // test below.
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    AdKind kind{};
    if (!j.contains("ad") || !j["ad"].is_string() || !ParseAdKind(j["ad"].get<std::string>(), kind)) {
        error = "\"ad\" must be banner, interstitial, rewarded or appOpen";
        return false;
    }
    const bool hasLoad = j.contains("load"), hasShow = j.contains("show");
    // Equal means both or neither were given, and either is an error.
    if (hasLoad == hasShow) {
        error = "give exactly one of \"load\" and \"show\"";
        return false;
    }
    // "frame" and "time" are accepted but not read here. Any other extra key is refused, so a
    // misspelt field does not pass unnoticed.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "ad" && it.key() != "load" && it.key() != "show" && it.key() != "frame" &&
            it.key() != "time") {
            error = "unknown field \"" + it.key() + "\"";
            return false;
        }
    if (hasLoad) {
        const std::string v = j["load"].is_string() ? j["load"].get<std::string>() : "";
        if (v != "fill" && v != "nofill" && v != "error") {
            error = "\"load\" must be fill, nofill or error";
            return false;
        }
        if (apply)
            ScriptLoad(kind, v == "fill"     ? LoadOutcome::Fill
                             : v == "nofill" ? LoadOutcome::NoFill
                                             : LoadOutcome::NetworkError);
        return true;
    }
    ShowPolicy policy;
    // Banners can be scripted for loading only, as a show policy applies to full-screen ads.
    if (kind == AdKind::Banner || !j["show"].is_string() ||
        !ParseShowPolicy(j["show"].get<std::string>(), policy)) {
        error = "\"show\" of a full-screen ad must be watch, fail, close or close:SECONDS";
        return false;
    }
    // Reached only after every check has passed, so a rejected line queues nothing.
    if (apply) ScriptShow(kind, policy);
    return true;
}

void LocalAdProvider::Record(std::string call) {
    ProviderState& p = P();
    std::lock_guard<std::mutex> lock(p.m);
    p.calls.push_back(std::move(call));
}

std::vector<std::string> LocalAdProvider::Calls() {
    ProviderState& p = P();
    std::lock_guard<std::mutex> lock(p.m);
    return p.calls;
}

int LocalAdProvider::CountCalls(std::string_view prefix) {
    int n = 0;
    // Works on the copy from Calls(), so the lock is not held while counting. The prefix "load"
    // counts loads of every kind, "load banner" just those of banners.
    for (const auto& c : Calls())
        if (std::string_view(c).substr(0, prefix.size()) == prefix) ++n;
    return n;
}

std::shared_ptr<FullScreenAd> LocalAdProvider::showingAd() {
    ProviderState& p = P();
    std::lock_guard<std::mutex> lock(p.m);
    return p.showing;
}

double LocalAdProvider::showingSeconds() {
    ProviderState& p = P();
    std::lock_guard<std::mutex> lock(p.m);
    return p.showing ? Clock() - p.showingSince : 0;
}

void LocalAdProvider::CloseShowingAd() {
    ProviderState& p = P();
    std::shared_ptr<FullScreenAd> ad;
    std::function<void(Reward)> onReward;
    bool watched = false;
    {
        std::lock_guard<std::mutex> lock(p.m);
        if (!p.showing) return;
        ad = p.showing;
        onReward = p.showingReward;
        // With an ad length of 5 seconds, closing at 4.9 is early and at 5.0 counts as watched.
        watched = Clock() - p.showingSince >= p.config.adSeconds;
        // Stops AdvanceFrame from ending the same show as well.
        p.showingEnd = -1;
    }
    // Must stay outside the block above: Record takes the same mutex, which cannot be locked twice
    // by one thread.
    Record(std::string("close ") + AdKindName(ad->kind()) + (watched ? " watched" : " early"));
    Post([ad, watched, onReward] { FinishShow(ad, watched, onReward); });
}

std::vector<std::shared_ptr<BannerView>> LocalAdProvider::banners() {
    std::vector<std::shared_ptr<BannerView>> out;
    auto& list = P().banners;
    for (auto it = list.begin(); it != list.end();) {
        // Entries whose banner has been freed or destroyed are dropped from the list as a side
        // effect of asking for it.
        if (auto b = it->lock(); b && !b->isDestroyed()) {
            out.push_back(std::move(b));
            ++it;
        } else {
            it = list.erase(it);
        }
    }
    return out;
}

void LocalAdProvider::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    Record("initialize");
    // A copy, so being offline for this call leaves the configured adapters unchanged.
    InitializationStatus status = P().config.adapters;
    // Offline only the SDK itself comes up; the networks it mediates cannot be reached.
    if (Application::internetReachability() == Application::NetworkReachability::NotReachable)
        for (size_t i = 1; i < status.size(); ++i) status[i].second.initializationState = 0;
    Post(
        [onComplete = std::move(onComplete), status] {
            if (onComplete) onComplete(status);
        },
        P().config.initLatency);
}

void LocalAdProvider::Load(AdKind kind, const std::string& unitId, const AdRequest&, LoadResult done) {
    Record(std::string("load ") + AdKindName(kind) + " " + unitId);
    AdError error;
    const LoadOutcome outcome = DecideLoad(kind, unitId, error);
    // The ad is made now and only delivered later, so its lifetime counts from the call and
    // includes the load latency.
    std::shared_ptr<FullScreenAd> ad = outcome == LoadOutcome::Fill ? MakeAd(kind, unitId) : nullptr;
    Post(
        [ad, error, done = std::move(done)] {
            // The callback gets either an ad or an error, never both. The error lives inside this
            // job, so its pointer is good only during the callback.
            if (!done) return;
            if (ad)
                done(ad, nullptr);
            else
                done(nullptr, &error);
        },
        P().config.loadLatency);
}

void LocalAdProvider::Show(FullScreenAd& adRef, std::function<void(Reward)> onReward) {
    ProviderState& p = P();
    // This reference is carried into the posted jobs, so the ad outlives its callbacks even if the
    // caller lets go of it.
    std::shared_ptr<FullScreenAd> ad = adRef.shared_from_this();
    Record(std::string("show ") + AdKindName(ad->kind()));
    ShowPolicy policy = p.config.policy.For(ad->kind());
    // A scripted policy overrides the configured one and is used up even if the show is then
    // refused for another reason.
    if (auto& script = p.showScript[ad->kind()]; !script.empty()) {
        policy = script.front();
        script.pop_front();
    }
    AdError failure;
    {
        std::lock_guard<std::mutex> shownLock(p.m);
        std::lock_guard<std::mutex> lock(ad->m_);
        // Destroyed is tested first because it is also "not Loaded" and would otherwise be
        // reported as reused.
        if (ad->state_ == FullScreenAd::State::Destroyed)
            failure = {AdErrorCode::kAdNotReady, "The ad has been destroyed."};
        else if (ad->state_ != FullScreenAd::State::Loaded)
            failure = {AdErrorCode::kAdReused, "The ad has already been shown."};
        else if (p.showing)
            failure = {AdErrorCode::kAnotherAdShowing, "Another full-screen ad is showing."};
        else if (Time::Now() >= ad->expiresAt_)
            failure = {AdErrorCode::kAdExpired, "The ad has expired."};
        else if (policy.kind == ShowPolicy::Kind::Fail)
            failure = {AdErrorCode::kInternal, "The ad failed to show."};
        // An empty message is the sign of success, so every failure above needs a text.
        if (failure.message.empty()) {
            ad->state_ = FullScreenAd::State::Showing;
            ad->showing_ = true;
            // Arms FinishShow, which does nothing while this flag is true.
            ad->closedSent_ = false;
            p.showing = ad;
            p.showingReward = onReward;
            p.showingSince = Clock();
            p.showingEnd = -1;
        } else if (ad->state_ == FullScreenAd::State::Loaded &&
                   failure.code != AdErrorCode::kAnotherAdShowing) {
            // An expired ad or a failed show uses the ad up. One refused because another ad is on
            // screen stays Loaded and can be tried again.
            ad->state_ = FullScreenAd::State::Used;
        }
    }
    if (!failure.message.empty()) {
        Post([ad, failure] {
            if (ad->OnAdFullScreenContentFailed) ad->OnAdFullScreenContentFailed(failure);
        });
        return;
    }
    Post([ad] {
        Deliver(ad->OnAdFullScreenContentOpened);
        Deliver(ad->OnAdImpressionRecorded);
        // The value is in micros, so 1000 is 0.001 USD.
        if (ad->OnAdPaid) ad->OnAdPaid({1000, "USD"});
    });
    if (p.config.interactive) return;  // the overlay's close button ends it
    const double length = p.config.adSeconds;
    // With an ad length of 5, "close:2" ends at 2 unwatched, while "close:8" is cut to 5 and
    // counts as watched, as "watch" does.
    const bool watched = policy.kind == ShowPolicy::Kind::Watch || policy.seconds >= length;
    const double end = policy.kind == ShowPolicy::Kind::Watch ? length : std::min(policy.seconds, length);
    if (p.config.frameClock) {
        // Ended by AdvanceFrame on the frame it falls due in.
        std::lock_guard<std::mutex> lock(p.m);
        // The lock was released after the slot was filled, so the slot is checked again before an
        // end time is set on it.
        if (p.showing == ad) {
            p.showingEnd = end;
            p.showingWatched = watched;
        }
        return;
    }
    SdkWorker::Post([ad, watched, onReward] { FinishShow(ad, watched, onReward); }, end);
}

void LocalAdProvider::Destroy(FullScreenAd& adRef) {
    std::shared_ptr<FullScreenAd> ad = adRef.shared_from_this();
    Record(std::string("destroy ") + AdKindName(ad->kind()));
    bool wasShowing = false;
    {
        std::lock_guard<std::mutex> lock(ad->m_);
        // Must be read before the state is overwritten. A second Destroy finds Destroyed here and
        // posts nothing.
        wasShowing = ad->state_ == FullScreenAd::State::Showing;
        ad->state_ = FullScreenAd::State::Destroyed;
    }
    // Passes no reward. A timed finish that arrives later finds closed already sent and returns.
    if (wasShowing) Post([ad] { FinishShow(ad, false, {}); });
}

// Ends a show once: the reward (when watched to the end) and then closed. Runs on the SDK thread.
void LocalAdProvider::FinishShow(const std::shared_ptr<FullScreenAd>& ad, bool watched,
                                 const std::function<void(Reward)>& onReward) {
    ProviderState& p = P();
    {
        std::lock_guard<std::mutex> shownLock(p.m);
        std::lock_guard<std::mutex> lock(ad->m_);
        // The timer, the close button and Destroy may each queue a finish for one show; the first
        // to run wins.
        if (ad->closedSent_) return;
        ad->closedSent_ = true;
        ad->showing_ = false;
        if (ad->state_ == FullScreenAd::State::Showing) ad->state_ = FullScreenAd::State::Used;
        // An ad destroyed before its finish ran gives no reward, even if it had played to the end.
        watched = watched && ad->state_ != FullScreenAd::State::Destroyed;
        // The slot may have been emptied by Configure and taken by another ad since, which must
        // not be cleared.
        if (p.showing == ad) {
            p.showing.reset();
            p.showingReward = {};
            p.showingEnd = -1;
        }
    }
    // Handlers run with both locks released, since one that calls CanShowAd or showingAd would
    // otherwise block on them. The slot is already free when closed arrives.
    if (watched && onReward) onReward({"reward", 1});
    Deliver(ad->OnAdFullScreenContentClosed);
}

void LocalAdProvider::AddBanner(const std::shared_ptr<BannerView>& banner) {
    Record("create banner " + banner->adUnitId());
    P().banners.push_back(banner);
}

void LocalAdProvider::LoadBanner(BannerView& bannerRef, const AdRequest&) {
    std::shared_ptr<BannerView> banner = bannerRef.shared_from_this();
    Record("load banner " + banner->adUnitId());
    AdError error;
    const LoadOutcome outcome = DecideLoad(AdKind::Banner, banner->adUnitId(), error);
    unsigned number = 0;
    {
        std::lock_guard<std::mutex> lock(banner->m_);
        // Of two quick loads numbered 1 and 2, the result of 1 finds 2 here and is dropped without
        // any event.
        number = ++banner->loadNumber_;
    }
    Post(
        [banner, outcome, error, number] {
            {
                std::lock_guard<std::mutex> lock(banner->m_);
                if (banner->destroyed_ || banner->loadNumber_ != number) return;
                // A failed reload leaves the flag as it was, so a banner loaded earlier stays up.
                if (outcome == LoadOutcome::Fill) banner->loaded_ = true;
            }
            if (outcome != LoadOutcome::Fill) {
                if (banner->OnBannerAdLoadFailed) banner->OnBannerAdLoadFailed(error);
                return;
            }
            Deliver(banner->OnBannerAdLoaded);
            Deliver(banner->OnAdImpressionRecorded);
            if (banner->OnAdPaid) banner->OnAdPaid({250, "USD"});
        },
        P().config.loadLatency);
}

}  // namespace ls
