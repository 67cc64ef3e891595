/*
 * Hands an event name to the analytics service inside a catch-all.
 */
#include "game/gameplay/GameplayAnalytics.h"

#include "engine/sdk/Analytics.h"

namespace ls {

void LogAnalyticsEvent(const std::string& name) {
    try {
        Analytics::LogEvent(name);
    } catch (...) {
    }
}

}  // namespace ls
