#pragma once
#include <functional>
#include <string>

namespace ls {

// Where the play's analytics events go. Until an analytics service is installed the events are logged;
// a service replaces the sink. Errors a sink raises are swallowed: analytics never stops a play.
using AnalyticsSink = std::function<void(const std::string&)>;
void SetAnalyticsSink(AnalyticsSink sink);
void LogAnalyticsEvent(const std::string& name);

}  // namespace ls
