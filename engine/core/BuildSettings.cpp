/*
 * Reads the scene list from JSON and keeps one cached copy for the whole process. Get fills that
 * copy on first use, after Reload, or when the asset root has changed since the last load; Find
 * then looks up scenes in whichever copy it is called on.
 */
#include "engine/core/BuildSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"

namespace ls {

namespace {
BuildSettings& Cached() {
    static BuildSettings s;
    return s;
}
// The folder the cached settings came from; switching asset folders reloads them.
std::string& LoadedFrom() {
    static std::string f;
    return f;
}
bool& Loaded() {
    static bool l = false;
    return l;
}
}  // namespace

bool BuildSettings::Load(BuildSettings& out, std::string& error) {
    std::string text;
    if (!Assets::ReadText("build-settings.json", text, error)) return false;
    // The last argument turns off exceptions: malformed text gives a discarded value, tested next.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        error = "build-settings.json: expected an object with a \"scenes\" array";
        return false;
    }
    out = {};
    for (const auto& e : j["scenes"]) {
        if (!e.is_object() || !e.contains("name") || !e.contains("path") || !e["name"].is_string() ||
            !e["path"].is_string()) {
            error = "build-settings.json: each scene needs a \"name\" and a \"path\"";
            return false;
        }
        SceneEntry s;
        s.name = e["name"].get<std::string>();
        s.path = e["path"].get<std::string>();
        // Aliases are optional, and entries that are not strings are skipped without an error.
        if (e.contains("aliases"))
            for (const auto& a : e["aliases"])
                if (a.is_string()) s.aliases.push_back(a.get<std::string>());
        out.scenes.push_back(std::move(s));
    }
    if (j.contains("firstScene") && j["firstScene"].is_string())
        out.firstScene = j["firstScene"].get<std::string>();
    // Without a "firstScene" string, the first listed scene is the one to start with.
    if (out.firstScene.empty() && !out.scenes.empty()) out.firstScene = out.scenes.front().name;
    return true;
}

const BuildSettings& BuildSettings::Get() {
    if (!Loaded() || LoadedFrom() != Assets::Root()) {
        // Marked before the attempt, so a broken file is logged once and not at each call.
        Loaded() = true;
        LoadedFrom() = Assets::Root();
        std::string err;
        if (!Load(Cached(), err)) Debug::LogError(err);
    }
    return Cached();
}

// Only clears the flag. The next Get refills the same object, so references handed out earlier
// stay valid but see the new contents.
void BuildSettings::Reload() {
    Loaded() = false;
}

// Entries are searched in order, name before aliases: an alias of scene 0 wins over an equal name
// of scene 1.
int BuildSettings::Find(const std::string& n) const {
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].name == n) return static_cast<int>(i);
        for (const auto& a : scenes[i].aliases)
            if (a == n) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace ls
