#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/AdTypes.h"

namespace ls {

class BannerView;
class InterstitialAd;
class RewardedAd;
class AppOpenAd;

// The one advertising manager, kept for the whole run. It keeps a banner, an interstitial, a rewarded and
// an app-open ad loaded, shows them when screens ask, shows the app-open ad on return to the foreground,
// and grants the reward of `currentAdCall` when a rewarded ad has been watched to the end.
// Every SDK callback is carried onto the main thread before it touches the manager or a screen.
class ADS_HUB : public Behaviour {
public:
    enum class AdCalling : int32_t {
        buyWeapon = 0,
        revivePlayer = 1,
        doubleReward = 2,
        huntingModeAd = 3,
        survivalModeAd = 4
    };

    static inline Ref<ADS_HUB> instance;

    AdCalling currentAdCall = AdCalling::buyWeapon;
    // Ad unit identifiers; the ones the scene leaves empty come from the build's ad unit settings.
    std::string admobBannerId;
    std::string admobInterstitialId;
    std::string admobRewardedId;
    std::string appOpenKey;
    bool isShowingAppOpenAd = false;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardedAd> rewardedAd;
    bool isInternet = false;
    Ref<GameObject> loading;
    static constexpr int64_t APPOPEN_TIMEOUT = 4 * 3600;  // seconds
    int64_t appOpenExpireTime = 0;                        // wall-clock seconds
    std::shared_ptr<AppOpenAd> appOpenAd;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RequestInterstitial();
    void ShowInterstitialAd();
    void RequestRewarded();
    void ShowRewardedAd();
    void RewardEarned();
    void RequestSmallBannerAd();
    void ShowSmallBanner();
    void HideSmallBanner();
    void DestroyBanner();
    void RequestAndLoadAppOpenAd();
    void ShowAppOpenAd();
    void OnAppStateChanged(AppState state);
    void HandleInitCompleteAction(const InitializationStatus& status);
    AdRequest CreateAdRequest() const;

    template <class B>
    static void Describe(B& b) {
        b.Field("currentAdCall", &ADS_HUB::currentAdCall);
        b.Field("admobBannerId", &ADS_HUB::admobBannerId);
        b.Field("admobInterstitialId", &ADS_HUB::admobInterstitialId);
        b.Field("admobRewardedId", &ADS_HUB::admobRewardedId);
        b.Field("appOpenKey", &ADS_HUB::appOpenKey);
        b.Field("isShowingAppOpenAd", &ADS_HUB::isShowingAppOpenAd);
        b.Field("isInternet", &ADS_HUB::isInternet);
        b.Field("loading", &ADS_HUB::loading);
        b.Field("appOpenExpireTime", &ADS_HUB::appOpenExpireTime);
        b.Method("RequestInterstitial", &ADS_HUB::RequestInterstitial);
        b.Method("ShowInterstitialAd", &ADS_HUB::ShowInterstitialAd);
        b.Method("RequestRewarded", &ADS_HUB::RequestRewarded);
        b.Method("ShowRewardedAd", &ADS_HUB::ShowRewardedAd);
        b.Method("RequestSmallBannerAd", &ADS_HUB::RequestSmallBannerAd);
        b.Method("ShowSmallBanner", &ADS_HUB::ShowSmallBanner);
        b.Method("HideSmallBanner", &ADS_HUB::HideSmallBanner);
        b.Method("DestroyBanner", &ADS_HUB::DestroyBanner);
        b.Method("RequestAndLoadAppOpenAd", &ADS_HUB::RequestAndLoadAppOpenAd);
        b.Method("ShowAppOpenAd", &ADS_HUB::ShowAppOpenAd);
    }

private:
    void AttachInterstitial();
    void AttachRewarded();
    void AttachAppOpen();
    void AttachBanner();
    static bool InternetReachable();

    int appStateToken_ = 0;
    bool kept_ = false;  // the instance, not a duplicate
};

}  // namespace ls
