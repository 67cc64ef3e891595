// The game. Opens a window where there is a display; otherwise (or with --headless) runs headless with a
// fixed frame time and prints what happened.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Options.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/reflect/StateDump.h"

using namespace ls;

namespace {
int Fail(int code, const std::string& line) {
    std::fprintf(stderr, "longshot: %s\n", line.c_str());
    return code;
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = app::ParseOptions(argc, argv, error);
    if (!parsed) return Fail(2, error);
    const app::Options& opt = *parsed;
    if (opt.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (opt.listComponents) {
        std::cout << ListComponents().dump(2) << "\n";
        return 0;
    }
    if (!opt.dataDir.empty()) DataFolder::SetPath(opt.dataDir);

    bool headless = opt.headless;
    if (!headless && !HasDisplay()) {
        std::fprintf(stderr, "longshot: no display found; running headless\n");
        headless = true;
    }
    if (!headless) {
        // The window backend is not part of this build yet.
        std::fprintf(stderr, "longshot: no window support in this build; running headless\n");
        headless = true;
    }

    Application::SetOffline(opt.offline);
    Application::SetHeadless(headless);

    WorldOptions wo;
    wo.headless = headless;
    wo.fixedFrameTime = opt.dt;
    wo.seed = opt.seed;
    wo.screenWidth = opt.width;
    wo.screenHeight = opt.height;
    World world(wo);
    // A script with a bad line is refused whole: its error names the file and the line.
    if (!opt.inputFile.empty() && !LoadInputScript(opt.inputFile, error)) return Fail(1, error);

    std::string scene = opt.scene.empty() ? BuildSettings::Get().firstScene : opt.scene;
    if (scene.empty()) return Fail(1, "no scene to start: the build settings list none");
    if (!world.LoadSceneNow(scene, error)) return Fail(1, error);

    int frames = opt.frames >= 0 ? opt.frames : 600;
    int ran = 0;
    for (; ran < frames && !world.quitRequested; ++ran) world.Frame(opt.dt);

    std::printf("Ran %d frames (%.2f s of game time) in scene \"%s\"; %zu objects alive.\n", ran, Time::time,
                world.activeSceneName().c_str(), world.objects().size());

    if (!opt.dumpState.empty()) {
        std::ofstream out(opt.dumpState);
        if (!out) return Fail(1, "cannot write " + opt.dumpState);
        out << DumpWorld(world).dump(2) << "\n";
        if (!out) return Fail(1, "cannot write " + opt.dumpState);
    }
    return 0;
}
