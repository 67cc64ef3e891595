/*
 * Checks how a save record is encoded, decoded and kept on disk. The codec tests compare its bytes
 * with fixture files and read those back; the others run SaveAndLoadManager in a temporary data
 * folder and look at the files it leaves. A save passes through a temporary file that is renamed
 * over the old one, and a start that finds an unreadable save moves it aside under a free name
 * before writing defaults. Tests place bad bytes directly, since the manager itself would only
 * write well-formed saves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Debug.h"
#include "engine/platform/FileIO.h"
#include "game/state/SaveAndLoadManager.h"
#include "game/state/SaveFileCodec.h"
#include "support/TempDataFolder.h"

namespace ls {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A missing fixture fails the expectation and gives an empty vector, so the message names the file
// before the comparison fails too.
Bytes Fixture(const std::string& name) {
    std::ifstream in(std::string(LONGSHOT_FIXTURE_DIR) + "/save/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads at most 1 << 20 bytes, which is 1048576, far more than the saves used here.
Bytes FileBytes(const std::filesystem::path& file) {
    return ReadFileBytes(file, 1 << 20);
}

// Bypasses the manager, so malformed content can be put in place. The stream is a temporary and
// closes at the end of the statement, so the bytes are in the file before the next call reads it.
void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The record tools/nrbf-reference writes as gamedata-changed.bin: every field differs from its default.
GameData Changed() {
    GameData d;
    d.balance = 123456;
    d.Diamonds = 78;
    d.levelsUnlocked = 30;
    d.selectedGun = 2;
    d.equipedGun = 4;
    // Both records are exact in binary, so comparing them with == after a round trip is sound.
    d.huntingRecord = 12.5f;
    d.survivalRecord = 345.25f;
    d.huntingWatchedAds = 2;
    d.survivalWatchedAds = 1;
    d.DamageUpgradeCount = 7;
    d.maxclipsizeupgrade = 4;
    d.maxAmmoPackupgrade = 5;
    d.maxZoomupgrade = 6;
    d.maxDamageUpgrade = 8;
    d.maxStabilityUpgrade = 9;
    d.maxRangeUpgrade = 10;
    d.maxReloadTimeUpgrade = 11;
    for (int i = 0; i < 5; ++i) {
        // Rifle 0 gets 101 to 109 and rifle 4 gets 501 to 509, so two fields or two rifles swapped
        // by the codec would show.
        int b = 100 * (i + 1);
        d.carData[i] = {b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8, b + 9, i % 2 == 1};
    }
    return d;
}

TEST(GameData, NewRecordHasTheStartingValues) {
    GameData d;
    EXPECT_EQ(d.balance, 100);
    EXPECT_EQ(d.Diamonds, 1);
    EXPECT_EQ(d.levelsUnlocked, 1);
    EXPECT_EQ(d.maxclipsizeupgrade, 3);
    EXPECT_EQ(d.maxReloadTimeUpgrade, 3);
    EXPECT_EQ(d.DamageUpgradeCount, 0);
    EXPECT_EQ(d.survivalRecord, 0.0f);
    ASSERT_EQ(d.carData.size(), 5u);
    EXPECT_TRUE(d.carData[0].unlocked);
    // Only rifle 0 starts unlocked; the others equal an empty GunData.
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(d.carData[i], GunData{}) << i;

    d.carData[3].unlocked = true;
    d.carData[0].ZoomupgradeCount = 2;
    d.InitializeCarNames();  // discards rifle progress
    EXPECT_EQ(d.carData, GameData().carData);
}

TEST(SaveFile, IsByteForByteWhatTheFormatterWrites) {
    // The library name is stored as text in the file. Encoding the same record under another name
    // must match its own fixture, and the reading test expects the name to make no difference.
    const std::string otherLibrary =
        "SniperTools.Legacy, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    EXPECT_EQ(EncodeSave(GameData()), Fixture("gamedata-default.bin"));
    EXPECT_EQ(EncodeSave(Changed()), Fixture("gamedata-changed.bin"));
    EXPECT_EQ(EncodeSave(Changed(), otherLibrary), Fixture("gamedata-other-library.bin"));
}

TEST(SaveFile, ReadsTheFormattersFilesWhateverTheLibrary) {
    EXPECT_EQ(DecodeSave(Fixture("gamedata-default.bin")), GameData());
    EXPECT_EQ(DecodeSave(Fixture("gamedata-changed.bin")), Changed());
    EXPECT_EQ(DecodeSave(Fixture("gamedata-other-library.bin")), Changed());
}

TEST(SaveFile, CarDataIsAlwaysFiveRifles) {
    // Records from elsewhere may hold fewer, more or null rifles; the game indexes five.
    for (std::size_t count : {0u, 2u, 7u}) {
        GameData d = Changed();
        // Shrinking keeps the first rifles of the changed record and growing appends rifles of
        // ones. With 2, rifles 0 and 1 survive and 2 to 4 read back as defaults; with 7, the last
        // two are dropped.
        d.carData.resize(count, GunData{1, 1, 1, 1, 1, 1, 1, 1, 1, true});
        GameData read = DecodeSave(EncodeSave(d));
        ASSERT_EQ(read.carData.size(), 5u) << count;
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(read.carData[i], i < count ? d.carData[i] : GameData().carData[i]) << count << " " << i;
    }
}

// Both paths are built from folder, so it must be declared before them.
class SaveAndLoad : public ::testing::Test {
protected:
    testing::TempDataFolder folder;
    std::filesystem::path save = folder.path() / "Saved GameData";
    std::filesystem::path unreadable = folder.path() / "Saved GameData.unreadable";
};

TEST_F(SaveAndLoad, FirstStartWritesTheDefaults) {
    LogCapture log;
    // With no file present the start both returns the defaults and writes them, and does so
    // without logging an error.
    GameData data = SaveAndLoadManager::LoadAtStartUp();
    EXPECT_EQ(data, GameData());
    EXPECT_EQ(FileBytes(save), Fixture("gamedata-default.bin"));
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SaveAndLoad, StartWithAFileKeepsItUntouched) {
    WriteBytes(save, Fixture("gamedata-changed.bin"));
    EXPECT_EQ(SaveAndLoadManager::LoadAtStartUp(), Changed());
    EXPECT_EQ(FileBytes(save), Fixture("gamedata-changed.bin"));
}

TEST_F(SaveAndLoad, ProgressOutlivesLaterSavesAndRestarts) {
    // One record is carried through all the saves, as each save replaces the whole file: a record
    // built anew for one of them would lose the earlier progress. The balance ends at 100 - 50 =
    // 50.
    GameData data = SaveAndLoadManager::LoadAtStartUp();
    data.survivalRecord = 321.5f;  // end of a Survival play
    SaveAndLoadManager::SaveData(data);
    data.balance -= 50;  // the shop
    data.carData[2].unlocked = true;
    SaveAndLoadManager::SaveData(data);
    data.levelsUnlocked = 2;  // the result screen
    SaveAndLoadManager::SaveData(data);

    GameData restarted = SaveAndLoadManager::LoadAtStartUp();
    EXPECT_EQ(restarted.survivalRecord, 321.5f);
    EXPECT_EQ(restarted, data);
}

TEST_F(SaveAndLoad, LoadWithoutAFileSaysSo) {
    LogCapture log;
    // A missing file is an empty result with one logged error, not an exception.
    EXPECT_FALSE(SaveAndLoadManager::LoadData().has_value());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, Debug::Level::Error);
    EXPECT_EQ(log.lines()[0].text, "No Data File Saved");
}

// Two failures are kept apart: a well-formed file whose root is another class gives an empty
// result, while bytes that do not parse throw UnreadableSave.
TEST_F(SaveAndLoad, LoadOfAnotherClassGivesNothingAndMalformedThrows) {
    WriteBytes(save, Fixture("graph.bin"));
    EXPECT_FALSE(SaveAndLoadManager::LoadData().has_value());
    WriteBytes(save, {'n', 'o', 'p', 'e'});
    EXPECT_THROW(SaveAndLoadManager::LoadData(), UnreadableSave);
}

TEST_F(SaveAndLoad, UnreadableSaveIsKeptAsideAndReplacedByDefaults) {
    Bytes truncated = Fixture("gamedata-changed.bin");
    truncated.resize(500);
    Bytes missingMember = Fixture("gamedata-changed.bin");
    missingMember[0x71] = 'B';  // "balance" becomes "Balance"
    const std::pair<const char*, Bytes> cases[] = {
        {"not MS-NRBF", {'{', '}', '\n'}},
        {"truncated", truncated},
        {"root not a GameData", Fixture("graph.bin")},
        {"GameData without balance", missingMember},
        {"empty", {}},
    };
    for (const auto& [name, bytes] : cases) {
        // Frees the name for this case; with the last copy still there, the next one would be
        // stored under a numbered name and the comparison would read the wrong file.
        std::filesystem::remove(unreadable);
        WriteBytes(save, bytes);
        LogCapture log;
        EXPECT_EQ(SaveAndLoadManager::LoadAtStartUp(), GameData()) << name;
        EXPECT_EQ(FileBytes(unreadable), bytes) << name;
        EXPECT_EQ(FileBytes(save), Fixture("gamedata-default.bin")) << name;
        // Exactly one line, and it names the copy, so a player can find the old save.
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_EQ(log.lines()[0].level, Debug::Level::Error);
        EXPECT_NE(log.lines()[0].text.find("Saved GameData.unreadable"), std::string::npos)
            << log.lines()[0].text;
    }
}

TEST_F(SaveAndLoad, EveryUnreadableSaveIsKeptUnderItsOwnName) {
    // Three bad starts in a row: each copy survives under a free name; none replaces an earlier one.
    const Bytes bad[] = {{'o', 'n', 'e'}, {'t', 'w', 'o'}, {}};
    // Each start leaves a default save behind, which the next round overwrites with bad bytes. The
    // third is empty and must be kept as well.
    for (const Bytes& bytes : bad) {
        WriteBytes(save, bytes);
        EXPECT_EQ(SaveAndLoadManager::LoadAtStartUp(), GameData());
    }
    EXPECT_EQ(FileBytes(unreadable), bad[0]);
    EXPECT_EQ(FileBytes(folder.path() / "Saved GameData.unreadable.2"), bad[1]);
    EXPECT_EQ(FileBytes(folder.path() / "Saved GameData.unreadable.3"), bad[2]);
    EXPECT_EQ(FileBytes(save), Fixture("gamedata-default.bin"));
}

TEST_F(SaveAndLoad, SomethingOtherThanAFileWhereTheSaveBelongsIsKeptAside) {
    // A FIFO would block a plain open until a writer came; a folder cannot be read at all.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); }},
        {"folder", [&] { std::filesystem::create_directory(save); }},
    };
    for (const auto& [name, make] : cases) {
        // remove_all is needed because the object set aside may be a folder. The save left by the
        // previous case is a plain file and must go before make can create its own object there.
        std::filesystem::remove_all(unreadable);
        std::filesystem::remove(save);
        make();
        LogCapture log;
        EXPECT_EQ(SaveAndLoadManager::LoadAtStartUp(), GameData()) << name;
        EXPECT_EQ(FileBytes(save), Fixture("gamedata-default.bin")) << name;
        // The FIFO or folder itself has been moved aside, not a file made from its contents.
        EXPECT_FALSE(std::filesystem::is_regular_file(unreadable)) << name;
        EXPECT_TRUE(std::filesystem::exists(unreadable)) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_NE(log.lines()[0].text.find("not a regular file"), std::string::npos) << log.lines()[0].text;
    }
}

TEST_F(SaveAndLoad, StartUpRemovesAStaleTemporaryAndKeepsTheSave) {
    SaveAndLoadManager::SaveData(Changed());
    // Looks like a save cut off before its rename: the temporary is discarded at the start and
    // never taken for the save.
    WriteBytes(folder.path() / "Saved GameData.tmp", {'h', 'a', 'l', 'f'});
    EXPECT_EQ(SaveAndLoadManager::LoadAtStartUp(), Changed());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Saved GameData.tmp"));
}

TEST_F(SaveAndLoad, DefaultsThatCannotBeWrittenSayCannotWrite) {
    // A file where the data folder should be: no one, root included, can write beneath it.
    WriteBytes(folder.path() / "blocked", {'x'});
    DataFolder::SetPath(folder.path() / "blocked");
    LogCapture log;
    EXPECT_EQ(SaveAndLoadManager::LoadAtStartUp(), GameData());
    // Put back before the assertions, since a failed ASSERT would leave the test with the data
    // folder still pointing at the blocked path.
    DataFolder::SetPath(folder.path());
    ASSERT_FALSE(log.lines().empty());
    // rfind with position 0 matches only at the start of the text, so 0 means the line begins with
    // this prefix. The last line is taken because others may come before it.
    EXPECT_EQ(log.lines().back().text.rfind("Cannot write Saved GameData: ", 0), 0u)
        << log.lines().back().text;
}

TEST_F(SaveAndLoad, CrashBeforeTheRenameLeavesTheOldSave) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must share this test's data folder
    SaveAndLoadManager::SaveData(Changed());
    // The block runs in a child process, so the hook is never set in the parent and its later save
    // can finish. _exit ends the child without destructors, which leaves the shared folder in
    // place for the checks below.
    EXPECT_EXIT(
        {
            SetBeforeRenameHook([](const std::filesystem::path&) { _exit(3); });
            SaveAndLoadManager::SaveData(GameData());
        },
        ::testing::ExitedWithCode(3), "");
    // The crashed save got as far as a complete temporary file, and no further.
    EXPECT_EQ(FileBytes(folder.path() / "Saved GameData.tmp"), Fixture("gamedata-default.bin"));
    EXPECT_EQ(SaveAndLoadManager::LoadData(), Changed());
    // The leftover temporary must not stop the next save, which ends with its own rename and
    // leaves no temporary behind.
    SaveAndLoadManager::SaveData(GameData());
    EXPECT_EQ(SaveAndLoadManager::LoadData(), GameData());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Saved GameData.tmp"));
}

}  // namespace
}  // namespace ls
