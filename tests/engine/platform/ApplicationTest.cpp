/*
 * Checks the process-wide settings of the platform layer: which addresses may be opened, the
 * offline switch, quitting, and the stored quality level. These settings are static and outlive a
 * single test, so tests put back those that could disturb others, such as the URL opener and the
 * offline switch. Constructing a World is what resets the settings that game code may change,
 * which one test shows by building two worlds in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Screen.h"
#include "support/TempDataFolder.h"

using namespace ls;

namespace {
std::vector<std::string> gOpened;
// Stands in for the system's opener. It reports success, so a false from OpenURL means the address
// was refused before it got here.
bool Record(const std::string& url) {
    gOpened.push_back(url);
    return true;
}
}  // namespace

TEST(Application, OpensOnlyWebAddressesAndNeverThroughAShell) {
    auto old = Application::SetUrlOpener(&Record);
    gOpened.clear();
    LogCapture logs;
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/privacy", true},   {"http://example.org/a?b=c&d=e", true},
        {"mailto:someone@example.org", true},    {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},          {"--help", false},
        {"https://example.org/\nrm -rf", false}, {"", false},
    };
    // Three addresses reach the recorder; the other five are refused, and each refusal logs one
    // error.
    for (const Case& c : cases) EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(gOpened.size(), 3u);
    EXPECT_EQ(logs.ErrorCount(), 5);
    // The checks above are all EXPECTs, which carry on after a failure, so the old opener is put
    // back in any case.
    Application::SetUrlOpener(old);
}

TEST(Application, OfflineRunsReportNoInternetAndQuitEndsTheRun) {
    Application::SetOffline(true);
    EXPECT_EQ(Application::internetReachability(), Application::NetworkReachability::NotReachable);
    Application::SetOffline(false);
    EXPECT_NE(Application::internetReachability(), Application::NetworkReachability::NotReachable);

    World world;
    EXPECT_FALSE(world.quitRequested);
    // Quit reaches the world through static state: it raises the flag on the world that exists
    // now, without the test passing it in.
    Application::Quit();
    EXPECT_TRUE(world.quitRequested);
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    QualitySettings::SetQualityLevel(99);
    // A level past the end is clamped to the highest one, not refused.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::levelCount() - 1);
}

// Settings game code leaves behind go back to their defaults in the next world; those given on the
// command line before any world exists stay.
TEST(Application, ANewWorldStartsFromEveryModulesDefaults) {
    {
        World world;
        Application::targetFrameRate = 25;
        Application::runInBackground = true;
        Application::Quit();
        // Unlike the other settings here, this one must survive into the second world, as the
        // reachability check at the end shows.
        Application::SetOffline(true);
        Screen::sleepTimeout = SleepTimeout::NeverSleep;
        Cursor::visible = false;
        Cursor::lockState = CursorLockMode::Locked;
        Input::multiTouchEnabled = false;
        AudioListener::volume = 0.2f;
        AudioListener::pause = true;
    }
    World world;
    EXPECT_EQ(Application::targetFrameRate, -1);
    EXPECT_FALSE(Application::runInBackground);
    EXPECT_FALSE(Application::isQuitting());
    EXPECT_FALSE(world.quitRequested);
    EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::SystemSetting);
    EXPECT_TRUE(Cursor::visible);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_TRUE(Input::multiTouchEnabled);
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(Application::internetReachability(), Application::NetworkReachability::NotReachable);
    Application::SetOffline(false);
}

// The player's quality level comes from the stored preferences and decides what the renderer spends; the
// lowest levels drop shadows and shorten the range, never below the longest shot (600 units).
TEST(QualitySettings, TheStoredLevelSetsShadowsAndDrawDistance) {
    struct Case {
        bool stored;
        int value;
        int level;
        bool shadows;
    };
    const Case cases[] = {
        {false, 0, 3, true}, {true, 0, 0, false}, {true, 1, 1, false},  {true, 2, 2, true},
        {true, 5, 5, true},  {true, 42, 5, true}, {true, -3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(c.value) : "none stored");
        // A new data folder for each case keeps a stored value from reaching the next one.
        ls::testing::TempDataFolder temp;
        // Every row with a stored value expects a level other than 3, so it passes only if
        // LoadPreference really changes the level. With nothing stored the result must be 3.
        QualitySettings::SetQualityLevel(3);
        if (c.stored) PlayerPrefs::SetInt(QualitySettings::kPreferenceKey, c.value);
        QualitySettings::LoadPreference();
        // Stored values out of range are clamped: 42 becomes 5 and -3 becomes 0.
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(RenderQuality::shadows, c.shadows);
        // A draw distance of 0 means no limit, so it needs its own check; compared as a length it
        // would look shorter than 600.
        if (c.level >= 3)
            EXPECT_EQ(RenderQuality::drawDistance, 0) << "the cameras' whole range";
        else
            EXPECT_GT(RenderQuality::drawDistance, 600);
    }
    QualitySettings::SetQualityLevel(3);
}
