/*
 * Checks three start-up pieces without the ad hub: the mediation adapter report, the analytics
 * dependency check and the parsing of ad unit settings. The first two put a component into a
 * world, let Settle pass answers from the SDK worker to the main thread, and read the captured
 * log. The third calls the parser directly. The ad provider and the analytics provider are shared
 * by the whole process, so the tests that replace them put them back.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/LocalAdProvider.h"
#include "engine/sdk/SdkWorker.h"
#include "game/ads/AdUnitSettings.h"
#include "game/ads/FirebaseInitialization.h"
#include "game/ads/MediationNetwork.h"

using namespace ls;

namespace {
void Settle(World& world) {
    for (int i = 0; i < 3; ++i) {
        // Waiting before the frame ensures that the answer to the previous frame's request is
        // ready to be taken in this one.
        SdkWorker::WaitIdle();
        world.Frame();
    }
}
}  // namespace

TEST(AdsStartUp, MediationPrintsEachAdapterStateInTheSdksOrder) {
    LocalAdProvider::Config c;
    c.initLatency = 0;
    // State 1 prints as initialized and 0 as not ready, while 2 prints nothing, so four adapters
    // give three lines. The entry after the odd one shows that the loop carries on past it.
    c.adapters = {{"GADMobileAds", {1, ""}}, {"Sleepy", {0, ""}}, {"Odd", {2, ""}}, {"Last", {1, ""}}};
    LocalAdProvider::Configure(c);
    World world;
    LogCapture log;
    GameObject::Create("mediation")->AddComponent<MediationNetwork>();
    Settle(world);
    std::vector<std::string> lines;
    for (const auto& l : log.lines()) lines.push_back(l.text);
    // All captured lines are compared, so any other message logged during start-up would fail the
    // test too.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Adapter: GADMobileAds is initialized.", "Adapter: Sleepy not ready.",
                                        "Adapter: Last is initialized."}));
    LocalAdProvider::Configure({});
}

TEST(AdsStartUp, AnalyticsComesUpAfterItsCheckOrLogsOneErrorAndDropsLaterEvents) {
    for (bool available : {true, false}) {
        World world;
        auto rec = RecordingAnalytics::Install(false);
        // The status is changed before the component exists, so the check cannot begin with the
        // old value.
        if (!available) rec->SetDependencyStatus(DependencyStatus::UnavailableMissing);
        LogCapture log;
        Ref<GameObject> starter = GameObject::Create("analytics");
        starter->AddComponent<FirebaseInitialization>();
        world.Frame();           // Start: the check begins
        Destroy(starter.get());  // the continuation needs nothing of the component
        Settle(world);
        EXPECT_EQ(Analytics::isInitialized(), available);
        EXPECT_EQ(log.ErrorCount(), available ? 0 : 1);
        if (!available) EXPECT_EQ(log.Count("Could not resolve all analytics dependencies: 3"), 1);
        EXPECT_EQ(Analytics::LogEvent("SurvivalMode"),
                  available ? AnalyticsStatus::Ok : AnalyticsStatus::Unavailable);
        // The recorder sees the event only when analytics came up; otherwise LogEvent reports
        // Unavailable and nothing reaches the provider.
        EXPECT_EQ(rec->names().size(), available ? 1u : 0u);
        EXPECT_EQ(log.ErrorCount(), available ? 0 : 1) << "a dropped event logs nothing more";
        // Uninstalls the recorder so that neither the next pass nor a later test inherits it.
        Analytics::SetProvider(nullptr);
    }
}

TEST(AdsStartUp, AdUnitSettingsRefuseBadInputWithOneLineNamingTheEntry) {
    // A null line means that no error is expected. Bad syntax or a wrongly typed entry leaves
    // rewarded empty, even where a good value came first, as with the trailing comma after r1. An
    // unknown entry is reported, but the known ones are kept.
    const struct {
        const char* text;
        const char* line;
        std::string rewarded;
    } cases[] = {{R"({"rewarded": "r1", "banner": "b1"})", nullptr, "r1"},
                 {"", "ad-units.json: empty", ""},
                 {R"({"rewarded": "r1",})", "ad-units.json: bad JSON", ""},
                 {R"(["r1"])", "ad-units.json: expected an object", ""},
                 {R"({"rewarded": 7, "banner": "b"})", "ad-units.json: \"rewarded\" must be a string", ""},
                 {R"({"rewarded": "r", "video": "v"})", "ad-units.json: unknown entry \"video\"", "r"}};
    for (const auto& c : cases) {
        LogCapture log;
        const AdUnitSettings s = AdUnitSettings::Parse(c.text, "ad-units.json");
        EXPECT_EQ(s.rewarded, c.rewarded) << c.text;
        // Counting all errors as well as the expected text rules out a second message for the same
        // input.
        EXPECT_EQ(log.ErrorCount(), c.line ? 1 : 0) << c.text;
        if (c.line) EXPECT_EQ(log.Count(c.line), 1) << c.text;
    }
}
