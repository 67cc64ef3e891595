#pragma once
#include <vector>

#include "engine/render/RenderBackend.h"

namespace ls {

// What one camera drew in the last frame.
struct RecordedCamera {
    const Camera* camera = nullptr;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color clearColor;
    Rect pixelRect;
    std::vector<const Renderer*> visible;  // in drawing order
    int drawCalls = 0;
    int triangles = 0;
    // The sun's shadow map: its light (null: no shadows), what casts into it, and in how many calls.
    const Light* shadowLight = nullptr;
    std::vector<const Renderer*> shadowCasters;
    int shadowCalls = 0;

    bool Sees(const Renderer* r) const;
};

struct RecordedFrame {
    int frame = 0;  // Time::frameCount when drawn
    int width = 0, height = 0;
    std::vector<RecordedCamera> cameras;  // in drawing order
    int screenCommands = 0;

    const RecordedCamera* Find(const Camera* c) const;
};

// Draws nothing and records what each frame would have drawn, for headless runs and tests.
class NullRenderBackend final : public RenderBackend {
public:
    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawCamera(const CameraView& view) override;
    void DrawScreen(const ScreenDrawList& list) override;
    void EndFrame() override;
    bool Screenshot(const std::string& path, std::string& error) override;

    // The last finished frame.
    const RecordedFrame& lastFrame() const { return last_; }
    int framesDrawn() const { return framesDrawn_; }

    // Recording is on by default, for tests; a headless run that never looks at its frames turns it off
    // and skips gathering the renderers altogether (the 2D pass is still recorded).
    void SetRecording(bool on) { recording_ = on; }
    bool drawsCameras() const override { return recording_; }

private:
    bool recording_ = true;
    RecordedFrame current_, last_;
    size_t used_ = 0;
    int framesDrawn_ = 0;
};

}  // namespace ls
