/*
 * Opens an SDL window with an OpenGL context, lends both to worlds through factories, and does the
 * per-frame window work. Open builds everything or returns null; Install then registers factories
 * whose backends call back into this window, so it has to outlive them. In a frame, PollEvents
 * drains SDL's queue, handles the window's own events and passes the rest to SdlInput; the present
 * callback swaps buffers and applies cursor settings; Pace waits and measures the frame time. The
 * minimised flag, drawable size and relative mode set in one step steer the others.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace ls {

namespace {
SDL_Window* Sdl(void* w) {
    return static_cast<SDL_Window*>(w);
}

// An X11 or Wayland display has to be named in the environment; a variable that is set but empty
// counts as absent.
bool DisplayNamed() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Hands the world's frames to the window's GL backend and forgets the window's pointer to it when the world
// goes.
class WindowRenderBackend final : public RenderBackend {
public:
    WindowRenderBackend(std::unique_ptr<GLRenderBackend> gl, GLRenderBackend*& slot)
        : gl_(std::move(gl)), slot_(slot) {
        slot_ = gl_.get();
    }
    ~WindowRenderBackend() override {
        // A newer backend may already have put itself in the slot, so only this backend's own
        // pointer is cleared.
        if (slot_ == gl_.get()) slot_ = nullptr;
    }
    void BeginFrame(int w, int h) override { gl_->BeginFrame(w, h); }
    void DrawCamera(const CameraView& v) override { gl_->DrawCamera(v); }
    void DrawScreen(const ScreenDrawList& l) override { gl_->DrawScreen(l); }
    void EndFrame() override { gl_->EndFrame(); }
    bool Screenshot(const std::string& path, std::string& error) override {
        return gl_->Screenshot(path, error);
    }

private:
    std::unique_ptr<GLRenderBackend> gl_;
    // Refers to the Window's backend_ member, so the window must still exist when this backend is
    // destroyed.
    GLRenderBackend*& slot_;
};

// Lets a world's input service pull events straight from the window; it keeps no queue of its own.
class WindowInputBackend final : public InputBackend {
public:
    explicit WindowInputBackend(Window& w) : window_(w) {}
    void Poll(std::vector<InputEvent>& out) override { window_.PollEvents(out); }

private:
    Window& window_;
};

// The window whose factories are registered now, or null. ~Window compares itself with it, so
// closing some other window leaves the installed one's factories in place.
Window*& Installed() {
    static Window* w = nullptr;
    return w;
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (!DisplayNamed()) {
        error = "no display";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Touches and clicks stay apart: each device reports as itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL turns the screen saver off as video starts unless this hint is set first;
    // ApplyCursorAndSleep then decides from Screen::sleepTimeout.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // From here a failed return destroys w, and ~Window undoes whatever was set up so far, which
    // is why it tests its handles for null.
    std::unique_ptr<Window> w(new Window());
    w->options_ = options;
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn offscreen and copied over, so the window needs no depth buffer of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Zero or negative sizes become 1.
    const int width = std::max(1, options.width), height = std::max(1, options.height);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (!w->window_) {
        error = std::string("no OpenGL 3.3: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(Sdl(w->window_));
    if (!w->context_) {
        error = std::string("no OpenGL 3.3: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(Sdl(w->window_), w->context_);
    SDL_GL_SetSwapInterval(1);
    w->swapInterval_ = 1;
    SDL_StopTextInput();  // no on-screen keyboard or input method: keys are game controls

    // One backend made now proves the context can draw; the first windowed world takes it, so its
    // shaders are compiled once.
    GLBackendOptions go;
    go.samples = options.samples;
    // The callback keeps a raw pointer. That holds when the unique_ptr is moved to the caller,
    // because the Window itself stays at the same address.
    Window* self = w.get();
    go.present = [self] { self->Present(); };
    w->spare_ = GLRenderBackend::Create(go, error);
    if (!w->spare_) {
        error = "no OpenGL 3.3: " + error;
        return nullptr;
    }
    // Stored now because spare_ leaves with the first windowed world.
    w->glRenderer_ = w->spare_->rendererName();

    // Missing controller support is only logged: keyboard, mouse and touch work without it.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Debug::Log(std::string("no gamepad support: ") + SDL_GetError());
    w->input_ = std::make_unique<SdlInput>(options.mouseTouch);
    float dpi = 0;
    // Screen::dpi keeps its earlier value when SDL cannot tell or reports zero.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(Sdl(w->window_)), &dpi, nullptr, nullptr) == 0 && dpi > 0)
        Screen::dpi = dpi;
    w->UpdateDrawableSize();
    return w;
}

Window::~Window() {
    // The factories capture this window, so they are withdrawn before anything they use is torn
    // down.
    if (Installed() == this) {
        RenderSystem::SetBackendFactory({});
        InputSystem::SetBackendFactory({});
        Installed() = nullptr;
    }
    // SdlInput holds SDL controller handles, so it goes before the controller subsystem is shut
    // down.
    input_.reset();
    spare_.reset();  // its GL objects go while the context lives
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(Sdl(window_));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last window out also lets go of what SDL keeps for the process (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void Window::Install() {
    Installed() = this;
    RenderSystem::SetBackendFactory([this](World&) -> std::unique_ptr<RenderBackend> {
        // GL calls act on the current context, so it is made current before a backend is handed
        // over or created.
        SDL_GL_MakeCurrent(Sdl(window_), context_);
        // The world set the screen from its options; a windowed world's screen is the drawable (full
        // screen, high DPI).
        UpdateDrawableSize();
        // Moving leaves spare_ null, so a later world falls through and gets a backend built with
        // the same options.
        if (spare_) return std::make_unique<WindowRenderBackend>(std::move(spare_), backend_);
        GLBackendOptions go;
        go.samples = options_.samples;
        go.present = [this] { Present(); };
        std::string error;
        auto gl = GLRenderBackend::Create(go, error);
        if (!gl) {
            Debug::LogError("no OpenGL 3.3: " + error + "; drawing nothing");
            return nullptr;
        }
        return std::make_unique<WindowRenderBackend>(std::move(gl), backend_);
    });
    InputSystem::SetBackendFactory([this](World&) -> std::unique_ptr<InputBackend> {
        return std::make_unique<WindowInputBackend>(*this);
    });
}

// SdlInput counts no controllers until the first PollEvents opens them; before that the answer
// comes from SDL's own device list.
bool Window::hasGamepad() const {
    if (input_ && input_->controllerCount() > 0) return true;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) return true;
    return false;
}

void Window::UpdateDrawableSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Sdl(window_), &w, &h);
    drawableW_ = w;
    drawableH_ = h;
    // A minimised or zero-sized window keeps the last size (Screen ignores zeros), so aspects stay finite.
    Screen::SetResolution(w, h);
}

void Window::PollEvents(std::vector<InputEvent>& out) {
    // Opening waits for the first poll because OpenControllers needs an event list to append to.
    if (!controllersOpened_) {
        controllersOpened_ = true;
        input_->OpenControllers(out);
    }
    PointerSpace space;
    int ww = 0, wh = 0;
    // Works out pixels per window point: a 1280 point wide window with a 2560 pixel drawable gives
    // scaleX 2. Sizes are raised to at least 1, and an empty window uses scale 1, so nothing
    // divides by zero.
    auto refreshSpace = [&] {
        SDL_GetWindowSize(Sdl(window_), &ww, &wh);
        space.drawableWidth = std::max(1, drawableW_);
        space.drawableHeight = std::max(1, drawableH_);
        space.scaleX = ww > 0 ? static_cast<float>(space.drawableWidth) / ww : 1.0f;
        space.scaleY = wh > 0 ? static_cast<float>(space.drawableHeight) / wh : 1.0f;
        space.relative = relative_;
    };
    refreshSpace();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                Application::Quit();
                continue;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateDrawableSize();
                        // Pointer events later in the same queue already use the new size, so the
                        // scale is renewed at once.
                        refreshSpace();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        // Window events can come while no world exists, hence the null test.
                        if (World* w = World::TryGet()) w->SetMinimised(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised_ = false;
                        if (World* w = World::TryGet()) w->SetMinimised(false);
                        UpdateDrawableSize();
                        refreshSpace();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        input_->ReleaseAll(out);
                        Application::isFocused = false;
                        if (World* w = World::TryGet()) w->SetWindowFocus(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Application::isFocused = true;
                        if (World* w = World::TryGet()) w->SetWindowFocus(true);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        closeRequested_ = true;
                        Application::Quit();
                        break;
                    default:
                        break;
                }
                // Continues the polling loop, so window events never reach Translate.
                continue;
            case SDL_KEYDOWN:
                // Repeats are left out so that holding the key toggles full screen once instead of
                // flickering.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                      (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    SetFullscreen(!fullscreen());
                    continue;  // the window's key, not the game's
                }
                break;
            default:
                break;
        }
        input_->Translate(e, space, out);
    }
}

// Brings SDL in line with the game's Cursor and Screen settings. The last applied values are
// remembered, and cursorShown_ starts at -1, which matches neither state, so the first call sets
// the cursor's visibility.
void Window::ApplyCursorAndSleep() {
    const bool lock = Cursor::lockState == CursorLockMode::Locked;
    if (lock != relative_) {
        // Relative mode may be refused (no pointer grab under some servers); deltas still arrive as motion.
        SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
        relative_ = lock;
    }
    SDL_SetWindowGrab(Sdl(window_), Cursor::lockState == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    // A locked cursor is hidden whatever Cursor::visible says.
    const int shown = Cursor::visible && !lock ? 1 : 0;
    if (shown != cursorShown_) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        cursorShown_ = shown;
    }
    if (Screen::sleepTimeout != sleepSetting_) {
        sleepSetting_ = Screen::sleepTimeout;
        if (sleepSetting_ == SleepTimeout::NeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

// Called by the GL backend through its present option. A minimised window skips the swap, but
// cursor and sleep settings are still applied.
void Window::Present() {
    if (!minimised_) SDL_GL_SwapWindow(Sdl(window_));
    ApplyCursorAndSleep();
}

float Window::Pace() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
    const int target = Application::targetFrameRate;
    // A frame-rate target of its own replaces waiting for the display.
    const int interval = target > 0 ? 0 : 1;
    if (interval != swapInterval_) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval_ = interval;
    }
    double t = now();
    // The first call has no earlier frame to measure from, so it reports a nominal 1/60 second.
    if (lastFrame_ < 0) {
        lastFrame_ = t;
        return 1.0f / 60.0f;
    }
    // A minimised window draws nothing; no need to spin.
    const double period = target > 0 ? 1.0 / target : (minimised_ ? 1.0 / 30.0 : 0.0);
    if (period > 0 && t - lastFrame_ < period) {
        const double wait = period - (t - lastFrame_);
        // Sleeps for all but the last millisecond and spins through the rest, since SDL_Delay may
        // wake late. At a target of 50 the period is 20 ms; with 4.5 ms gone, 15.5 ms remain, so
        // it sleeps 14 ms and spins about 1.5 ms.
        if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000.0));
        while ((t = now()) - lastFrame_ < period) {
        }
    }
    // Measured after the wait, so the result covers the whole frame, sleep included.
    const float dt = static_cast<float>(t - lastFrame_);
    lastFrame_ = t;
    return dt;
}

void Window::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(Sdl(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The size is read back here so callers see it without waiting for the resize event.
    UpdateDrawableSize();
}

bool Window::fullscreen() const {
    // SDL's desktop flag contains the plain full-screen bit, so either kind of full screen counts.
    return (SDL_GetWindowFlags(Sdl(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(Sdl(window_), std::max(1, width), std::max(1, height));
    UpdateDrawableSize();
}

}  // namespace ls
