/*
 * Runs a load, attach and show cycle for each kind of ad. Awake settles which instance survives
 * and fills in the identifiers, Start initialises the SDK, and its completion requests the
 * app-open ad, the interstitial and the banner. Full-screen loads come back through StoreOnMain,
 * which fills the slot and then attaches handlers. Interstitial and app-open handlers request the
 * next ad themselves, while a rewarded ad is requested again by RewardEarned, or by ShowRewardedAd
 * when none is ready.
 */
#include "game/ads/ADS_HUB.h"

#include <optional>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/FullScreenAd.h"
#include "engine/sdk/MainThreadExecutor.h"
#include "engine/sdk/MobileAds.h"
#include "game/ads/AdRewardRoutes.h"
#include "game/ads/AdUnitSettings.h"
#include "game/state/SaveAndLoadManager.h"
#include "game/state/SingleClass.h"

namespace ls {

namespace {
// An SDK callback carried onto the main thread, where it runs only if the manager still exists.
template <class... Args>
std::function<void(Args...)> OnMain(ADS_HUB* hub,
                                    std::type_identity_t<std::function<void(ADS_HUB&, Args...)>> f) {
    // The handle is taken now but resolved only when the queued work runs, so a manager destroyed
    // in between yields null and the callback is dropped.
    Ref<ADS_HUB> self(hub);
    return [self, f](Args... args) {
        // `args...` is captured by value, so even an argument passed as a const reference is
        // copied and outlives the SDK's call.
        MainThreadExecutor::ExecuteInUpdate([self, f, args...] {
            if (ADS_HUB* h = self.get()) f(*h, args...);
        });
    };
}

// A load's result carried onto the main thread and stored in its slot. An ad that arrives after a newer
// one (overlapping loads of one kind) replaces it, and the replaced one is destroyed; an ad that arrives
// after the manager is gone is destroyed too.
template <class Ad>
std::function<void(std::shared_ptr<Ad>, const AdError*)> StoreOnMain(ADS_HUB* hub,
                                                                     std::shared_ptr<Ad> ADS_HUB::*slot,
                                                                     std::function<void(ADS_HUB&)> attach) {
    Ref<ADS_HUB> self(hub);
    return [self, slot, attach](std::shared_ptr<Ad> ad, const AdError* error) {
        // The error pointer is read only here, during the SDK's call; just the ad is carried to
        // the main thread.
        if (!ad || error) return;  // no retry until the next request
        MainThreadExecutor::ExecuteInUpdate([self, slot, attach, ad] {
            ADS_HUB* h = self.get();
            if (!h) {
                ad->Destroy();
                return;
            }
            // The comparison keeps an ad delivered twice from being destroyed by its own arrival.
            if (h->*slot && h->*slot != ad) (h->*slot)->Destroy();
            h->*slot = ad;
            // The slot must be filled before this call, because the Attach methods dereference it
            // without a null check.
            attach(*h);
        });
    };
}

// Destroy comes before the reset because dropping this pointer alone would leave the ad alive for
// anyone else who holds it. An empty slot stays empty.
template <class Ad>
void DestroySlot(std::shared_ptr<Ad>& slot) {
    if (slot) slot->Destroy();
    slot.reset();
}

// An identifier set in the scene wins over the build's setting.
void FillIfEmpty(std::string& id, const std::string& setting) {
    if (id.empty()) id = setting;
}
}  // namespace

bool ADS_HUB::InternetReachable() {
    return Application::internetReachability() != Application::NetworkReachability::NotReachable;
}

void ADS_HUB::Awake() {
    // Sampled once here; the banner, interstitial and rewarded methods test this stored value
    // rather than asking the platform again.
    isInternet = InternetReachable();
    if (instance && instance.get() != this) {
        // A duplicate from a reloaded scene: it does nothing and is gone at the end of the frame.
        setEnabled(false);
        // Returning before `kept_` is set makes Start and OnDestroy skip the duplicate, so it
        // neither initialises the SDK nor subscribes to app state changes.
        Destroy(gameObject());
        return;
    }
    instance = this;
    kept_ = true;
    DontDestroyOnLoad(gameObject());
    const AdUnitSettings& units = AdUnitSettings::Get();
    FillIfEmpty(admobBannerId, units.banner);
    FillIfEmpty(admobInterstitialId, units.interstitial);
    FillIfEmpty(admobRewardedId, units.rewarded);
    FillIfEmpty(appOpenKey, units.appOpen);
}

void ADS_HUB::Start() {
    if (!kept_) return;
    MobileAds::SetiOSAppPauseOnBackground(true);
    // The configuration is set before Initialize because the first loads start from its completion
    // and should already run under it.
    RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = -1;
    configuration.testDeviceIds = {"SIMULATOR"};
    MobileAds::SetRequestConfiguration(configuration);
    // The template argument is written out because `type_identity_t` stops the compiler from
    // deducing it from the lambda.
    MobileAds::Initialize(OnMain<const InitializationStatus&>(
        this, [](ADS_HUB& h, const InitializationStatus& s) { h.HandleInitCompleteAction(s); }));
    appStateToken_ = AppStateEventNotifier::Subscribe(
        OnMain<AppState>(this, [](ADS_HUB& h, AppState s) { h.OnAppStateChanged(s); }));
}

void ADS_HUB::OnDestroy() {
    if (!kept_) return;
    AppStateEventNotifier::Unsubscribe(appStateToken_);
    appStateToken_ = 0;
    // DestroyBanner leaves the pointer set, so it is reset separately here.
    DestroyBanner();
    bannerView.reset();
    DestroySlot(interstitialAd);
    DestroySlot(rewardedAd);
    DestroySlot(appOpenAd);
}

// The status is not read, so loading starts whatever it reports. Without a connection the
// interstitial and banner requests return early, but the app-open request still goes out.
void ADS_HUB::HandleInitCompleteAction(const InitializationStatus&) {
    RequestAndLoadAppOpenAd();
    RequestInterstitial();
    RequestSmallBannerAd();
}

// The keyword is added as it stands, even when the settings leave it empty.
AdRequest ADS_HUB::CreateAdRequest() const {
    AdRequest request;
    request.keywords.push_back(AdUnitSettings::Get().keyword);
    return request;
}

// ---- Banner

void ADS_HUB::RequestSmallBannerAd() {
    if (!isInternet) return;
    if (bannerView) bannerView->Destroy();
    bannerView = BannerView::Create(admobBannerId, AdSize::Banner(), AdPosition::TopRight);
    // Handlers go on before LoadAd so that the result of the load cannot arrive unheard.
    AttachBanner();
    bannerView->LoadAd(CreateAdRequest());
}

void ADS_HUB::AttachBanner() {
    std::shared_ptr<BannerView> banner = bannerView;
    // The banner holds its handlers: a strong handle to itself there would keep it alive for good.
    banner->OnBannerAdLoaded = OnMain<>(this, [weak = std::weak_ptr<BannerView>(banner)](ADS_HUB&) {
        // If the view has been released by the time this runs, the lock yields null and nothing is
        // logged.
        if (auto b = weak.lock())
            Debug::Log("Banner view loaded an ad with response : " + b->GetResponseInfo());
    });
    banner->OnBannerAdLoadFailed = OnMain<AdError>(this, [](ADS_HUB&, AdError e) {
        Debug::LogError("Banner view failed to load an ad with error : " + e.ToString());
    });
    banner->OnAdPaid = OnMain<AdValue>(this, [](ADS_HUB&, AdValue v) {
        Debug::Log("Banner view paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
    });
    banner->OnAdImpressionRecorded =
        OnMain<>(this, [](ADS_HUB&) { Debug::Log("Banner view recorded an impression."); });
    banner->OnAdClicked = OnMain<>(this, [](ADS_HUB&) { Debug::Log("Banner view was clicked."); });
    banner->OnAdFullScreenContentOpened =
        OnMain<>(this, [](ADS_HUB&) { Debug::Log("Banner view full screen content opened."); });
    banner->OnAdFullScreenContentClosed =
        OnMain<>(this, [](ADS_HUB&) { Debug::Log("Banner view full screen content closed."); });
}

void ADS_HUB::ShowSmallBanner() {
    if (!isInternet || !bannerView) return;
    // An exception from the SDK is swallowed so that it does not stop the caller: the app-open
    // closed handler still has its next load to request after this.
    try {
        bannerView->Show();
    } catch (...) {
    }
}

void ADS_HUB::HideSmallBanner() {
    if (!isInternet || !bannerView) return;
    try {
        bannerView->Hide();
    } catch (...) {
    }
}

void ADS_HUB::DestroyBanner() {
    if (bannerView) bannerView->Destroy();
}

// ---- Interstitial

void ADS_HUB::RequestInterstitial() {
    if (!isInternet) return;
    // The old ad goes before the new one is requested, so the slot is empty until StoreOnMain
    // fills it.
    DestroySlot(interstitialAd);
    InterstitialAd::Load(admobInterstitialId, CreateAdRequest(),
                         StoreOnMain<InterstitialAd>(this, &ADS_HUB::interstitialAd,
                                                     [](ADS_HUB& h) { h.AttachInterstitial(); }));
}

// Closing and failing to show both request the next ad, whose arrival attaches these handlers
// again. A failed load breaks that chain until ShowInterstitialAd finds the slot empty and
// requests once more.
void ADS_HUB::AttachInterstitial() {
    interstitialAd->OnAdFullScreenContentClosed = OnMain<>(this, [](ADS_HUB& h) { h.RequestInterstitial(); });
    interstitialAd->OnAdFullScreenContentFailed =
        OnMain<AdError>(this, [](ADS_HUB& h, AdError) { h.RequestInterstitial(); });
}

// When no ad is ready this call only starts a load; nothing is shown when that load lands, so the
// caller has to ask again.
void ADS_HUB::ShowInterstitialAd() {
    if (!isInternet) return;
    if (interstitialAd && interstitialAd->CanShowAd())
        interstitialAd->Show();
    else
        RequestInterstitial();
}

// ---- Rewarded

void ADS_HUB::RequestRewarded() {
    if (!isInternet) return;
    DestroySlot(rewardedAd);
    RewardedAd::Load(
        admobRewardedId, CreateAdRequest(),
        StoreOnMain<RewardedAd>(this, &ADS_HUB::rewardedAd, [](ADS_HUB& h) { h.AttachRewarded(); }));
}

// Unlike the interstitial's handlers, these only log: neither closing nor a failed show requests
// another ad.
void ADS_HUB::AttachRewarded() {
    rewardedAd->OnAdPaid = OnMain<AdValue>(this, [](ADS_HUB&, AdValue v) {
        Debug::Log("Rewarded ad paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
    });
    rewardedAd->OnAdImpressionRecorded =
        OnMain<>(this, [](ADS_HUB&) { Debug::Log("Rewarded ad recorded an impression."); });
    rewardedAd->OnAdClicked = OnMain<>(this, [](ADS_HUB&) { Debug::Log("Rewarded ad was clicked."); });
    rewardedAd->OnAdFullScreenContentOpened =
        OnMain<>(this, [](ADS_HUB&) { Debug::Log("Rewarded ad full screen content opened."); });
    rewardedAd->OnAdFullScreenContentClosed =
        OnMain<>(this, [](ADS_HUB&) { Debug::Log("Rewarded ad full screen content closed."); });
    rewardedAd->OnAdFullScreenContentFailed = OnMain<AdError>(this, [](ADS_HUB&, AdError e) {
        Debug::LogError("Rewarded ad failed to open full screen content with error : " + e.ToString());
    });
}

void ADS_HUB::ShowRewardedAd() {
    if (!isInternet) return;
    if (rewardedAd && rewardedAd->CanShowAd())
        rewardedAd->Show(OnMain<Reward>(this, [](ADS_HUB& h, Reward) { h.RewardEarned(); }));
    else
        RequestRewarded();
}

void ADS_HUB::RewardEarned() {
    // The purpose is read when the reward arrives, not when the ad was shown, so `currentAdCall`
    // must stay unchanged in between. For example, `doubleReward` is 2 and selects the third
    // route, which calls "DoubleReward" on the GameComplete screen.
    const AdRewardRoute* route = AdRewardRoutes::For(static_cast<int>(currentAdCall));
    // The tests run left to right, so a null route or an empty screen function stops before it is
    // used; Call itself turns down a null screen.
    const bool granted = route && route->screen && AdRewardRoutes::Call(route->screen(), route->operation);
    // A reward that changes progress is kept at once, not left for the screen's next save.
    if (granted && route->changesProgress && SingleClass::Instance) {
        // A failed save is logged and goes no further, so the next rewarded ad is still requested
        // below.
        try {
            SaveAndLoadManager::SaveData(SingleClass::Instance->data);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("The reward could not be saved: ") + e.what());
        }
    }
    // Runs whether or not the reward was granted, since the ad has been used either way.
    RequestRewarded();
}

// ---- App-open

void ADS_HUB::RequestAndLoadAppOpenAd() {
    DestroySlot(appOpenAd);
    AppOpenAd::Load(appOpenKey, ScreenOrientation::LandscapeLeft, CreateAdRequest(),
                    StoreOnMain<AppOpenAd>(this, &ADS_HUB::appOpenAd, [](ADS_HUB& h) {
                        // The expiry counts from the moment the ad is stored, not from the
                        // request. With a timeout of 4 * 3600 = 14400 seconds, an ad stored at
                        // 1000 can be shown until just before 15400.
                        h.appOpenExpireTime = Time::Now() + APPOPEN_TIMEOUT;
                        h.AttachAppOpen();
                    }));
}

void ADS_HUB::AttachAppOpen() {
    appOpenAd->OnAdFullScreenContentOpened = OnMain<>(this, [](ADS_HUB& h) {
        h.isShowingAppOpenAd = true;
        if (h.loading) h.loading->SetActive(true);
        h.HideSmallBanner();
    });
    // Undoes what the opened handler did, then loads a fresh ad, which gets its own expiry time
    // when it is stored.
    appOpenAd->OnAdFullScreenContentClosed = OnMain<>(this, [](ADS_HUB& h) {
        h.isShowingAppOpenAd = false;
        if (h.loading) h.loading->SetActive(false);
        h.ShowSmallBanner();
        h.RequestAndLoadAppOpenAd();
    });
    appOpenAd->OnAdFullScreenContentFailed =
        OnMain<AdError>(this, [](ADS_HUB& h, AdError) { h.RequestAndLoadAppOpenAd(); });
}

void ADS_HUB::OnAppStateChanged(AppState state) {
    // Going to the background needs no action; only the return shows an ad.
    if (state == AppState::Foreground) ShowAppOpenAd();
}

void ADS_HUB::ShowAppOpenAd() {
    // An expired ad is neither shown nor replaced here: only a close or a failed show reloads.
    if (appOpenAd && appOpenAd->CanShowAd() && Time::Now() < appOpenExpireTime) appOpenAd->Show();
}

LS_COMPONENT(ADS_HUB);

}  // namespace ls
