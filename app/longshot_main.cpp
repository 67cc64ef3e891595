// The game. Opens a window where there is a display; otherwise (or with --headless) runs headless with a
// fixed frame time and prints what happened. The world is destroyed before the window (or the offscreen
// context of a headless screenshot), whose OpenGL context its renderer uses.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/RangeDemo.h"
#include "app/Recording.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Window.h"
#include "engine/reflect/StateDump.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OffscreenGL.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/sdk/LocalAdProvider.h"

using namespace ls;

namespace {
int Fail(int code, const std::string& line) {
    std::fprintf(stderr, "longshot: %s\n", line.c_str());
    return code;
}
// Whether `path` can be written at the end of the run: its folder exists and takes files, and the path
// is no folder. Checked before the first frame, so a long run is not wasted on an output it cannot keep.
bool CanWrite(const std::string& option, const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        error = option + ": cannot write " + path + ": no folder " + folder.string();
        return false;
    }
    if (fs::is_directory(file, ec)) {
        error = option + ": cannot write " + path + ": it is a folder";
        return false;
    }
    const bool exists = fs::exists(file, ec);
    if (::access(exists ? file.c_str() : folder.c_str(), W_OK) != 0) {
        error = option + ": cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// The kernel's list of ALSA cards; without the list (no ALSA at all) there is no card either.
bool HasSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    if (!cards || !std::getline(cards, line)) return false;
    return line.find("no soundcards") == std::string::npos;
}
// With LONGSHOT_STARTUP_TRACE set, one line per start-up phase on stderr with the milliseconds since
// main began: what a cold start spends where.
void StartupMark(const char* phase) {
    static const bool on = [] {
        const char* v = std::getenv("LONGSHOT_STARTUP_TRACE");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    static const auto t0 = std::chrono::steady_clock::now();
    if (!on) return;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr, "longshot: startup %s at %.1f ms\n", phase, ms);
}

// What the phases of a run share.
struct Run {
    const app::Options& opt;
    bool headless = false;
    std::unique_ptr<Window> window;
    std::unique_ptr<OffscreenGL> offscreen;
    std::unique_ptr<app::PlayRecorder> recorder;
    std::string error;
};

// The window, or headless; a headless run asked for a picture draws offscreen (Mesa's surfaceless EGL).
bool OpenDisplay(Run& run) {
    const app::Options& opt = run.opt;
    run.headless = opt.headless;
    if (!run.headless) {
        WindowOptions wopt;
        wopt.width = opt.width;
        wopt.height = opt.height;
        wopt.fullscreen = opt.fullscreen;
        wopt.mouseTouch = opt.mouseTouch;
        run.window = Window::Open(wopt, run.error);
        if (!run.window) {
            std::fprintf(stderr, "longshot: %s; running headless\n", run.error.c_str());
            run.headless = true;
        } else {
            run.window->Install();
        }
    }
    if (run.headless && !opt.screenshot.empty()) {
        run.offscreen = OffscreenGL::Create(run.error);
        if (!run.offscreen) {
            run.error = "--screenshot needs a window or offscreen OpenGL: " + run.error;
            return false;
        }
    }
    return true;
}

WorldOptions MakeWorldOptions(const Run& run) {
    WorldOptions wo;
    wo.headless = run.headless;
    wo.fixedFrameTime = run.opt.dt;
    wo.seed = run.opt.seed;
    wo.screenWidth = run.opt.width;
    wo.screenHeight = run.opt.height;
    if (const app::Replay* replay = app::Replay::active(); replay && replay->startDate() != 0)
        wo.startDate = replay->startDate();
    return wo;
}

bool PlaysDemo(const Run& run) {
    const app::Options& opt = run.opt;
    return opt.demo || (run.headless && opt.frames < 0 && opt.inputFile.empty() && !opt.autoplay);
}

// The range demo plays on the range (where the build has one), whatever scene the game opens with; the
// bot starts from the first scene and goes through the menus.
std::string StartScene(const Run& run) {
    const BuildSettings& build = BuildSettings::Get();
    return !run.opt.scene.empty()                       ? run.opt.scene
           : PlaysDemo(run) && build.Find("Range") >= 0 ? std::string("Range")
                                                        : build.firstScene;
}

// The offscreen renderer, the input script and the first scene.
bool Prepare(Run& run, World& world, std::string& scene) {
    if (run.offscreen) {
        GLBackendOptions go;
        auto gl = GLRenderBackend::Create(go, run.error);
        if (!gl) {
            run.error = "--screenshot: no OpenGL 3.3 offscreen: " + run.error;
            return false;
        }
        world.GetSubsystem<RenderSystem>()->SetBackend(std::move(gl));
    }
    // The shipped scenes' bakes were made at build time; other bakes are kept in the data folder, so a
    // later load of the same level reads its bake back.
    if (auto* nav = world.GetSubsystem<NavigationWorld>()) {
        nav->bakedFolder = LONGSHOT_BAKED_NAVIGATION_DIR;
        nav->cacheFolder = (DataFolder::persistentDataPath() / "navigation").string();
    }
    // A headless run without a screenshot never looks at its frames: the renderers are not gathered.
    if (auto* null = world.GetSubsystem<RenderSystem>()->nullBackend()) null->SetRecording(false);
    // The bot closes an interstitial as soon as it shows, as a player presses its close button, and
    // watches a rewarded ad to its end for the reward. Headless ads run on the frame clock, so a play
    // with ads replays frame for frame.
    const std::string adPolicy = !run.opt.adPolicy.empty() ? run.opt.adPolicy
                                 : run.opt.autoplay        ? std::string(app::kBotAdPolicy)
                                                           : std::string();
    if (!adPolicy.empty()) {
        AdPolicy policy;
        ParseAdPolicy(adPolicy, policy);
        LocalAdProvider::SetPolicy(policy);
    }
    LocalAdProvider::SetFrameClock(run.headless);
    // A script with a bad line is refused whole: its error names the file and the line. A recorded play
    // sees the script's events through its recorder.
    if (run.recorder) {
        std::unique_ptr<InputScript> script;
        if (!run.opt.inputFile.empty()) {
            script = InputScript::Load(run.opt.inputFile, run.error);
            if (!script) return false;
            script->TakeServiceLines();
        }
        run.recorder->Attach(world, run.window.get(), std::move(script));
    } else if (!run.opt.inputFile.empty() && !LoadInputScript(run.opt.inputFile, run.error)) {
        return false;
    }
    scene = StartScene(run);
    if (scene.empty()) {
        run.error = "no scene to start: the build settings list none";
        return false;
    }
    if (!world.LoadSceneNow(scene, run.error)) return false;
    if (run.window) {
        const AudioSystem* audio = world.GetSubsystem<AudioSystem>();
        std::fprintf(
            stderr, "longshot: window %d x %d on %s; sound: %s; %s\n", Screen::width(), Screen::height(),
            run.window->glRenderer().c_str(), audio ? audio->backendName() : "null",
            run.window->hasGamepad() ? "gamepad connected" : "no gamepad (keyboard, mouse and touch)");
    }
    return true;
}

// A plain headless run plays the range demo and stops when it is over; a window runs until it is closed
// or the game quits. Returns the frames run.
int RunFrames(Run& run, World& world, app::RangeDemo* demo) {
    const app::Options& opt = run.opt;
    constexpr int kDemoFrameLimit = 60 * 120;
    int frames = opt.frames >= 0 ? opt.frames : (demo ? kDemoFrameLimit : (run.window ? -1 : 600));
    int ran = 0;
    float dt = opt.dt;
    bool demoRunning = demo != nullptr;
    app::Replay* replay = app::Replay::active();
    if (replay && opt.frames < 0) frames = replay->frames();
    for (; (frames < 0 || ran < frames) && !world.quitRequested; ++ran) {
        if (replay) dt = replay->BeforeFrame(dt);
        if (run.recorder) dt = run.recorder->BeforeFrame(dt);
        world.Frame(dt);
        if (replay) replay->AfterFrame(world);
        if (run.recorder) run.recorder->AfterFrame(world);
        if (ran == 0) StartupMark("first frame drawn");
        if (run.window) dt = run.window->Pace();
        if (demoRunning && !demo->Step()) {
            demoRunning = false;
            if (opt.frames < 0 && !run.window) {
                ++ran;
                break;
            }
        }
    }
    return ran;
}

bool WriteOutputs(Run& run, World& world) {
    const app::Options& opt = run.opt;
    if (!opt.screenshot.empty() &&
        !world.GetSubsystem<RenderSystem>()->backend().Screenshot(opt.screenshot, run.error))
        return false;
    if (!opt.dumpState.empty()) {
        std::ofstream out(opt.dumpState);
        if (out) out << DumpWorld(world).dump(2) << "\n";
        if (!out) {
            run.error = "cannot write " + opt.dumpState;
            return false;
        }
    }
    return true;
}

// OpenAL Soft's own log would add its lines to ours when no sound device can be opened; so would ALSA's
// (directly or through sndio) when probed on a machine whose kernel lists no sound card (containers,
// CI), so neither is probed there; a sound server or a user's own ALSOFT_DRIVERS still is.
void QuietAudioLogs() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (!HasSoundCard()) setenv("ALSOFT_DRIVERS", "-alsa,-sndio,", 0);
}
}  // namespace

int main(int argc, char** argv) {
    StartupMark("main");
    std::string error;
    auto parsed = app::ParseOptions(argc, argv, error);
    if (!parsed) return Fail(2, error);
    app::Replay::RegisterLines();
    // The replay's own data folder goes when the run ends, however it ends.
    struct ReplayFolder {
        ~ReplayFolder() { app::Replay::Finish(); }
    } replayFolder;
    // A recorded play replays with the settings it was recorded with (those not given here).
    if (!parsed->inputFile.empty() && !app::Replay::Prepare(parsed->inputFile, *parsed, error))
        return Fail(1, error);
    const app::Options& opt = *parsed;
    if (opt.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (opt.listComponents) {
        std::cout << ListComponents().dump(2) << "\n";
        return 0;
    }
    if ((!opt.screenshot.empty() && !CanWrite("--screenshot", opt.screenshot, error)) ||
        (!opt.dumpState.empty() && !CanWrite("--dump-state", opt.dumpState, error)))
        return Fail(1, error);
    if (!opt.record.empty() && !CanWrite("--record", opt.record, error)) return Fail(2, error);
    if (!opt.dataDir.empty()) DataFolder::SetPath(opt.dataDir);
    QualitySettings::LoadPreference();
    QuietAudioLogs();

    Run run{opt};
    if (!OpenDisplay(run)) return Fail(1, run.error);
    StartupMark(run.window ? "window open" : "headless");
    if (!opt.record.empty()) {
        run.recorder = std::make_unique<app::PlayRecorder>();
        if (!run.recorder->Open(opt, run.headless, StartScene(run), run.error)) return Fail(2, run.error);
    }
    Application::SetOffline(opt.offline);
    Application::SetHeadless(run.headless);

    World world(MakeWorldOptions(run));
    StartupMark("world made");
    std::string scene;
    if (!Prepare(run, world, scene)) return Fail(1, run.error);
    StartupMark("scene loaded");

    if (opt.autoplay) {
        int ran = 0;
        const int code = app::RunAutoplay(world, opt, run.window.get(), run.recorder.get(), ran, error);
        std::printf("Ran %d frames (%.2f s of game time) in scene \"%s\".\n", ran, Time::time,
                    world.activeSceneName().c_str());
        if (run.recorder) run.recorder->Close(world);
        if (!WriteOutputs(run, world)) return Fail(1, run.error);
        return code == 0 ? 0 : Fail(code, error);
    }
    const bool demo = PlaysDemo(run);
    app::RangeDemo rangeDemo;
    if (demo && !rangeDemo.Begin(world, error))
        return Fail(1, "no demo in scene \"" + scene + "\": " + error);
    const int ran = RunFrames(run, world, demo ? &rangeDemo : nullptr);
    if (demo) rangeDemo.PrintSummary();

    std::printf("Ran %d frames (%.2f s of game time) in scene \"%s\"; %zu objects alive.\n", ran, Time::time,
                world.activeSceneName().c_str(), world.objects().size());
    if (run.recorder) run.recorder->Close(world);
    if (!WriteOutputs(run, world)) return Fail(1, run.error);
    if (const app::Replay* replay = app::Replay::active(); replay && replay->diverged())
        return Fail(1, replay->divergence());
    return 0;
}
