/*
 * Resolves one folder path lazily and caches it behind a mutex. SetPath only records the choice
 * and clears the cached result; the next persistentDataPath call picks the chosen or default path
 * and creates the folder. The generation number rises with each SetPath, and PlayerPrefs compares
 * it to notice that its store belongs to the old folder.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/platform/FileIO.h"

namespace ls {

namespace {
struct State {
    std::mutex mutex;
    std::filesystem::path chosen;  // empty: the default
    std::filesystem::path resolved;
    bool created = false;
    bool reported = false;  // one error line per folder, not one per call
    // Starts at 1, so a cache whose own number starts at 0 never looks up to date.
    std::uint64_t generation = 1;
};
State& Shared() {
    static State s;
    return s;
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}
}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    // The XDG base-directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "longshot";
    return HomeFolder() / ".local" / "share" / "longshot";
}

std::filesystem::path DataFolder::persistentDataPath() {
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.resolved.empty()) s.resolved = s.chosen.empty() ? DefaultPath() : s.chosen;
    // A failed creation leaves created false, so the next call tries again; the path is returned
    // either way.
    if (!s.created) {
        std::error_code ec;
        std::filesystem::create_directories(s.resolved, ec);
        if (!ec) {
            s.created = true;
        } else if (!s.reported) {
            s.reported = true;
            Debug::LogError("Cannot create the data folder " + s.resolved.string() + ": " + ec.message());
        }
    }
    return s.resolved;
}

void DataFolder::SetPath(std::filesystem::path folder) {
    // Waiting before taking the lock keeps path lookups on other threads from stalling behind the
    // disk.
    WaitForBackgroundRenames();  // what was written into the old folder is in place before it is let go
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.chosen = std::move(folder);
    s.resolved.clear();
    s.created = false;
    s.reported = false;
    ++s.generation;
}

std::uint64_t DataFolder::generation() {
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.generation;
}

}  // namespace ls
