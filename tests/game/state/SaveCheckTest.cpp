// `longshot-save check`: what it reports of saves out of the game's range (written as the formatter
// would, which the tool's own `write` refuses), and what `--repair` writes and keeps.
#include <gtest/gtest.h>

#include <functional>

#include "app/SaveCheck.h"
#include "engine/platform/FileIO.h"
#include "game/state/SaveFileCodec.h"
#include "support/TempFolder.h"

namespace ls {
namespace {

using Lines = std::vector<std::string>;

// Writes records straight through the encoder, which stores out-of-range values as they are. file_
// is built from folder_, so the two members must stay in this order.
class SaveCheck : public ::testing::Test {
protected:
    // Replaces the one save file with a default record plus the given change, so cases do not
    // affect each other.
    std::filesystem::path Write(const std::function<void(GameData&)>& change) {
        GameData d;
        change(d);
        WriteFileAtomically(file_, EncodeSave(d));
        return file_;
    }
    testing::TempFolder folder_;
    std::filesystem::path file_ = folder_.path() / "Saved GameData";
};

TEST_F(SaveCheck, ReportsEachValueTheGameWouldRepair) {
    struct Case {
        const char* what;
        std::function<void(GameData&)> change;
        Lines report;
    };
    // An equipped rifle that does not exist or is not owned falls back to rifle 0. A counter may
    // stand one past its bound: with a bound of 3, a count of 50 comes down to 4, while a bound of
    // 9 itself comes down to 3.
    const Case cases[] = {
        {"sound", [](GameData&) {}, {}},
        {"sound at the edges",
         [](GameData& d) {
             d.levelsUnlocked = 30;
             d.equipedGun = 4;
             // Rifle 4 may be equipped only because it is unlocked here; without this line the
             // check would report a repair to 0.
             d.carData[4].unlocked = true;
             d.carData[4].Damageupgradecount = 4;  // one past the bound: maxed
         },
         {}},
        {"level past the last", [](GameData& d) { d.levelsUnlocked = 99; }, {"levelsUnlocked: 99 -> 30"}},
        {"level 0", [](GameData& d) { d.levelsUnlocked = 0; }, {"levelsUnlocked: 0 -> 1"}},
        {"no such rifle", [](GameData& d) { d.equipedGun = -4; }, {"equipedGun: -4 -> 0"}},
        {"a rifle not owned", [](GameData& d) { d.equipedGun = 3; }, {"equipedGun: 3 -> 0"}},
        {"rifle 0 not owned",
         [](GameData& d) { d.carData[0].unlocked = false; },
         {"carData[0].unlocked: false -> true"}},
        {"counter past its bound",
         [](GameData& d) { d.carData[2].Damageupgradecount = 50; },
         {"carData[2].Damageupgradecount: 50 -> 4"}},
        {"bound past the tables", [](GameData& d) { d.maxZoomupgrade = 9; }, {"maxZoomupgrade: 9 -> 3"}},
        {"negative coins and a negative counter",
         [](GameData& d) {
             d.balance = -5;
             d.carData[1].watchedAds = -1;
         },
         {"balance: -5 -> 0", "carData[1].watchedAds: -1 -> 0"}},
    };
    for (const Case& c : cases) {
        // With false the check only reports, so no copy is kept even where repairs are listed. The
        // comparison covers the order of the lines as well as their text.
        const app::SaveCheckResult r = app::CheckSave(Write(c.change), false);
        EXPECT_TRUE(r.readable) << c.what << ": " << r.error;
        EXPECT_EQ(r.repairs, c.report) << c.what;
        EXPECT_TRUE(r.keptAs.empty()) << c.what;
    }
}

TEST_F(SaveCheck, RepairWritesTheRepairedRecordAndKeepsEveryOriginal) {
    std::vector<std::vector<std::uint8_t>> originals;
    // Two different bad levels make two different files, so the kept copies can be told apart.
    // Both levels are repaired to 30.
    for (int level : {99, 42}) {
        Write([&](GameData& d) {
            d.levelsUnlocked = level;
            d.balance = 1234;
        });
        // Taken before the repair, as the bytes the kept copy must match exactly.
        originals.push_back(ReadFileBytes(file_, kMaxSaveFileBytes));
        const app::SaveCheckResult r = app::CheckSave(file_, true);
        EXPECT_EQ(r.repairs, Lines{"levelsUnlocked: " + std::to_string(level) + " -> 30"});
        const GameData after = DecodeSave(ReadFileBytes(file_, kMaxSaveFileBytes));
        EXPECT_EQ(after.levelsUnlocked, 30);
        EXPECT_EQ(after.balance, 1234) << "sound values stay";
    }
    // The second repair found the first one's copy and took the next name.
    EXPECT_EQ(ReadFileBytes(file_.string() + ".before-repair", kMaxSaveFileBytes), originals[0]);
    EXPECT_EQ(ReadFileBytes(file_.string() + ".before-repair.2", kMaxSaveFileBytes), originals[1]);

    // The file is sound by now, so a third run with repair on must change nothing and use up no
    // further copy name.
    const auto repaired = ReadFileBytes(file_, kMaxSaveFileBytes);
    const app::SaveCheckResult again = app::CheckSave(file_, true);
    EXPECT_TRUE(again.repairs.empty());
    EXPECT_TRUE(again.keptAs.empty()) << "a sound save is never rewritten";
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".before-repair.3"));
    EXPECT_EQ(ReadFileBytes(file_, kMaxSaveFileBytes), repaired);
}

TEST_F(SaveCheck, AnUnreadableSaveIsReportedAndLeftAlone) {
    const std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
    WriteFileAtomically(file_, garbage);
    // Repair is asked for, yet a file that cannot be decoded offers no record to repair: it stays
    // as it is and no copy is made.
    const app::SaveCheckResult r = app::CheckSave(file_, true);
    EXPECT_FALSE(r.readable);
    EXPECT_NE(r.error.find("not a readable save"), std::string::npos) << r.error;
    EXPECT_EQ(ReadFileBytes(file_, kMaxSaveFileBytes), garbage);
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".before-repair"));
    // A path with no file gives an unreadable result too, not an exception.
    EXPECT_FALSE(app::CheckSave(folder_.path() / "missing", false).readable);
}

}  // namespace
}  // namespace ls
