#include "game/gameplay/GameplayAnalytics.h"

#include "engine/core/Debug.h"

namespace ls {

namespace {
AnalyticsSink& Sink() {
    static AnalyticsSink sink;
    return sink;
}
}  // namespace

void SetAnalyticsSink(AnalyticsSink sink) {
    Sink() = std::move(sink);
}

void LogAnalyticsEvent(const std::string& name) {
    try {
        if (Sink())
            Sink()(name);
        else
            Debug::Log("Analytics event " + name);
    } catch (...) {
    }
}

}  // namespace ls
