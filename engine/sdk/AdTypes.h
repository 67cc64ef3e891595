#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ls {

enum class AdKind { Banner, Interstitial, Rewarded, AppOpen };
const char* AdKindName(AdKind kind);  // "banner", "interstitial", "rewarded", "appOpen"
bool ParseAdKind(const std::string& name, AdKind& out);

// A failed load or show. Load codes are the SDK's: 1 invalid request, 2 network error, 3 no fill.
struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};
namespace AdErrorCode {
constexpr int kInternal = 0, kInvalidRequest = 1, kNetwork = 2, kNoFill = 3;
// Show failures.
constexpr int kAdReused = 4, kAdNotReady = 5, kAnotherAdShowing = 6, kAdExpired = 7;
}  // namespace AdErrorCode

struct AdRequest {
    std::vector<std::string> keywords;
};

// Child-directed treatment: -1 unspecified, 0 no, 1 yes.
struct RequestConfiguration {
    int tagForChildDirectedTreatment = -1;
    std::vector<std::string> testDeviceIds;
};

// State 0: not ready; 1: ready.
struct AdapterStatus {
    int initializationState = 0;
    std::string description;
};
// Adapter name to status, in the SDK's order.
using InitializationStatus = std::vector<std::pair<std::string, AdapterStatus>>;

struct AdValue {
    long long value = 0;  // micros of the currency
    std::string currencyCode;
};
struct Reward {
    std::string type;
    double amount = 0;
};

enum class AppState { Background, Foreground };
enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
struct AdSize {
    int width = 320, height = 50;
    static AdSize Banner() { return {320, 50}; }
};

// The events every ad has. Handlers run on the SDK's thread; set them before the ad is shown.
struct FullScreenContentEvents {
    std::function<void(AdValue)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(AdError)> OnAdFullScreenContentFailed;
};

}  // namespace ls
