#pragma once
#include <cstdint>
#include <filesystem>

namespace ls {

// The application's persistent data folder (saves, stored preferences, logs of the local SDKs).
// Default: $XDG_DATA_HOME/longshot, else ~/.local/share/longshot. `--data-dir` replaces it at start-up.
// Safe to call from any thread.
class DataFolder {
public:
    // The folder, created (with its parents) the first time it is asked for after it is set.
    static std::filesystem::path persistentDataPath();

    // Replaces the folder; an empty path goes back to the default.
    static void SetPath(std::filesystem::path folder);

    // The default from the environment, without creating anything.
    static std::filesystem::path DefaultPath();

    // Changes whenever the folder is replaced, so caches bound to the old folder can tell.
    static std::uint64_t generation();
};

}  // namespace ls
