// The window's devices and its own behaviour: SDL events become the engine's input, the window follows its
// drawable size, closes and quits, and applies the cursor and screen-sleep settings.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/TempFolder.h"
#include "window/WindowFixture.h"

using namespace ls;
using namespace ls::testing;

namespace {

// Hand-built SDL events drive these tests along two paths. The SdlInputTest cases pass them
// straight to SdlInput::Translate and inspect the InputEvents it appends, with no window involved.
// The WindowEventsTest cases push them into SDL's queue, run a frame of a windowed World so that
// they are picked up, and then query Input, Screen and the window. The sound cases at the end
// choose OpenAL Soft's driver through the environment, which must happen before the World is
// created.
SDL_Event KeyEvent(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}
// Positions and deltas are in window points with y down, as SDL reports them. A `which` of
// SDL_TOUCH_MOUSEID marks a mouse event that SDL made out of a touch.
SDL_Event Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy, e.motion.which = which;
    return e;
}
SDL_Event Button(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button, e.button.x = x, e.button.y = y, e.button.which = which;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 with y down. The touch device is
// fixed at 1, so fingers differ by `id` alone.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1, e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

// A key without an engine counterpart, here SDLK_AUDIOPLAY, must map to None and not to some
// neighbouring code.
TEST(SdlInputTest, KeysAndPadButtonsMapToTheEngineNumbering) {
    const std::pair<SDL_Keycode, KeyCode> keys[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_1, KeyCode::Alpha1},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},
        {SDLK_KP_5, KeyCode::Keypad5},
        {SDLK_KP_0, KeyCode::Keypad0},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_LALT, KeyCode::LeftAlt},
        {SDLK_DELETE, KeyCode::Delete},
        {SDLK_AUDIOPLAY, KeyCode::None},
    };
    for (auto [sdl, engine] : keys) EXPECT_EQ(SdlInput::KeyFromSdl(sdl), engine) << SDL_GetKeyName(sdl);
    // The numbers are not SDL's own beyond the four face buttons: SDL counts the left shoulder as
    // 9, back as 4, start as 6 and guide as 5, so passing its value through would fail here.
    const std::pair<int, int> pads[] = {
        {SDL_CONTROLLER_BUTTON_A, 0},
        {SDL_CONTROLLER_BUTTON_B, 1},
        {SDL_CONTROLLER_BUTTON_X, 2},
        {SDL_CONTROLLER_BUTTON_Y, 3},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
        {SDL_CONTROLLER_BUTTON_BACK, 6},
        {SDL_CONTROLLER_BUTTON_START, 7},
        {SDL_CONTROLLER_BUTTON_GUIDE, 10},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 14},
    };
    for (auto [sdl, engine] : pads) EXPECT_EQ(SdlInput::PadButtonFromSdl(sdl), engine) << sdl;
}

TEST(SdlInputTest, PointerFingersAndSticksArriveInScreenPixelsFromTheBottomLeft) {
    SdlInput in(/*mouseTouch=*/true);
    PointerSpace hiDpi;  // a 640 x 360 point window drawn at 1280 x 720 pixels
    hiDpi.scaleX = hiDpi.scaleY = 2;
    hiDpi.drawableWidth = 1280;
    hiDpi.drawableHeight = 720;
    std::vector<InputEvent> out;

    in.Translate(Motion(100, 50, 3, 4), hiDpi, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::MousePosition);
    // x is 100 * 2 = 200; y is flipped within the drawable height, 720 - 50 * 2 = 620.
    EXPECT_EQ(out[0].value, Vector2(200, 620));

    // Locked cursor: deltas only, y up.
    out.clear();
    PointerSpace locked = hiDpi;
    locked.relative = true;
    in.Translate(Motion(0, 0, 3, 4), locked, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::MouseDelta);
    // Deltas are scaled like positions, but y only changes sign: 3 * 2 = 6 and -(4 * 2) = -8.
    EXPECT_EQ(out[0].value, Vector2(6, -8));

    // The left button is Mouse0 and, behind the flag, finger 0 too; its drag moves that finger.
    out.clear();
    in.Translate(Button(SDL_BUTTON_LEFT, true, 10, 10), hiDpi, out);
    in.Translate(Motion(20, 10, 10, 0), hiDpi, out);
    in.Translate(Button(SDL_BUTTON_LEFT, false, 20, 10), hiDpi, out);
    std::vector<TouchPhase> phases;
    bool mouse0Down = false, mouse0Up = false;
    // The drag also yields pointer positions, so the loop picks out just the touches and Mouse0
    // and leaves the total number of events open.
    for (const InputEvent& e : out) {
        if (e.type == InputEvent::Type::Touch) {
            EXPECT_EQ(e.id, 0);
            phases.push_back(e.phase);
        }
        if (e.type == InputEvent::Type::Key && e.key == KeyCode::Mouse0)
            (e.down ? mouse0Down : mouse0Up) = true;
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_TRUE(mouse0Down && mouse0Up);

    // Fingers take the lowest free number; a touch screen's own mouse emulation is ignored.
    out.clear();
    // Finger 0 is free here only because the mouse drag above has ended. SDL's id 71 takes 0 and
    // 72 takes 1; lifting 71 frees 0, which 73 then gets.
    in.Translate(Finger(SDL_FINGERDOWN, 71, 0.25f, 0.25f), hiDpi, out);
    in.Translate(Finger(SDL_FINGERDOWN, 72, 0.5f, 0.5f), hiDpi, out);
    in.Translate(Finger(SDL_FINGERUP, 71, 0.25f, 0.25f), hiDpi, out);
    in.Translate(Finger(SDL_FINGERDOWN, 73, 0.75f, 1.0f), hiDpi, out);
    in.Translate(Button(SDL_BUTTON_LEFT, true, 5, 5, SDL_TOUCH_MOUSEID), hiDpi, out);
    // Four finger events went in, so a count of four shows that the emulated button added nothing.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].id, 0);
    // 0.25 * 1280 = 320, and 720 - 0.25 * 720 = 540. Finger 73 below sits at y 1.0, the bottom
    // edge, which becomes 0.
    EXPECT_EQ(out[0].value, Vector2(320, 540));
    EXPECT_EQ(out[1].id, 1);
    EXPECT_EQ(out[2].phase, TouchPhase::Ended);
    EXPECT_EQ(out[3].id, 0) << "finger 0 was free again";
    EXPECT_EQ(out[3].value, Vector2(960, 0));

    // Sticks read with y up, triggers from 0 to 1.
    out.clear();
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32768;  // pushed up
    in.Translate(axis, hiDpi, out);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    axis.caxis.value = 16384;
    in.Translate(axis, hiDpi, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].id, static_cast<int>(GamepadAxis::LeftY));
    // SDL's stick axes are negative upwards, and their range is lopsided: -32768 / 32767 would
    // give about 1.00003, too far from 1 for this comparison, so full deflection has to end at 1.
    EXPECT_FLOAT_EQ(out[0].value.x, 1.0f);
    EXPECT_EQ(out[1].id, static_cast<int>(GamepadAxis::RightTrigger));
    EXPECT_NEAR(out[1].value.x, 0.5f, 0.01f);
}

TEST(SdlInputTest, RepeatsAreDroppedAndLosingFocusLetsGoOfEverything) {
    SdlInput in(false);
    PointerSpace s;
    std::vector<InputEvent> out;
    in.Translate(KeyEvent(SDLK_w, true), s, out);
    in.Translate(KeyEvent(SDLK_w, true, /*repeat=*/true), s, out);
    in.Translate(KeyEvent(SDLK_LSHIFT, true), s, out);
    in.Translate(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), s, out);
    // The W and shift presses and the finger; the repeated W adds nothing.
    ASSERT_EQ(out.size(), 3u);
    out.clear();
    // What is held becomes ordinary events: a key-up for W and for shift, and Canceled rather than
    // Ended for the finger, so that the game does not take it for a finished tap.
    in.ReleaseAll(out);
    int keyUps = 0, cancels = 0;
    for (const InputEvent& e : out) {
        keyUps += e.type == InputEvent::Type::Key && !e.down;
        cancels += e.type == InputEvent::Type::Touch && e.phase == TouchPhase::Canceled;
    }
    EXPECT_EQ(keyUps, 2);
    EXPECT_EQ(cancels, 1);
    out.clear();
    // ReleaseAll has also forgotten what was held, so the real key-up arriving later finds nothing
    // to release.
    in.Translate(KeyEvent(SDLK_w, false), s, out);
    EXPECT_TRUE(out.empty()) << "a release after focus came back is not a second release";
}

class WindowEventsTest : public WindowTest {};

TEST_F(WindowEventsTest, DeviceEventsReachTheGameThroughTheInputService) {
    World world(Windowed());
    world.RunFrames(1);
    // Opening the window can leave focus or pointer events in the queue, which would mix with the
    // state checked below. That is why a frame runs first and the queue is emptied after it.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // only what the test sends
    SDL_Event down = KeyEvent(SDLK_SPACE, true);
    // SDL copies the event into its queue, so a local variable is enough.
    SDL_PushEvent(&down);
    SDL_Event click = Button(SDL_BUTTON_RIGHT, true, 100, 50);
    SDL_PushEvent(&click);
    world.Frame(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // SDL numbers the right button 3, the engine 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // Pixels per window point, taking the window as 1280 points wide. No motion event is sent, so
    // the pointer position checked here has to come from the click itself.
    const float sx = static_cast<float>(window->drawableWidth()) / 1280.0f;
    EXPECT_NEAR(Input::mousePosition().x, 100 * sx, 0.5f);
    EXPECT_NEAR(Input::mousePosition().y, window->drawableHeight() - 50 * sx, 0.5f);
    // No new event arrives in this frame: the key stays held, but GetKeyDown is true only in the
    // frame of the press.
    world.Frame(1.0f / 60);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(WindowEventsTest, FullScreenKeysBelongToTheWindow) {
    World world(Windowed());
    ASSERT_FALSE(window->fullscreen());
    SDL_Event f11 = KeyEvent(SDLK_F11, true);
    SDL_PushEvent(&f11);
    world.RunFrames(1);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_FALSE(Input::GetKey(KeyCode::F11)) << "the game does not see the window's key";
    SDL_Event altEnter = KeyEvent(SDLK_RETURN, true);
    // Alt is given only as a modifier on the Return event; no separate Alt key press is sent.
    altEnter.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&altEnter);
    world.RunFrames(1);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
}

TEST_F(WindowEventsTest, AWindowedWorldsScreenIsTheDrawableNotItsOptions) {
    window->SetSize(800, 450);
    // With the width still 1280, the drawable and the world's options would agree and the test
    // could not tell which one Screen follows.
    if (window->drawableWidth() == 1280) GTEST_SKIP() << "the X server did not resize the window";
    WorldOptions wo = Windowed();  // 1280 x 720 by default
    World world(wo);
    // Checked before any frame has run: Screen must have the drawable's size as soon as the world
    // exists.
    EXPECT_EQ(Screen::width(), window->drawableWidth());
    EXPECT_EQ(Screen::height(), window->drawableHeight());
    world.RunFrames(1);
    EXPECT_EQ(Read().width, window->drawableWidth());
}

TEST_F(WindowEventsTest, ATinyOrMinimisedWindowKeepsDrawingSafely) {
    World world(Windowed());
    Camera* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    // A window system may refuse the extreme sizes, so the checks compare the picture with Screen
    // and not with the size asked for.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 700}, std::pair{640, 360}}) {
        window->SetSize(w, h);
        world.RunFrames(2);
        ASSERT_GT(Screen::width(), 0);
        ASSERT_GT(Screen::height(), 0);
        // The aspect divides by a size, so a zero height would turn it, and every projection using
        // it, into infinity or NaN.
        EXPECT_TRUE(std::isfinite(cam->aspect()));
        const Vector3 p = cam->WorldToScreenPoint({1, 1, 10});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        Picture pic = Read();
        EXPECT_EQ(pic.width, Screen::width());
        EXPECT_EQ(pic.height, Screen::height());
    }
    // Works through the current GL context, since the SDL window is not taken from the fixture.
    // Nothing is checked while minimised beyond the frames running through; the size is looked at
    // once the window is back.
    SDL_MinimizeWindow(SDL_GL_GetCurrentWindow());
    world.RunFrames(3);
    SDL_RestoreWindow(SDL_GL_GetCurrentWindow());
    world.RunFrames(2);
    EXPECT_GT(Screen::width(), 0);
}

TEST_F(WindowEventsTest, FramesComeNoFasterThanTheTargetFrameRate) {
    Application::targetFrameRate = 25;
    // The result of this call is dropped: the time before it is arbitrary, and it only gives the
    // next two calls a frame to measure from.
    window->Pace();
    const float first = window->Pace(), second = window->Pace();
    // The rate is global, so it is put back before the checks. At 25 frames a second the interval
    // is 1 / 25 = 0.04 s, with 0.1 ms allowed for rounding.
    Application::targetFrameRate = -1;
    // Only the lower bound is the window's to keep; how much later a frame comes is the machine's.
    EXPECT_GE(first, 0.04f - 1e-4f);
    EXPECT_GE(second, 0.04f - 1e-4f);
}

TEST_F(WindowEventsTest, ClosingTheWindowQuitsAndSettingsReachTheWindow) {
    World world(Windowed());
    // Both settings are plain globals that take effect when a frame runs, so the frame below has
    // to come before the checks.
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
    Cursor::lockState = CursorLockMode::Locked;
    world.RunFrames(1);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // With the cursor locked, motion turns the view without moving the pointer.
    const Vector3 before = Input::mousePosition();
    // The absolute position 0, 0 is a decoy: if it were used, the pointer would jump to the top
    // left corner. Only the deltas count, and -2 with y down becomes +2 times the scale.
    SDL_Event move = Motion(0, 0, 5, -2);
    SDL_PushEvent(&move);
    world.Frame(1.0f / 60);
    const float scale = static_cast<float>(window->drawableWidth()) / 1280.0f;
    EXPECT_NEAR(Input::mousePositionDelta().x, 5 * scale, 0.01f);
    EXPECT_NEAR(Input::mousePositionDelta().y, 2 * scale, 0.01f);
    EXPECT_EQ(Input::mousePosition(), before);
    // Global settings outlive the world, so they are reset for the tests that follow.
    Screen::sleepTimeout = SleepTimeout::SystemSetting;
    Cursor::lockState = CursorLockMode::None;

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // One frame carries the request all the way: the window notes the close, and the world is
    // asked to quit.
    world.Frame(1.0f / 60);
    EXPECT_TRUE(window->closeRequested());
    EXPECT_TRUE(world.quitRequested);
}

}  // namespace

namespace {

// OpenAL Soft reads its configuration once per process, so each case needs a process of its own (ctest
// runs every test so); a second case in the same process skips.
bool FirstSoundCaseInProcess() {
    // Set by the first call and kept for the life of the process, so whichever sound case runs
    // first gets true and the other one skips.
    static bool used = false;
    const bool first = !used;
    used = true;
    return first;
}

// Has to run before the World is created, as the settings are read when OpenAL Soft starts. The
// driver is named both in the file and in ALSOFT_DRIVERS, so a value already in the environment
// cannot win over the test's.
void UseOpenALDrivers(const char* drivers, const std::string& wav) {
    static const ls::testing::TempFolder folder;  // OpenAL Soft may read it until the process ends
    const std::string conf = (folder.path() / "alsoft.conf").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before ALSOFT_CONF points to it.
    std::ofstream(conf) << "[general]\ndrivers = " << drivers << "\n[wave]\nfile = " << wav << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", drivers, 1);
    setenv("ALSOFT_LOGLEVEL", "0", 1);
    unsetenv("LONGSHOT_AUDIO");
    // Auto leaves the choice to the audio system, which the two cases below then see as "openal"
    // or "null".
    AudioSystem::SetPreferredBackend(AudioBackendKind::Auto);
}

// A windowed world plays through OpenAL Soft (its wave-file output stands in for a sound card).
TEST(WindowedSoundTest, WindowedWorldsPlayThroughTheSoundDevice) {
    if (!FirstSoundCaseInProcess()) GTEST_SKIP() << "OpenAL Soft was set up by another case of this process";
    ls::testing::TempFolder temp;
    const std::string wav = (temp.path() / "sound.wav").string();
    UseOpenALDrivers("wave", wav);
    {
        // The inner block ends the world before its wave file is removed.
        World world(WindowedWorld());
        const AudioSystem* audio = world.GetSubsystem<AudioSystem>();
        ASSERT_NE(audio, nullptr);
        if (!audio->hasDevice()) GTEST_SKIP() << "OpenAL Soft's wave output is not available";
        EXPECT_STREQ(audio->backendName(), "openal");
    }
    // When there is no such file, remove returns false and does not throw, so a run that wrote
    // nothing still passes.
    std::filesystem::remove(wav);
}

// Without any device the world falls back to the null backend, saying so in one line.
TEST(WindowedSoundTest, NoSoundDeviceFallsBackToSilenceWithOneLine) {
    if (!FirstSoundCaseInProcess()) GTEST_SKIP() << "OpenAL Soft was set up by another case of this process";
    UseOpenALDrivers("no-such-driver", "/nonexistent/longshot.wav");
    // Created before the world, because the message is logged while the world is being set up.
    LogCapture log;
    World world(WindowedWorld());
    EXPECT_FALSE(world.GetSubsystem<AudioSystem>()->hasDevice());
    EXPECT_STREQ(world.GetSubsystem<AudioSystem>()->backendName(), "null");
    EXPECT_EQ(log.Count("no audio device"), 1);
    // Together with the count above, this means the fallback message is the only line logged, with
    // no further warnings around it.
    EXPECT_EQ(log.lines().size(), 1u);
    world.RunFrames(2);  // and the world runs on, silent
}

}  // namespace
