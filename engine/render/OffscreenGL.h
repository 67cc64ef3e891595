#pragma once
#include <memory>
#include <string>

namespace ls {

// An OpenGL 3.3 core context with no window and no display (Mesa's surfaceless EGL platform), so headless
// runs can still draw frames for screenshots. The backend draws into its own framebuffer either way.
class OffscreenGL {
public:
    // Null with `error` set when the platform offers no such context.
    static std::unique_ptr<OffscreenGL> Create(std::string& error);
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    void MakeCurrent();

private:
    OffscreenGL() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace ls
