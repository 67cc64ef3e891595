#include "game/ads/FirebaseInitialization.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/sdk/Analytics.h"

namespace ls {

void FirebaseInitialization::Start() {
    // The continuation touches no component: this one may be gone by the time the check lands.
    Analytics::CheckAndFixDependenciesAsync([](DependencyStatus status) {
        if (status == DependencyStatus::Available)
            Analytics::CreateDefaultApp();
        else
            Debug::LogError("Could not resolve all analytics dependencies: " +
                            std::to_string(static_cast<int>(status)));
    });
}

LS_COMPONENT(FirebaseInitialization);

}  // namespace ls
