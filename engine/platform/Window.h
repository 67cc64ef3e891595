#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace ls {

class GLRenderBackend;
class SdlInput;

struct WindowOptions {
    std::string title = "Longshot";
    int width = 1280, height = 720;  // in screen points; the drawable may have more pixels (high DPI)
    bool fullscreen = false;
    bool resizable = true;
    // The left mouse button also acts as finger 0 on a touch screen.
    bool mouseTouch = false;
    // Multisampling of the frame.
    int samples = 4;
};

// The game's window on SDL2 with an OpenGL 3.3 core context, the devices that come with it (keyboard,
// mouse, touch, game pads) and the window's own keys: F11 or Alt+Enter toggle full screen. Once installed,
// worlds made with headless = false draw into it and read its devices.
class Window {
public:
    // Null with `error` set to why ("no display", "no OpenGL 3.3: ...") when no window can be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Makes the render and input services of windowed worlds use this window (until it closes).
    void Install();
    // The GL backend made for the running world, or null.
    GLRenderBackend* backend() const { return backend_; }

    // Window and device events since the last call: resizing, closing and full-screen keys are handled
    // here; device input is appended to `out`. The input service calls this once per frame.
    void PollEvents(std::vector<InputEvent>& out);
    // Shows the finished frame; applies cursor, lock and screen-sleep settings for the next one.
    void Present();
    // Sleeps so frames come no faster than Application::targetFrameRate; returns the real seconds since
    // the last call (the frame time of the next frame).
    float Pace();

    void SetFullscreen(bool on);
    bool fullscreen() const;
    void SetSize(int width, int height);
    bool minimised() const { return minimised_; }
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    bool closeRequested() const { return closeRequested_; }
    const std::string& glRenderer() const { return glRenderer_; }
    // Whether a game controller was found when the window opened.
    bool hasGamepad() const;

private:
    Window() = default;
    void UpdateDrawableSize();
    void ApplyCursorAndSleep();

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<SdlInput> input_;
    GLRenderBackend* backend_ = nullptr;
    WindowOptions options_;
    std::string glRenderer_;
    int drawableW_ = 0, drawableH_ = 0;
    bool minimised_ = false, closeRequested_ = false;
    bool relative_ = false, controllersOpened_ = false;
    int swapInterval_ = -1;
    int cursorShown_ = -1, sleepSetting_ = 0x7fffffff;
    double lastFrame_ = -1;
    // The backend made when the window opened, until the first windowed world takes it.
    std::unique_ptr<GLRenderBackend> spare_;
};

}  // namespace ls
