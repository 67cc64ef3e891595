#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/sdk/AdTypes.h"

namespace ls {

// An interstitial, rewarded or app-open ad once loaded. Every callback comes from the SDK's thread, never
// from inside the call that caused it, in the order opened, (reward,) closed; a show that cannot happen
// reports failed instead. Calls are made from the main thread.
class FullScreenAd : public FullScreenContentEvents, public std::enable_shared_from_this<FullScreenAd> {
public:
    AdKind kind() const { return kind_; }
    const std::string& adUnitId() const { return unitId_; }
    // Loaded, never shown, not destroyed, not expired (1 h; app-open 4 h, on the engine's clock).
    bool CanShowAd() const;
    // Frees the ad; if it is showing, its closed event still comes, once.
    void Destroy();
    bool isDestroyed() const;

    virtual ~FullScreenAd() = default;

protected:
    FullScreenAd(AdKind kind, std::string unitId, long long expiresAt);
    void ShowWith(std::function<void(Reward)> onReward);

private:
    friend class LocalAdProvider;
    enum class State { Loaded, Showing, Used, Destroyed };
    const AdKind kind_;
    const std::string unitId_;
    const long long expiresAt_;
    mutable std::mutex m_;
    State state_ = State::Loaded;
    bool showing_ = false;  // between opened and closed
    bool closedSent_ = true;
};

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, const AdError*)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show() { ShowWith({}); }
    InterstitialAd(std::string unitId, long long expiresAt)
        : FullScreenAd(AdKind::Interstitial, std::move(unitId), expiresAt) {}
};

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, const AdError*)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // `onReward` runs (on the SDK's thread) only when the ad was watched to the end, before closed.
    void Show(std::function<void(Reward)> onReward) { ShowWith(std::move(onReward)); }
    RewardedAd(std::string unitId, long long expiresAt)
        : FullScreenAd(AdKind::Rewarded, std::move(unitId), expiresAt) {}
};

class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, const AdError*)>;
    static void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback);
    void Show() { ShowWith({}); }
    AppOpenAd(std::string unitId, long long expiresAt)
        : FullScreenAd(AdKind::AppOpen, std::move(unitId), expiresAt) {}
};

}  // namespace ls
