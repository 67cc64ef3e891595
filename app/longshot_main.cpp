// The game. Opens a window where there is a display; otherwise (or with --headless) runs headless with a
// fixed frame time and prints what happened. The world is destroyed before the window (or the offscreen
// context of a headless screenshot), whose OpenGL context its renderer uses.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Options.h"
#include "app/RangeDemo.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Window.h"
#include "engine/reflect/StateDump.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/OffscreenGL.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

using namespace ls;

namespace {
int Fail(int code, const std::string& line) {
    std::fprintf(stderr, "longshot: %s\n", line.c_str());
    return code;
}
// The kernel's list of ALSA cards; without the list (no ALSA at all) there is no card either.
bool HasSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    if (!cards || !std::getline(cards, line)) return false;
    return line.find("no soundcards") == std::string::npos;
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

    // OpenAL Soft's own log would add its lines to ours when no sound device can be opened; so would ALSA's
    // (directly or through sndio) when probed on a machine whose kernel lists no sound card (containers,
    // CI), so neither is probed there; a sound server or a user's own ALSOFT_DRIVERS still is.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (!HasSoundCard()) setenv("ALSOFT_DRIVERS", "-alsa,-sndio,", 0);

    bool headless = opt.headless;
    std::unique_ptr<Window> window;
    if (!headless) {
        WindowOptions wopt;
        wopt.width = opt.width;
        wopt.height = opt.height;
        wopt.fullscreen = opt.fullscreen;
        wopt.mouseTouch = opt.mouseTouch;
        window = Window::Open(wopt, error);
        if (!window) {
            std::fprintf(stderr, "longshot: %s; running headless\n", error.c_str());
            headless = true;
        } else {
            window->Install();
        }
    }
    // A headless run asked for a picture draws offscreen (Mesa's surfaceless EGL); the run is otherwise the
    // same fixed-step headless run.
    std::unique_ptr<OffscreenGL> offscreen;
    if (headless && !opt.screenshot.empty()) {
        offscreen = OffscreenGL::Create(error);
        if (!offscreen) return Fail(1, "--screenshot needs a window or offscreen OpenGL: " + error);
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
    if (offscreen) {
        GLBackendOptions go;
        auto gl = GLRenderBackend::Create(go, error);
        if (!gl) return Fail(1, "--screenshot: no OpenGL 3.3 offscreen: " + error);
        world.GetSubsystem<RenderSystem>()->SetBackend(std::move(gl));
    }
    // A script with a bad line is refused whole: its error names the file and the line.
    if (!opt.inputFile.empty() && !LoadInputScript(opt.inputFile, error)) return Fail(1, error);

    std::string scene = opt.scene.empty() ? BuildSettings::Get().firstScene : opt.scene;
    if (scene.empty()) return Fail(1, "no scene to start: the build settings list none");
    if (!world.LoadSceneNow(scene, error)) return Fail(1, error);

    if (window) {
        const AudioSystem* audio = world.GetSubsystem<AudioSystem>();
        std::fprintf(stderr, "longshot: window %d x %d on %s; sound: %s; %s\n", Screen::width(),
                     Screen::height(), window->glRenderer().c_str(), audio ? audio->backendName() : "null",
                     window->hasGamepad() ? "gamepad connected" : "no gamepad (keyboard, mouse and touch)");
    }

    // A plain headless run plays the range demo and stops when it is over; a window runs until it is closed
    // or the game quits.
    const bool demo = opt.demo || (headless && opt.frames < 0 && opt.inputFile.empty());
    app::RangeDemo rangeDemo;
    if (demo && !rangeDemo.Begin(world, error))
        return Fail(1, "no demo in scene \"" + scene + "\": " + error);
    constexpr int kDemoFrameLimit = 60 * 120;
    const int frames = opt.frames >= 0 ? opt.frames : (demo ? kDemoFrameLimit : (window ? -1 : 600));
    int ran = 0;
    float dt = opt.dt;
    bool demoRunning = demo;
    for (; (frames < 0 || ran < frames) && !world.quitRequested; ++ran) {
        world.Frame(dt);
        if (window) dt = window->Pace();
        if (demoRunning && !rangeDemo.Step()) {
            demoRunning = false;
            if (opt.frames < 0 && !window) {
                ++ran;
                break;
            }
        }
    }
    if (demo) rangeDemo.PrintSummary();

    std::printf("Ran %d frames (%.2f s of game time) in scene \"%s\"; %zu objects alive.\n", ran, Time::time,
                world.activeSceneName().c_str(), world.objects().size());

    if (!opt.screenshot.empty()) {
        if (!world.GetSubsystem<RenderSystem>()->backend().Screenshot(opt.screenshot, error))
            return Fail(1, error);
    }
    if (!opt.dumpState.empty()) {
        std::ofstream out(opt.dumpState);
        if (!out) return Fail(1, "cannot write " + opt.dumpState);
        out << DumpWorld(world).dump(2) << "\n";
        if (!out) return Fail(1, "cannot write " + opt.dumpState);
    }
    return 0;
}
