#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/DataFolder.h"

namespace ls::testing {

// A fresh data folder for one test, removed afterwards, so no test touches the user's own folder.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "longshot-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        DataFolder::SetPath(path_);
    }
    ~TempDataFolder() {
        DataFolder::SetPath({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace ls::testing
