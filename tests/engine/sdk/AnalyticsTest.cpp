/*
 * Exercises the static Analytics front end with a file-writing, a recording and a throwing
 * provider. Start-up has an order: the dependency check runs on SdkWorker, its continuation lands
 * in a later World frame, and CreateDefaultApp then opens the way for LogEvent. Failures come back
 * as status values, whether the cause is a skipped step, a bad name or an exception in the
 * provider. The provider is shared state, so each test installs its own and clears it at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/SdkWorker.h"
#include "support/TempDataFolder.h"

using namespace ls;

namespace {
// Runs the start-up check and lands its continuation: the worker finishes, then one frame drains it.
DependencyStatus CheckThroughAFrame(World& world, std::thread::id* ranOn = nullptr) {
    // Starts as a failure, so a continuation that did not land cannot pass for Available.
    DependencyStatus got = DependencyStatus::UnavailableOther;
    bool landed = false;
    EXPECT_EQ(Analytics::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
                  got = s;
                  landed = true;
                  if (ranOn) *ranOn = std::this_thread::get_id();
              }),
              AnalyticsStatus::Ok);
    // Once the worker is idle the check itself is over, so the frame is the one thing the
    // continuation still waits for.
    SdkWorker::WaitIdle();
    EXPECT_FALSE(landed) << "the continuation waits for the main thread's next frame";
    world.Frame();
    EXPECT_TRUE(landed);
    return got;
}

class ThrowingAnalytics : public AnalyticsProvider {
public:
    DependencyStatus CheckDependencies() override { throw std::runtime_error("no device"); }
    bool Record(long long, std::string_view, const AnalyticsParameters&) override {
        throw std::runtime_error("disk gone");
    }
};
}  // namespace

TEST(Analytics, LocalProviderAppendsOneJsonLinePerEventAfterTheCheckPasses) {
    ls::testing::TempDataFolder folder;
    World world;
    Analytics::SetProvider(std::make_shared<LocalAnalytics>());
    EXPECT_EQ(Analytics::LogEvent("CampaignMode"), AnalyticsStatus::NotInitialized) << "before start-up";

    std::thread::id ranOn;
    ASSERT_EQ(CheckThroughAFrame(world, &ranOn), DependencyStatus::Available);
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << "the continuation runs on the main thread";
    ASSERT_EQ(Analytics::CreateDefaultApp(), AnalyticsStatus::Ok);

    // A fixed clock makes the time field in the written line exact.
    Time::SetWallClock([] { return 1798772400; });  // 2027-01-01 03:00 UTC
    EXPECT_EQ(Analytics::LogEvent("CampaignMode"), AnalyticsStatus::Ok);
    EXPECT_EQ(
        Analytics::LogEvent("Campaign_Start_Level3", {{"level", 3LL}, {"mode", std::string("Campaign")}}),
        AnalyticsStatus::Ok);
    EXPECT_EQ(Analytics::LogEvent("RewardedAd_Revive", {{"seconds", 12.5}}), AnalyticsStatus::Ok);

    // The provider is still installed while the file is read, so each event must have reached the
    // file by the time LogEvent returned.
    std::ifstream in(folder.path() / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(lines.size(), 3u);
    // Parsed objects are compared, so key order and spacing in the file do not matter.
    EXPECT_EQ(lines[0],
              nlohmann::json::parse(R"({"time":1798772400,"name":"CampaignMode","parameters":{}})"));
    EXPECT_EQ(lines[1]["parameters"], nlohmann::json::parse(R"({"level":3,"mode":"Campaign"})"));
    EXPECT_EQ(lines[2]["parameters"]["seconds"], 12.5);
    Analytics::SetProvider(nullptr);
}

TEST(Analytics, AFailedCheckReportsItsStatusAndLaterEventsAreDropped) {
    World world;
    // With false the recorder is installed but start-up is left to the test; without an argument,
    // as in the next test, events are accepted straight away.
    auto rec = RecordingAnalytics::Install(false);
    rec->SetDependencyStatus(DependencyStatus::UnavailableMissing);
    EXPECT_EQ(CheckThroughAFrame(world), DependencyStatus::UnavailableMissing);
    EXPECT_EQ(rec->checks(), 1);
    EXPECT_EQ(Analytics::CreateDefaultApp(), AnalyticsStatus::Unavailable);
    EXPECT_FALSE(Analytics::isInitialized());
    // Unavailable, not NotInitialized: start-up was tried and failed, which callers can tell from
    // not having tried.
    EXPECT_EQ(Analytics::LogEvent("SurvivalMode"), AnalyticsStatus::Unavailable);
    EXPECT_TRUE(rec->events().empty());
    Analytics::SetProvider(nullptr);
}

TEST(Analytics, NamesAreCheckedAndAProviderThatThrowsNeverReachesTheCaller) {
    World world;
    auto rec = RecordingAnalytics::Install();
    // The last two straddle the length limit: 40 characters pass, 41 do not. The other refusals
    // are an empty name, a leading digit, a space and a leading underscore.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"Campaign_End_Level_30", true},
                 {"a", true},
                 {"", false},
                 {"3rdLevel", false},
                 {"Campaign End", false},
                 {"_hidden", false},
                 {"A234567890123456789012345678901234567890", true},  // 40 characters
                 {"A2345678901234567890123456789012345678901", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Analytics::LogEvent(c.name), c.valid ? AnalyticsStatus::Ok : AnalyticsStatus::InvalidName)
            << c.name;
    // The event's own name is fine; one bad parameter key is enough to refuse the whole event, so
    // it is absent from the recorded names below.
    EXPECT_EQ(Analytics::LogEvent("Ok", {{"bad key", 1LL}}), AnalyticsStatus::InvalidName);
    EXPECT_EQ(rec->names(), (std::vector<std::string>{"Campaign_End_Level_30", "a",
                                                      "A234567890123456789012345678901234567890"}));

    Analytics::SetProvider(std::make_shared<ThrowingAnalytics>());
    EXPECT_EQ(CheckThroughAFrame(world), DependencyStatus::UnavailableOther) << "a throwing check fails";
    // A fresh provider clears the failed check, which would otherwise make CreateDefaultApp return
    // Unavailable. No check is run this time, so the exception comes from Record and turns into
    // Failed.
    Analytics::SetProvider(std::make_shared<ThrowingAnalytics>());
    ASSERT_EQ(Analytics::CreateDefaultApp(), AnalyticsStatus::Ok);
    EXPECT_EQ(Analytics::LogEvent("SurvivalMode"), AnalyticsStatus::Failed);
    Analytics::SetProvider(nullptr);
}

TEST(Analytics, AContinuationLeftWhenTheWorldEndsIsDropped) {
    auto rec = RecordingAnalytics::Install(false);
    bool ran = false;
    {
        World world;
        Analytics::CheckAndFixDependenciesAsync([&](DependencyStatus) { ran = true; });
        // The check has finished and its continuation is waiting, but the world ends before a
        // frame can run it.
        SdkWorker::WaitIdle();
    }
    World next;
    // Frames of a new world would run anything carried over from the old one.
    next.RunFrames(2);
    EXPECT_FALSE(ran);
    // The check did run; only its continuation was dropped.
    EXPECT_EQ(rec->checks(), 1);
    Analytics::SetProvider(nullptr);
}
