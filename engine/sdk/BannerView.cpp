/*
 * Holds a banner's loaded, hidden and destroyed flags and passes loading and call recording to
 * LocalAdProvider. The flags sit behind the banner's mutex because load results arrive on the
 * SDK's thread.
 */
#include "engine/sdk/BannerView.h"

#include "engine/sdk/LocalAdProvider.h"

namespace ls {

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
    // Shared ownership is required, since LoadBanner calls shared_from_this.
    auto banner = std::make_shared<BannerView>(std::move(adUnitId), size, position);
    LocalAdProvider::AddBanner(banner);
    return banner;
}

void BannerView::LoadAd(const AdRequest& request) {
    LocalAdProvider::LoadBanner(*this, request);
}

void BannerView::Show() {
    LocalAdProvider::Record("show banner");
    // Clears only the hidden flag, so a banner shown before its load lands appears once it is
    // loaded.
    std::lock_guard<std::mutex> lock(m_);
    hidden_ = false;
}

void BannerView::Hide() {
    LocalAdProvider::Record("hide banner");
    std::lock_guard<std::mutex> lock(m_);
    hidden_ = true;
}

void BannerView::Destroy() {
    LocalAdProvider::Record("destroy banner");
    std::lock_guard<std::mutex> lock(m_);
    // Final: nothing clears this flag, and a load result that arrives later is ignored.
    destroyed_ = true;
}

std::string BannerView::GetResponseInfo() const {
    return "{ \"adapter\": \"GADMobileAds\", \"adUnitId\": \"" + unitId_ + "\" }";
}

bool BannerView::isLoaded() const {
    std::lock_guard<std::mutex> lock(m_);
    return loaded_ && !destroyed_;
}
bool BannerView::isVisible() const {
    std::lock_guard<std::mutex> lock(m_);
    return loaded_ && !hidden_ && !destroyed_;
}
bool BannerView::isDestroyed() const {
    std::lock_guard<std::mutex> lock(m_);
    return destroyed_;
}

}  // namespace ls
