#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ls {

// What every analytics call returns. No call throws.
enum class AnalyticsStatus {
    Ok,
    NotInitialized,  // the default app has not been created (the dependency check has not passed)
    Unavailable,     // the dependency check failed: events are dropped
    InvalidName,     // empty, longer than 40 characters, or not a letter followed by letters, digits, '_'
    Failed           // the provider could not record the event
};

// Result of the start-up dependency check: 0 when available, other values name what is missing.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdating = 5,
    UnavailableOther = 6
};

using AnalyticsValue = std::variant<long long, double, std::string>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// Where events go. CheckDependencies runs on the SDK thread; Record on the thread that logs (the main one).
class AnalyticsProvider {
public:
    virtual ~AnalyticsProvider() = default;
    virtual DependencyStatus CheckDependencies() = 0;
    // `time` is the wall-clock date in seconds since 1970.
    virtual bool Record(long long time, std::string_view name, const AnalyticsParameters& parameters) = 0;
};

// The analytics SDK the game logs through. Start-up: CheckAndFixDependenciesAsync, then (when it reports
// Available) CreateDefaultApp; from then on LogEvent records. Before that, and after a failed check, events
// are dropped quietly with their status. Called from the main thread.
class Analytics {
public:
    // Replaces the provider (the local file one by default) and starts again uninitialised.
    static void SetProvider(std::shared_ptr<AnalyticsProvider> provider);

    // Runs the provider's check on the SDK thread; `then` receives the status on the main thread at the
    // start of a later frame (dropped if the world ends first).
    static AnalyticsStatus CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then);
    // Brings the SDK up; refused (Unavailable) after a failed check.
    static AnalyticsStatus CreateDefaultApp();
    static bool isInitialized();

    static AnalyticsStatus LogEvent(std::string_view name, const AnalyticsParameters& parameters = {});
    static bool IsValidEventName(std::string_view name);
};

// Appends each event as one JSON line {"time", "name", "parameters"} to analytics.jsonl in the data folder.
class LocalAnalytics : public AnalyticsProvider {
public:
    DependencyStatus CheckDependencies() override;
    bool Record(long long time, std::string_view name, const AnalyticsParameters& parameters) override;
    static const char* FileName() { return "analytics.jsonl"; }
};

// Keeps every event in memory, for tests. `Install` makes it the provider with the SDK already up (or not).
class RecordingAnalytics : public AnalyticsProvider {
public:
    struct Event {
        long long time = 0;
        std::string name;
        AnalyticsParameters parameters;
    };

    static std::shared_ptr<RecordingAnalytics> Install(bool initialized = true);

    DependencyStatus CheckDependencies() override;
    bool Record(long long time, std::string_view name, const AnalyticsParameters& parameters) override;

    // What the next dependency check reports.
    void SetDependencyStatus(DependencyStatus s);
    std::vector<Event> events() const;
    std::vector<std::string> names() const;
    int checks() const;

private:
    mutable std::mutex m_;
    std::atomic<DependencyStatus> dependency_{DependencyStatus::Available};
    std::atomic<int> checks_{0};
    std::vector<Event> events_;
};

}  // namespace ls
