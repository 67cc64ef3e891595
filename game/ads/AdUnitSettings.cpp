/*
 * Loads the ad unit settings from JSON and caches them. Get reads the file on first use and passes
 * its text to Parse, which reports problems by logging and returns whatever entries it could read.
 * Reload empties the cache, so the next Get reads again.
 */
#include "game/ads/AdUnitSettings.h"

#include <optional>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonAsset.h"

namespace ls {

namespace {
std::optional<AdUnitSettings>& Cached() {
    static std::optional<AdUnitSettings> s;
    return s;
}
}  // namespace

AdUnitSettings AdUnitSettings::Parse(const std::string& text, const std::string& label) {
    AdUnitSettings s;
    Json doc;
    std::string error;
    // Blank text is caught before the parser so that it gets its own message.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        Debug::LogError(label + ": empty: no ad unit identifiers; ads will not load");
        return s;
    }
    if (!ParseJsonText(text, doc, error)) {
        Debug::LogError(label + ": " + error + "; ads will not load");
        return s;
    }
    if (!doc.is_object()) {
        Debug::LogError(label + ": expected an object of ad unit identifiers; ads will not load");
        return s;
    }
    // Each key is paired with a pointer into `s`, so the loop below writes straight into the
    // result.
    const std::pair<const char*, std::string*> entries[] = {{"banner", &s.banner},
                                                            {"interstitial", &s.interstitial},
                                                            {"rewarded", &s.rewarded},
                                                            {"appOpen", &s.appOpen},
                                                            {"keyword", &s.keyword}};
    // Walking the document rather than the table lets unknown keys be reported; a missing key is
    // not logged. A bad entry skips only itself: with a number for "banner" and a string for
    // "keyword", the keyword is still set.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        std::string* target = nullptr;
        for (const auto& [name, field] : entries)
            if (it.key() == name) target = field;
        if (!target) {
            Debug::LogError(label + ": unknown entry \"" + it.key() + "\"");
            continue;
        }
        if (!it.value().is_string()) {
            Debug::LogError(label + ": \"" + it.key() + "\" must be a string; that ad will not load");
            continue;
        }
        *target = it.value().get<std::string>();
    }
    return s;
}

const AdUnitSettings& AdUnitSettings::Get() {
    auto& cached = Cached();
    if (!cached) {
        std::string text, error;
        if (!Assets::ReadText(kFile, text, error)) {
            Debug::LogError(std::string(kFile) + ": cannot open file; ads will not load");
            // Empty settings are cached too, so a missing file is tried and logged once, not on
            // every call.
            cached = AdUnitSettings{};
        } else {
            cached = Parse(text, kFile);
        }
    }
    return *cached;
}

// References returned by an earlier Get refer to the cached value and must not be used after this.
void AdUnitSettings::Reload() {
    Cached().reset();
}

}  // namespace ls
