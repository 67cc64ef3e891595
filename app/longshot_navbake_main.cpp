// Bakes the navigation of every scene in the build settings into one folder, as the game's navigation
// cache would keep it, so a first start and a first level load read a bake instead of making one. A scene
// that lays its ground by the play (an EnvironmentSetting) is played once per Campaign level and once in
// Hunter and in Survival, then laid in each of its environments. Each file is named by the fingerprint of the
// geometry and settings it was baked from: a scene changed since is baked by the game again. Files of no
// current scene are removed.
//
//   longshot-navbake FOLDER
//
// A scene that cannot load is said in one line and skipped; the exit status is 1 only when the folder
// cannot be written.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/gameplay/EnvironmentSetting.h"
#include "game/menus/LevelsSelection.h"
#include "game/menus/ModesSelection.h"

using namespace ls;
namespace fs = std::filesystem;

namespace {
// The bakes a load and its first frames asked for (a play bakes again when it lays its environment).
void Collect(const NavigationWorld& nav, std::set<std::string>& kept) {
    if (nav.lastFingerprint() != 0)
        kept.insert(NavMeshCache::PathFor(nav.cacheFolder, nav.lastFingerprint()));
}

struct Play {
    ModeType mode;
    int level;
};

// Loads `scene` as the menus would start it for `play`, through the holders they leave behind.
bool LoadPlay(World& world, const std::string& scene, const Play& play, std::string& error) {
    GameObject* holders = GameObject::Create("Play holders");
    auto* modes = holders->AddComponent<ModesSelection>();
    auto* levels = holders->AddComponent<LevelsSelection>();
    modes->modeType = play.mode;
    levels->CurrentLevel = play.level;
    DontDestroyOnLoad(holders);
    const bool ok = world.LoadSceneNow(scene, error);
    if (ok) world.RunFrames(2);
    Destroy(holders);
    world.Frame();
    return ok;
}

// Every bake of one scene: its load, and each play where it chooses its ground by the play.
void BakeScene(World& world, NavigationWorld& nav, const std::string& scene, std::set<std::string>& kept) {
    const auto t0 = std::chrono::steady_clock::now();
    const size_t before = kept.size();
    std::string error;
    if (!world.LoadSceneNow(scene, error)) {
        std::fprintf(stderr, "longshot-navbake: %s: %s; skipped\n", scene.c_str(), error.c_str());
        return;
    }
    Collect(nav, kept);
    world.Frame();
    Collect(nav, kept);
    int plays = 0;
    if (world.FindObjectOfType<EnvironmentSetting>()) {
        std::vector<Play> all{{ModeType::Hunter, 1}, {ModeType::Survival, 1}};
        for (int level = 1; level <= LevelsSelection::kLevelCount; ++level)
            all.push_back({ModeType::Campaign, level});
        for (const Play& play : all) {
            if (!LoadPlay(world, scene, play, error)) {
                std::fprintf(stderr, "longshot-navbake: %s: %s; skipped\n", scene.c_str(), error.c_str());
                return;
            }
            Collect(nav, kept);
            ++plays;
        }
    }
    // And each environment laid in turn, those no play picks included.
    if (auto* setting = world.FindObjectOfType<EnvironmentSetting>()) {
        for (int i = 0; i < static_cast<int>(setting->environment.size()); ++i) {
            setting->SetEnvironment(i);
            world.Frame(0.02f);
            Collect(nav, kept);
        }
    }
    if (kept.size() == before) return;  // nothing walkable
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s: %zu bakes", scene.c_str(), kept.size() - before);
    if (plays) std::printf(" over %d plays", plays);
    std::printf(" (%.2f s)\n", s);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: longshot-navbake FOLDER\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "longshot-navbake: cannot make the folder %s\n", folder.c_str());
        return 1;
    }
    // Saves and preferences the scenes write go to a folder of their own, dropped at the end.
    const fs::path data = folder / ".data";
    DataFolder::SetPath(data);
    Application::SetHeadless(true);
    // The scenes' own plain lines (ads loading, missing parts) are no news here; errors still show.
    Debug::SetSink([](Debug::Level level, std::string_view line) {
        if (level == Debug::Level::Error) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    });

    std::set<std::string> kept;
    {
        WorldOptions wo;
        wo.headless = true;
        World world(wo);
        auto* nav = world.GetSubsystem<NavigationWorld>();
        nav->cacheFolder = folder.string();
        if (auto* null = world.GetSubsystem<RenderSystem>()->nullBackend()) null->SetRecording(false);
        for (const BuildSettings::SceneEntry& scene : BuildSettings::Get().scenes)
            BakeScene(world, *nav, scene.name, kept);
    }
    fs::remove_all(data, ec);
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".navmesh" && !kept.count(entry.path().string())) {
            fs::remove(entry.path(), ec);
            std::printf("removed %s (no scene has its geometry now)\n", entry.path().filename().c_str());
        }
    return 0;
}
