/*
 * Initialises the ad SDK and logs the readiness of each adapter it reports, handing the status
 * from the SDK's callback to the main thread.
 */
#include "game/ads/MediationNetwork.h"

#include "engine/core/Debug.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/sdk/MainThreadExecutor.h"
#include "engine/sdk/MobileAds.h"

namespace ls {

void MediationNetwork::Start() {
    // Printed from the main thread: the log is the main thread's.
    MobileAds::Initialize([](const InitializationStatus& status) {
        // The status is captured by value because the reference may not outlive the callback.
        MainThreadExecutor::ExecuteInUpdate([status] { PrintAdapterStates(status); });
    });
}

void MediationNetwork::PrintAdapterStates(const InitializationStatus& status) {
    for (const auto& [name, adapter] : status) {
        // Any state other than 0 or 1 prints nothing.
        if (adapter.initializationState == 0)
            Debug::Log("Adapter: " + name + " not ready.");
        else if (adapter.initializationState == 1)
            Debug::Log("Adapter: " + name + " is initialized.");
    }
}

LS_COMPONENT(MediationNetwork);

}  // namespace ls
