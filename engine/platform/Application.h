#pragma once
#include <cstdint>
#include <string>

namespace ls {

// Platform services of the running program: quitting, opening a web page, reachability, frame-rate
// target, device facts and quality levels.
class Application {
public:
    enum class NetworkReachability {
        NotReachable,
        ReachableViaCarrierDataNetwork,
        ReachableViaLocalAreaNetwork
    };
    enum class RuntimePlatform { LinuxPlayer, Headless };

    // Ends the run at the end of the current frame.
    static void Quit();
    static bool isQuitting();

    // Opens `url` in the system browser (xdg-open, started directly without a shell). Only http, https
    // and mailto addresses are opened; anything else is refused with one log line.
    static bool OpenURL(const std::string& url);
    // Replaces the opener (tests record instead of starting a browser). Returns the previous one.
    using UrlOpener = bool (*)(const std::string&);
    static UrlOpener SetUrlOpener(UrlOpener opener);

    // "Reachable" unless the run is offline (--offline or SetOffline).
    static NetworkReachability internetReachability();
    static void SetOffline(bool offline);

    static inline int targetFrameRate = -1;  // -1: as fast as the display allows
    static inline bool runInBackground = false;
    static RuntimePlatform platform();
    static void SetHeadless(bool headless);
    static const std::string& persistentDataPath();

    // False while the window does not have the keyboard focus (always true headless).
    static inline bool isFocused = true;
};

// Device facts.
struct SystemInfo {
    // Physical memory in megabytes (from /proc/meminfo; 4096 when unknown).
    static int systemMemorySize();
    static std::string deviceModel();
};

// Quality levels, 0 (lowest) to 5 (highest); setting one sets what the renderer may spend
// (RenderQuality): levels 0 and 1 draw no shadows and a shorter distance (still past the longest shot),
// 2 smaller shadows, 3 (the default) and up full shadows and the cameras' whole range.
struct QualitySettings {
    static int GetQualityLevel();
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static int levelCount() { return 6; }
    // The stored preference that holds the player's level.
    static constexpr const char* kPreferenceKey = "quality";
    // Takes the level from the stored preferences when one is stored (a value out of range is clamped).
    static void LoadPreference();
};

}  // namespace ls
