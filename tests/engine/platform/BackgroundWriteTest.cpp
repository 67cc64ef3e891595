// A file written in the background: the rename over the old content is made by another thread, and
// everything that reads or writes the file through the engine sees the newest content all the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/FileIO.h"
#include "support/TempFolder.h"

using namespace ls;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

class BackgroundWriteTest : public ::testing::Test {
protected:
    ~BackgroundWriteTest() override {
        WaitForBackgroundRenames();
        SetBeforeRenameHook({});
    }
    ls::testing::TempFolder folder;
    std::filesystem::path file = folder.path() / "prefs.json";
};

TEST_F(BackgroundWriteTest, TheRenameIsAnotherThreadsAndReadsAndWritesSeeTheNewestContent) {
    WriteFileAtomically(file, Bytes("old"));
    std::vector<std::thread::id> renamedOn;
    SetBeforeRenameHook(
        [&](const std::filesystem::path&) { renamedOn.push_back(std::this_thread::get_id()); });
    // Three writes in a row: each waits for the rename of the one before, so none is lost or mixed.
    for (const char* text : {"first", "second", "third"}) WriteFileAtomicallyInBackground(file, Bytes(text));
    EXPECT_EQ(ReadFileBytes(file, 100), Bytes("third"));
    ASSERT_EQ(renamedOn.size(), 3u);
    for (std::thread::id id : renamedOn) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "prefs.json.tmp"));

    // A plain write after a background one lands after it.
    WriteFileAtomicallyInBackground(file, Bytes("background"));
    WriteFileAtomically(file, Bytes("plain"));
    WaitForBackgroundRenames();
    EXPECT_EQ(ReadFileBytes(file, 100), Bytes("plain"));
}

TEST_F(BackgroundWriteTest, AnUnwritableTemporaryThrowsAtOnceAndAFailedRenameIsLogged) {
    // No folder can be made beneath a file: the temporary fails on the caller's thread.
    WriteFileAtomically(folder.path() / "blocked", Bytes("x"));
    EXPECT_THROW(WriteFileAtomicallyInBackground(folder.path() / "blocked" / "prefs.json", Bytes("y")),
                 std::system_error);

    // A folder in the file's place takes the temporary but not the rename.
    std::filesystem::create_directories(file / "inside");
    LogCapture log;
    WriteFileAtomicallyInBackground(file, Bytes("lost"));
    WaitForBackgroundRenames(file);
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(log.lines().back().text.find("cannot replace"), std::string::npos) << log.lines().back().text;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "prefs.json.tmp"));
}

}  // namespace
