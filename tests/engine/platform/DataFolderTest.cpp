/*
 * Checks how the data folder's default path is worked out from the environment, and when a chosen
 * folder comes into being on disk. The environment belongs to the whole process, so each change is
 * held by a scope object that puts the former value back for the next case or test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/platform/DataFolder.h"
#include "support/TempDataFolder.h"

namespace ls {
namespace {

// Sets an environment variable for one scope and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied, because setenv may overwrite the text getenv points to. An
        // empty old_ means the variable was unset, which differs from one set to "".
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, DefaultFollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/longshot"},
        {nullptr, "/home/player/.local/share/longshot"},
        {"", "/home/player/.local/share/longshot"},
        {"relative/dir", "/home/player/.local/share/longshot"},  // relative values are ignored
    };
    ScopedEnv home("HOME", "/home/player");
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataFolder, ChosenFolderIsCreatedWhenFirstAskedFor) {
    testing::TempDataFolder temp;
    auto nested = temp.path() / "a" / "b";
    auto before = DataFolder::generation();
    DataFolder::SetPath(nested);
    EXPECT_NE(DataFolder::generation(), before);
    // Choosing a path leaves the disk alone. The first persistentDataPath() call makes the folder,
    // with the missing parent "a" as well.
    EXPECT_FALSE(std::filesystem::exists(nested));
    EXPECT_EQ(DataFolder::persistentDataPath(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
}

}  // namespace
}  // namespace ls
