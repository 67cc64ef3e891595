#pragma once
#include <string>

namespace ls {

// The ad unit identifiers and the request keyword: settings of the build, in assets/ad-units.json. Read
// once; a missing, empty or malformed file, or an entry that is not a string, logs one line naming the
// file and the entry and leaves that identifier empty, so its loads fail as an unconfigured SDK's would.
struct AdUnitSettings {
    std::string banner, interstitial, rewarded, appOpen, keyword;

    static constexpr const char* kFile = "ad-units.json";
    static const AdUnitSettings& Get();
    // Reads `text` (labelled `label` in error lines); for tests and Get.
    static AdUnitSettings Parse(const std::string& text, const std::string& label);
    // Forgets what Get read (tests that swap the asset folder).
    static void Reload();
};

}  // namespace ls
