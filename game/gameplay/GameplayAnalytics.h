#pragma once
#include <string>

namespace ls {

// The play's analytics events, through the engine's analytics service. A failure there never stops a
// play: its status is ignored and anything it throws is swallowed.
void LogAnalyticsEvent(const std::string& name);

}  // namespace ls
