/*
 * Holds the application's process-wide state and answers questions about the machine it runs on.
 * Quit, offline, headless and quality settings live in atomics, so they can be read from any
 * thread, and a world reset restores only part of them. Opening an address passes through a check
 * of its scheme and characters before it reaches a replaceable opener, which by default starts
 * xdg-open. A quality level is an index into a fixed table whose row is copied to the renderer's
 * settings.
 */
#include "engine/platform/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/core/WorldReset.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderQuality.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace ls {

namespace {
std::atomic<bool> gQuitting{false};
std::atomic<bool> gOffline{false};
std::atomic<bool> gHeadless{true};
std::atomic<int> gQuality{3};

// True means only that the opener was started, not that it managed to show the address.
bool SpawnOpener(const std::string& url) {
    // The address is one argument of the opener: no shell ever sees it.
    pid_t pid = 0;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps the opener's own messages out of this program's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Debug::LogError("Cannot open " + url + ": no system opener (xdg-open) found");
        return false;
    }
    // The opener returns at once after handing over to the browser; reap it without blocking the frame.
    waitpid(pid, nullptr, WNOHANG);
    return true;
}
Application::UrlOpener gOpener = &SpawnOpener;

// Registered while static objects are initialized. Offline, headless, quality level and the opener
// are not touched by a reset.
const bool kReset = RegisterWorldReset([] {
    gQuitting = false;
    Application::targetFrameRate = -1;
    Application::runInBackground = false;
});

bool SafeUrl(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("https://") || starts("http://") || starts("mailto:"))) return false;
    // Takes unsigned char because plain char may be signed, and bytes of UTF-8 text would then
    // count as below 0x20.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}
}  // namespace

void Application::Quit() {
    gQuitting = true;
    // There may be no world yet or any more; the flag above is set either way.
    if (World* w = World::TryGet()) w->quitRequested = true;
}
bool Application::isQuitting() {
    return gQuitting;
}

bool Application::OpenURL(const std::string& url) {
    if (!SafeUrl(url)) {
        Debug::LogError("Refusing to open \"" + url + "\": only http, https and mailto addresses are opened");
        return false;
    }
    return gOpener(url);
}

// Null brings back the default opener. The previous one is returned so that a caller can restore
// it.
Application::UrlOpener Application::SetUrlOpener(UrlOpener opener) {
    UrlOpener old = gOpener;
    gOpener = opener ? opener : &SpawnOpener;
    return old;
}

Application::NetworkReachability Application::internetReachability() {
    // The network is not probed; the answer follows SetOffline alone.
    return gOffline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
}
void Application::SetOffline(bool offline) {
    gOffline = offline;
}

Application::RuntimePlatform Application::platform() {
    return gHeadless ? RuntimePlatform::Headless : RuntimePlatform::LinuxPlayer;
}
void Application::SetHeadless(bool headless) {
    gHeadless = headless;
}

const std::string& Application::persistentDataPath() {
    // The reference returned stays valid, but the next call on the same thread overwrites the
    // text.
    static thread_local std::string p;
    p = DataFolder::persistentDataPath().string();
    return p;
}

int SystemInfo::systemMemorySize() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kb = 0;
    while (in >> key >> kb) {
        // The file counts in kB and the result is in MB: 16384000 becomes 16000.
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
        // Skips the unit at the end of the line; otherwise "kB" would be read as the next key and
        // the number after it would fail to parse.
        in.ignore(256, '\n');
    }
    return 4096;
}

std::string SystemInfo::deviceModel() {
    return "Linux PC";
}

int QualitySettings::GetQualityLevel() {
    return gQuality;
}
void QualitySettings::SetQualityLevel(int level, bool) {
    // Out-of-range levels are clamped, so a negative one becomes 0. levelCount() must not exceed
    // the number of rows in kLevels, which this value indexes.
    gQuality = std::clamp(level, 0, levelCount() - 1);
    struct Level {
        bool shadows;
        int shadowMapSize;
        float shadowDistance, drawDistance;
    };
    static constexpr Level kLevels[] = {
        {false, 1024, 100, 700}, {false, 1024, 100, 900}, {true, 1024, 100, 1200},
        {true, 2048, 150, 0},    {true, 2048, 200, 0},    {true, 4096, 250, 0},
    };
    const Level& l = kLevels[gQuality];
    RenderQuality::shadows = l.shadows;
    RenderQuality::shadowMapSize = l.shadowMapSize;
    RenderQuality::shadowDistance = l.shadowDistance;
    RenderQuality::drawDistance = l.drawDistance;
}

void QualitySettings::LoadPreference() {
    // Without a stored preference the current level stays, and RenderQuality is not written.
    if (PlayerPrefs::HasKey(kPreferenceKey)) SetQualityLevel(PlayerPrefs::GetInt(kPreferenceKey));
}

}  // namespace ls
