/*
 * Forwards start-up and settings calls to the local ad provider, which records them, and keeps the
 * list of application state subscribers. The list sits behind a mutex, because subscribers come
 * and go on their callers' threads while notifications read it on the SDK's thread.
 */
#include "engine/sdk/MobileAds.h"

#include <mutex>
#include <vector>

#include "engine/sdk/LocalAdProvider.h"
#include "engine/sdk/SdkWorker.h"

namespace ls {

namespace {
struct Notifier {
    std::mutex m;
    int next = 1;
    std::vector<std::pair<int, AppStateEventNotifier::Handler>> handlers;
};
Notifier& N() {
    static Notifier n;
    return n;
}
RequestConfiguration& Configuration() {
    static RequestConfiguration c;
    return c;
}
}  // namespace

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    LocalAdProvider::Initialize(std::move(onComplete));
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::string devices;
    for (const auto& d : configuration.testDeviceIds) devices += " " + d;
    LocalAdProvider::Record("request configuration" + devices);
    Configuration() = configuration;
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
    return Configuration();
}

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    LocalAdProvider::Record(pause ? "pause on background on" : "pause on background off");
}

int AppStateEventNotifier::Subscribe(Handler handler) {
    Notifier& n = N();
    std::lock_guard<std::mutex> lock(n.m);
    n.handlers.emplace_back(n.next, std::move(handler));
    // Tokens count up from 1 and are not reused: after tokens 1 and 2, removing 1 still makes the
    // next one 3. A token that is not in the list removes nothing.
    return n.next++;
}

void AppStateEventNotifier::Unsubscribe(int token) {
    Notifier& n = N();
    std::lock_guard<std::mutex> lock(n.m);
    std::erase_if(n.handlers, [token](const auto& h) { return h.first == token; });
}

int AppStateEventNotifier::subscriberCount() {
    Notifier& n = N();
    std::lock_guard<std::mutex> lock(n.m);
    return static_cast<int>(n.handlers.size());
}

void AppStateEventNotifier::Notify(AppState state) {
    LocalAdProvider::Record(state == AppState::Foreground ? "app state foreground" : "app state background");
    SdkWorker::Post([state] {
        // The list is read when the job runs, so a handler added after Notify but before then is
        // told too. Handlers run from a copy with the mutex released, which lets them subscribe or
        // unsubscribe without deadlock.
        std::vector<Handler> handlers;
        {
            Notifier& n = N();
            std::lock_guard<std::mutex> lock(n.m);
            for (const auto& h : n.handlers) handlers.push_back(h.second);
        }
        for (const auto& h : handlers)
            if (h) h(state);
    });
}

}  // namespace ls
