#pragma once
#include <filesystem>

#include "engine/platform/DataFolder.h"
#include "support/TempFolder.h"

namespace ls::testing {

// A fresh data folder for one test, removed afterwards, so no test touches the user's own folder.
class TempDataFolder {
public:
    TempDataFolder() { DataFolder::SetPath(folder_.path()); }
    ~TempDataFolder() { DataFolder::SetPath({}); }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    TempFolder folder_;
};

}  // namespace ls::testing
