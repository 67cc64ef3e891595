// Bakes the navigation of every scene in the build settings into one folder, as the game's navigation
// cache would keep it, so a first start and a first level load read a bake instead of making one. Each
// file is named by the fingerprint of its scene's geometry and settings: a scene changed since is baked
// by the game again. Files of no current scene are removed.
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

#include "engine/core/BuildSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/gameplay/EnvironmentSetting.h"

using namespace ls;
namespace fs = std::filesystem;

namespace {
// The bakes a scene's load and first frame asked for (a scene may bake again as it starts).
void Collect(const NavigationWorld& nav, std::set<std::string>& kept) {
    if (nav.lastFingerprint() != 0)
        kept.insert(NavMeshCache::PathFor(nav.cacheFolder, nav.lastFingerprint()));
}
// A scene whose ground comes with its environment (the gameplay scene) bakes once per environment, so a
// first play in any of them reads a bake.
void BakeEnvironments(World& world, NavigationWorld& nav, const std::string& scene,
                      std::set<std::string>& kept) {
    EnvironmentSetting* setting = world.FindObjectOfType<EnvironmentSetting>();
    if (!setting) return;
    for (int i = 0; i < static_cast<int>(setting->environment.size()); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        setting->SetEnvironment(i);
        world.Frame(0.02f);
        Collect(nav, kept);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%s in environment %d: %d polygons, %s (%.2f s)\n", scene.c_str(), i,
                    nav.lastBake().polygons, nav.lastBake().fromCache ? "up to date" : "baked", s);
    }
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
        for (const BuildSettings::SceneEntry& scene : BuildSettings::Get().scenes) {
            const auto t0 = std::chrono::steady_clock::now();
            std::string error;
            if (!world.LoadSceneNow(scene.name, error)) {
                std::fprintf(stderr, "longshot-navbake: %s: %s; skipped\n", scene.name.c_str(),
                             error.c_str());
                continue;
            }
            Collect(*nav, kept);
            const bool baked = nav->hasMesh() && !nav->lastBake().fromCache;
            world.Frame(wo.fixedFrameTime);
            Collect(*nav, kept);
            if (!nav->hasMesh()) continue;
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("%s: %d polygons in %d tiles, %s (%.2f s)\n", scene.name.c_str(),
                        nav->lastBake().polygons, nav->lastBake().tilesBuilt, baked ? "baked" : "up to date",
                        s);
            BakeEnvironments(world, *nav, scene.name, kept);
        }
    }
    fs::remove_all(data, ec);
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".navmesh" && !kept.count(entry.path().string())) {
            fs::remove(entry.path(), ec);
            std::printf("removed %s (no scene has its geometry now)\n", entry.path().filename().c_str());
        }
    return 0;
}
