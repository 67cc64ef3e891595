#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GLResources.h"
#include "engine/render/GLScreenPass.h"
#include "engine/render/RenderBackend.h"

namespace ls {

struct GLBackendOptions {
    // Multisampling of the frame (1: none). Falls back to 1 where the driver refuses, and on software
    // rasterisers, for which every sample costs in full.
    int samples = 4;
    // Shows the finished frame (swaps the window's buffers); empty for offscreen use.
    std::function<void()> present;
};

// What the last frame cost.
struct GLFrameStats {
    int drawCalls = 0;  // every draw command issued, sky and 2D pass included
    int meshCalls = 0;  // of which for meshes
    int instances = 0;  // mesh instances drawn
    int triangles = 0;
    int shadowCalls = 0;  // of the draw calls, those into the sun's shadow map
};

// The OpenGL 3.3 core backend. Frames are drawn into an offscreen framebuffer of the screen's size, so
// screenshots and tests read exactly what was drawn, then copied to the window. Needs the context current
// on the calling thread for its whole life.
class GLRenderBackend final : public RenderBackend {
public:
    // Null with `error` set when the current context is not OpenGL 3.3 core or the programs do not build.
    static std::unique_ptr<GLRenderBackend> Create(const GLBackendOptions& options, std::string& error);
    ~GLRenderBackend() override;

    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawCamera(const CameraView& view) override;
    void DrawScreen(const ScreenDrawList& list) override;
    void EndFrame() override;
    bool Screenshot(const std::string& path, std::string& error) override;

    // The last finished frame, RGBA8, bottom row first; false before the first frame.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

    // Waits until the GPU has finished everything asked of it (for timing).
    void Finish();

    // Off: every mesh renderer is its own draw call (for comparing what batching saves).
    bool batching = true;
    const GLFrameStats& lastFrameStats() const { return last_; }
    int samples() const { return samples_; }
    const std::string& rendererName() const { return rendererName_; }

private:
    struct Programs;
    GLRenderBackend() = default;
    bool Init(const GLBackendOptions& options, std::string& error);
    void ResizeTargets(int w, int h);
    void ReleaseTargets();
    void ResizeShadowMap(int size);
    // Draws the casters' depth from the sun; false when no shadows fall this time.
    bool DrawShadowMap(const CameraView& view, int firstInstance);
    void SetInstanceRange(int firstInstance);
    static std::shared_ptr<const Mesh> OwnerOf(const DrawItem& item, const Mesh* mesh);
    void DrawSky(const CameraView& view);
    void SetFrameUniforms(const CameraView& view, unsigned program, bool lights);
    void DrawMeshes(const CameraView& view, const DrawCall& call);
    void DrawLine(const CameraView& view, const DrawItem& item);
    void DrawParticles(const CameraView& view, const DrawItem& item);
    void DrawColored(const CameraView& view, const Material& material, const Texture2D* texture,
                     bool depthWrite);
    void BindTexture(const Texture2D* t);

    std::unique_ptr<Programs> p_;
    gl::ResourceCache cache_;
    std::function<void()> present_;
    std::string rendererName_;
    int samples_ = 1;
    int width_ = 0, height_ = 0;
    unsigned drawFbo_ = 0, colorRb_ = 0, depthRb_ = 0;  // where frames are drawn (multisampled or not)
    unsigned resolveFbo_ = 0, resolveColor_ = 0;        // the finished frame, single-sampled
    unsigned instanceVbo_ = 0, dynamicVao_ = 0, dynamicVbo_ = 0, skyVao_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    bool shadowReady_ = false;
    bool frameOpen_ = false, hasFrame_ = false;
    std::shared_ptr<Texture2D> particleTexture_;
    std::vector<float> instanceData_, colored_;
    gl::ScreenPass screenPass_;
    GLFrameStats stats_, last_;
};

}  // namespace ls
