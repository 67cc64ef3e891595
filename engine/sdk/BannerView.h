#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/sdk/AdTypes.h"

namespace ls {

// A banner in a corner of the screen. It appears once loaded and stays until hidden or destroyed. Events
// come from the SDK's thread; set them before LoadAd. Calls are made from the main thread.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    std::function<void()> OnBannerAdLoaded;
    std::function<void(AdError)> OnBannerAdLoadFailed;
    std::function<void(AdValue)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;

    const std::string& adUnitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    std::string GetResponseInfo() const;
    bool isLoaded() const;
    bool isVisible() const;  // loaded, not hidden, not destroyed
    bool isDestroyed() const;

    BannerView(std::string adUnitId, AdSize size, AdPosition position)
        : unitId_(std::move(adUnitId)), size_(size), position_(position) {}

private:
    friend class LocalAdProvider;
    const std::string unitId_;
    const AdSize size_;
    const AdPosition position_;
    mutable std::mutex m_;
    bool loaded_ = false, hidden_ = false, destroyed_ = false;
    unsigned loadNumber_ = 0;  // a newer load makes an older one's result stale
};

}  // namespace ls
