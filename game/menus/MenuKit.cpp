/*
 * Gives the menu screens null-tolerant steps: helpers that touch an object or a manager resolve it
 * first and do nothing when it is gone, so screens call them without checks of their own. They
 * return nothing, so a caller cannot tell a skipped step from a finished one.
 */
#include "game/menus/MenuKit.h"

#include <climits>
#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/ads/ADS_HUB.h"
#include "game/state/SaveAndLoadManager.h"
#include "game/state/SingleClass.h"

namespace ls::menu {

void Show(const Ref<GameObject>& go, bool shown) {
    if (GameObject* o = go.get()) o->SetActive(shown);
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.get()) t->text = value;
}

void PlayClick(Behaviour& screen, const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (AudioSource* source = screen.GetComponent<AudioSource>()) source->PlayOneShot(clip, 1);
}

void RefreshInternet() {
    if (ADS_HUB* ads = ADS_HUB::instance.get())
        ads->isInternet =
            Application::internetReachability() != Application::NetworkReachability::NotReachable;
}

void ShowInterstitial() {
    if (ADS_HUB* ads = ADS_HUB::instance.get()) ads->ShowInterstitialAd();
}

void RequestInterstitial() {
    if (ADS_HUB* ads = ADS_HUB::instance.get()) ads->RequestInterstitial();
}

void RequestRewarded() {
    if (ADS_HUB* ads = ADS_HUB::instance.get()) ads->RequestRewarded();
}

void SaveProgress(const char* what) {
    SingleClass* holder = SingleClass::Instance.get();
    if (!holder) return;
    // Saving happens in the middle of a screen's work, so a std::exception ends here and the
    // screen carries on.
    try {
        SaveAndLoadManager::SaveData(holder->data);
    } catch (const std::exception& e) {
        Debug::LogError(std::string(what) + ": the progress could not be saved (" + e.what() +
                        "); it is kept for the next save");
    }
}

// The sum is formed in long long, where two ints cannot overflow: INT_MAX + 1 is 2147483648 there
// and comes back as INT_MAX.
int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace ls::menu
