/*
 * Gates event logging behind a start-up phase and hands accepted events to a replaceable provider.
 * A check runs on the SDK thread with its own copies of the provider and generation, then comes
 * back through MainThreadExecutor to set the phase, so the shared state needs no lock as long as
 * callers stay on the main thread. CreateDefaultApp must move the phase to Ready before LogEvent
 * passes anything on. Two providers follow: one appends JSON lines to a file, the other keeps
 * events in memory behind a mutex.
 */
#include "engine/sdk/Analytics.h"

#include <atomic>
#include <cctype>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/sdk/MainThreadExecutor.h"
#include "engine/sdk/SdkWorker.h"

namespace ls {

namespace {
enum class Phase { Unchecked, Available, Unavailable, Ready };

struct AnalyticsState {
    std::shared_ptr<AnalyticsProvider> provider = std::make_shared<LocalAnalytics>();
    Phase phase = Phase::Unchecked;
    // Bumped by SetProvider, so a check begun for an older provider changes nothing when it lands.
    unsigned generation = 0;
};
AnalyticsState& S() {
    static AnalyticsState s;
    return s;
}

// Starts from an explicit object so that no parameters give {} and not null. A repeated key keeps
// its last value.
nlohmann::json ToJson(const AnalyticsParameters& parameters) {
    nlohmann::json out = nlohmann::json::object();
    // A structured binding cannot be captured by a lambda before C++20's later fix (clang refuses it).
    for (const auto& entry : parameters) {
        const auto& key = entry.first;
        std::visit([&](const auto& v) { out[key] = v; }, entry.second);
    }
    return out;
}
}  // namespace

void Analytics::SetProvider(std::shared_ptr<AnalyticsProvider> provider) {
    AnalyticsState& s = S();
    s.provider = provider ? std::move(provider) : std::make_shared<LocalAnalytics>();
    s.phase = Phase::Unchecked;
    ++s.generation;
}

AnalyticsStatus Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) {
    // Both are copied here because the job runs on another thread, where S() must not be touched
    // and where SetProvider may since have replaced the provider.
    std::shared_ptr<AnalyticsProvider> provider = S().provider;
    const unsigned generation = S().generation;
    SdkWorker::Post([provider, generation, then = std::move(then)] {
        // This value stands if the provider throws, so an exception is reported as a failed check.
        DependencyStatus status = DependencyStatus::UnavailableOther;
        try {
            status = provider->CheckDependencies();
        } catch (...) {
        }
        MainThreadExecutor::ExecuteInUpdate([generation, status, then] {
            AnalyticsState& s = S();
            // A late result must not undo an app that CreateDefaultApp already brought up. The
            // callback below still runs even when the result is stale.
            if (generation == s.generation && s.phase != Phase::Ready)
                s.phase = status == DependencyStatus::Available ? Phase::Available : Phase::Unavailable;
            if (!then) return;
            try {
                then(status);
            } catch (...) {
            }
        });
    });
    return AnalyticsStatus::Ok;
}

AnalyticsStatus Analytics::CreateDefaultApp() {
    AnalyticsState& s = S();
    // Only a failed check blocks creation; Unchecked and Available both go on to Ready.
    if (s.phase == Phase::Unavailable) return AnalyticsStatus::Unavailable;
    // Creating the app without a check is allowed, as on a device where the dependencies are in place.
    s.phase = Phase::Ready;
    return AnalyticsStatus::Ok;
}

bool Analytics::isInitialized() {
    return S().phase == Phase::Ready;
}

bool Analytics::IsValidEventName(std::string_view name) {
    // The casts matter: passing a negative char to isalpha or isalnum is undefined. "level_2"
    // passes, "_level" and "2level" do not, and 40 characters is the longest name accepted.
    if (name.empty() || name.size() > 40 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

AnalyticsStatus Analytics::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
    AnalyticsState& s = S();
    if (s.phase == Phase::Unavailable) return AnalyticsStatus::Unavailable;
    // Available is refused here too: a passed check alone does not start logging.
    if (s.phase != Phase::Ready) return AnalyticsStatus::NotInitialized;
    if (!IsValidEventName(name)) return AnalyticsStatus::InvalidName;
    // Parameter keys follow the same rule as event names, and one bad key rejects the whole event
    // before the provider sees it.
    for (const auto& p : parameters)
        if (!IsValidEventName(p.first)) return AnalyticsStatus::InvalidName;
    try {
        return s.provider->Record(Time::Now(), name, parameters) ? AnalyticsStatus::Ok
                                                                 : AnalyticsStatus::Failed;
    } catch (...) {
        return AnalyticsStatus::Failed;
    }
}

// --- the local provider

DependencyStatus LocalAnalytics::CheckDependencies() {
    // The data folder is all this provider needs.
    std::error_code ec;
    const auto folder = DataFolder::persistentDataPath();
    // With the error code passed in, a folder that cannot be examined counts as missing and
    // nothing is thrown.
    return std::filesystem::is_directory(folder, ec) ? DependencyStatus::Available
                                                     : DependencyStatus::UnavailableMissing;
}

bool LocalAnalytics::Record(long long time, std::string_view name, const AnalyticsParameters& parameters) {
    nlohmann::json line = nlohmann::json::object();
    line["time"] = time;
    line["name"] = std::string(name);
    line["parameters"] = ToJson(parameters);
    std::ofstream out(DataFolder::persistentDataPath() / FileName(), std::ios::app);
    // dump() escapes line breaks inside strings, so an event stays on one line. It throws on text
    // that is not valid UTF-8, which LogEvent turns into Failed.
    out << line.dump() << '\n';
    // Flushing first lets a write error show in the stream state returned below.
    out.flush();
    return static_cast<bool>(out);
}

// --- the recording provider

std::shared_ptr<RecordingAnalytics> RecordingAnalytics::Install(bool initialized) {
    auto r = std::make_shared<RecordingAnalytics>();
    Analytics::SetProvider(r);
    if (initialized) Analytics::CreateDefaultApp();
    return r;
}

DependencyStatus RecordingAnalytics::CheckDependencies() {
    ++checks_;
    return dependency_.load();
}

bool RecordingAnalytics::Record(long long time, std::string_view name,
                                const AnalyticsParameters& parameters) {
    std::lock_guard<std::mutex> lock(m_);
    events_.push_back({time, std::string(name), parameters});
    return true;
}

void RecordingAnalytics::SetDependencyStatus(DependencyStatus s) {
    dependency_ = s;
}
std::vector<RecordingAnalytics::Event> RecordingAnalytics::events() const {
    std::lock_guard<std::mutex> lock(m_);
    return events_;
}
std::vector<std::string> RecordingAnalytics::names() const {
    std::vector<std::string> out;
    // Goes through events(), which copies under the lock; taking m_ here as well would lock it
    // twice.
    for (const auto& e : events()) out.push_back(e.name);
    return out;
}
int RecordingAnalytics::checks() const {
    return checks_.load();
}

}  // namespace ls
