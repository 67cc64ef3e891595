/*
 * Checks integer preferences both through the static PlayerPrefs calls, which work on the current
 * data folder, and through PrefsStore objects opened directly on a file. Persistence is tested by
 * writing with one store and reading with a new one, so a value can only have come through the
 * file. Each test has its own temporary data folder, which keeps saved keys from leaking between
 * tests.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/TempDataFolder.h"

namespace ls {
namespace {

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

TEST(PlayerPrefs, AbsentKeysReadAsZeroOrTheGivenDefault) {
    testing::TempDataFolder temp;
    EXPECT_EQ(PlayerPrefs::GetInt("sound"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("firstPlay"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("firstPlay", 7), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("Cutscene"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / PlayerPrefs::kFileName));  // reading writes nothing
}

TEST(PlayerPrefs, ChangesAreOnDiskAtOnceAndSeenByTheNextStore) {
    testing::TempDataFolder temp;
    const auto file = temp.path() / "prefs.json";
    {
        PrefsStore first(file);
        first.SetInt("sound", 1);
        first.SetInt("firstPlay", 1);
        first.SetInt("Cutscene", 1);
        first.DeleteKey("Cutscene");
        // This is the smallest int, -2147483648. It is spelt as a difference because the literal
        // 2147483648 does not fit in an int.
        first.SetInt("big", -2147483647 - 1);
    }
    PrefsStore second(file);
    EXPECT_EQ(second.GetInt("sound"), 1);
    EXPECT_EQ(second.GetInt("firstPlay"), 1);
    EXPECT_EQ(second.GetInt("big"), -2147483647 - 1);
    EXPECT_FALSE(second.HasKey("Cutscene"));
    second.DeleteAll();
    // Another new store shows that DeleteAll reached the file and did not just empty the memory of
    // second.
    EXPECT_FALSE(PrefsStore(file).HasKey("sound"));
}

TEST(PlayerPrefs, FollowTheDataFolder) {
    testing::TempDataFolder a;
    PlayerPrefs::SetInt("sound", 1);
    {
        testing::TempDataFolder b;
        EXPECT_FALSE(PlayerPrefs::HasKey("sound"));
        // Going back to the first folder brings its value back, so the static calls must notice a
        // change of path and not hold on to what they read from b.
        DataFolder::SetPath(a.path());
        EXPECT_EQ(PlayerPrefs::GetInt("sound"), 1);
    }
}

TEST(PlayerPrefs, AnUnreadableFileIsReportedAndThenReplaced) {
    struct Case {
        const char* text;
        bool reported;
        int firstPlay;
    };
    // The first four texts do not parse to a JSON object and cost one error each. The last one
    // does: "sound" is no number, x and y do not fit an int, and only firstPlay is kept.
    const Case cases[] = {
        {"{\"sound\": 1, \"firstPl", true, 0},
        {"[1, 2]", true, 0},
        {"", true, 0},
        {"\xff\xfe garbage", true, 0},
        // Entries we never write are skipped; the rest still count.
        {"{\"sound\": \"loud\", \"x\": 1e40, \"y\": 99999999999, \"firstPlay\": 1}", false, 1},
    };
    for (const auto& c : cases) {
        testing::TempDataFolder temp;
        const auto file = temp.path() / "prefs.json";
        WriteText(file, c.text);
        LogCapture log;
        PrefsStore store(file);
        EXPECT_EQ(log.ErrorCount(), c.reported ? 1 : 0) << c.text;
        EXPECT_FALSE(store.HasKey("sound")) << c.text;
        EXPECT_EQ(store.GetInt("firstPlay"), c.firstPlay) << c.text;
        store.SetInt("sound", 1);
        // A second capture counts only what is logged from here on. Silence while reopening shows
        // that SetInt replaced the bad text with a readable file.
        LogCapture again;
        EXPECT_EQ(PrefsStore(file).GetInt("sound"), 1) << c.text;
        EXPECT_EQ(again.ErrorCount(), 0) << c.text;
    }
}

}  // namespace
}  // namespace ls
