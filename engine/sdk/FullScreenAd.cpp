/*
 * Gives the three full-screen ad classes a typed front over LocalAdProvider, which does the
 * loading, showing and destroying and changes the ad's state under the ad's mutex. Showing and
 * destroying need an ad owned by a shared_ptr, as loaded ads are.
 */
#include "engine/sdk/FullScreenAd.h"

#include "engine/core/Time.h"
#include "engine/sdk/LocalAdProvider.h"

namespace ls {

FullScreenAd::FullScreenAd(AdKind kind, std::string unitId, long long expiresAt)
    : kind_(kind), unitId_(std::move(unitId)), expiresAt_(expiresAt) {}

bool FullScreenAd::CanShowAd() const {
    std::lock_guard<std::mutex> lock(m_);
    // The expiry second itself is already too late, matching the test in LocalAdProvider::Show.
    // Another ad being on screen is not considered here.
    return state_ == State::Loaded && Time::Now() < expiresAt_;
}

bool FullScreenAd::isDestroyed() const {
    std::lock_guard<std::mutex> lock(m_);
    return state_ == State::Destroyed;
}

void FullScreenAd::Destroy() {
    LocalAdProvider::Destroy(*this);
}

void FullScreenAd::ShowWith(std::function<void(Reward)> onReward) {
    LocalAdProvider::Show(*this, std::move(onReward));
}

namespace {
// The static cast relies on T matching kind, because LocalAdProvider picks the concrete class from
// kind alone. A failed load passes a null ad, which stays null through the cast.
template <class T>
void LoadAs(AdKind kind, const std::string& unitId, const AdRequest& request,
            std::function<void(std::shared_ptr<T>, const AdError*)> callback) {
    LocalAdProvider::Load(
        kind, unitId, request,
        [callback = std::move(callback)](std::shared_ptr<FullScreenAd> ad, const AdError* e) {
            if (callback) callback(std::static_pointer_cast<T>(std::move(ad)), e);
        });
}
}  // namespace

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    LoadAs<InterstitialAd>(AdKind::Interstitial, adUnitId, request, std::move(callback));
}
void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    LoadAs<RewardedAd>(AdKind::Rewarded, adUnitId, request, std::move(callback));
}
void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation, const AdRequest& request,
                     LoadCallback callback) {
    LoadAs<AppOpenAd>(AdKind::AppOpen, adUnitId, request, std::move(callback));
}

}  // namespace ls
