#pragma once
#include <functional>

#include "engine/sdk/AdTypes.h"

namespace ls {

// Start-up of the ad SDK. Initialise may be called more than once; each call's completion comes from the
// SDK's thread with every adapter's state. Loads may be made before it completes.
class MobileAds {
public:
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration GetRequestConfiguration();
    static void SetiOSAppPauseOnBackground(bool pause);
};

// Tells subscribers when the application comes to the foreground or goes to the background; handlers run
// on the SDK's thread.
class AppStateEventNotifier {
public:
    using Handler = std::function<void(AppState)>;
    // Returns a token for Unsubscribe.
    static int Subscribe(Handler handler);
    static void Unsubscribe(int token);
    static int subscriberCount();
    // The platform's report of a change (main thread).
    static void Notify(AppState state);
};

}  // namespace ls
