#pragma once
#include <string>
#include <vector>

namespace ls {

// The scenes of the game, by name, from assets/build-settings.json. Several names may mean one scene.
struct BuildSettings {
    struct SceneEntry {
        std::string name;
        std::string path;
        std::vector<std::string> aliases;
    };
    std::vector<SceneEntry> scenes;
    std::string firstScene;

    // Loads from the asset folder (cached); an unreadable file gives an empty list and an error.
    static const BuildSettings& Get();
    static bool Load(BuildSettings& out, std::string& error);
    static void Reload();
    // Index into `scenes`, or -1.
    int Find(const std::string& nameOrAlias) const;
};

}  // namespace ls
